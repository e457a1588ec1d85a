/*
 * Fills the 11 label strings beside the grid lines, either fixed percentages for the scope or
 * evenly spaced depths or times for the echogram. Writing kLabelChars + 1 bytes keeps each label
 * inside its array and zero-terminated.
 */
#include "bathyra/echo/scale_labels.h"

#include <cstdio>

namespace velmora {

ScaleLabels MakeScopeLabels() {
    ScaleLabels labels;
    for (std::size_t i = 0; i < kGridLines; ++i) {
        std::snprintf(labels.text[kGridLines - 1 - i].data(), kLabelChars + 1, "%3.0f", 10.0 * static_cast<double>(i));
    }
    return labels;
}

ScaleLabels MakeDepthLabels(int windowStart, int windowEnd, int pingerMode, int units) {
    ScaleLabels labels;
    float a = static_cast<float>(windowStart);
    float b = static_cast<float>(windowEnd);
    const char* format = "%5.1ffm";
    if (pingerMode != 0) {
        a = 0.0f;
        b = 1000.0f;
        format = "%4.0fms";
    } else if (units == 0) {
        format = "%5.1fm";
    } else if (units == 1) {
        format = "%5.1fft";
    }
    for (std::size_t i = 0; i < kGridLines; ++i) {
        // A window from 0 to 50 in metres gives label 3 = 0 + 3 * 50 / 10 = 15, printed " 15.0m".
        const float value = a + static_cast<float>(i) * (b - a) / 10.0f;
        std::snprintf(labels.text[i].data(), kLabelChars + 1, format, static_cast<double>(value));
    }
    return labels;
}

}  // namespace velmora
