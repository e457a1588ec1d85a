/*
 * Builds the eleven depth-scale label texts by formatting evenly spaced depths into fixed 8-byte
 * buffers.
 */
#include "recorder/recorder_labels.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace velmora {

void SetRecorderLabel(RecorderLabelText& label, std::string_view text) {
    // Zeroing first keeps the eighth byte 0, since at most seven characters are copied.
    label.fill(0);
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), kRecorderLabelChars), label.begin());
}

RecorderLabelTexts MakeRecorderLabels(std::int64_t windowStart, std::int64_t windowEnd, int units) {
    RecorderLabelTexts labels{};
    const char* suffix = units == 0 ? "m " : units == 1 ? "ft" : "fm";
    // The division truncates: start 0 and end 25 give step 2, so the last label reads 20, not 25.
    const std::int64_t step = (windowEnd - windowStart) / 10;
    for (int k = 0; k < kRecorderLabels; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "%5" PRId64 "%s", windowStart + k * step, suffix);
        SetRecorderLabel(labels[static_cast<std::size_t>(k)], text);
    }
    return labels;
}

}  // namespace velmora
