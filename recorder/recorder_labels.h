#pragma once
// The depth-scale label texts drawn into recorder lines: eleven texts of up to
// 7 characters, each in an 8-byte zero-terminated buffer.

#include <array>
#include <cstdint>
#include <string_view>

namespace velmora {

inline constexpr int kRecorderLabels = 11;
inline constexpr int kRecorderLabelChars = 7;
using RecorderLabelText = std::array<char, kRecorderLabelChars + 1>;
using RecorderLabelTexts = std::array<RecorderLabelText, kRecorderLabels>;

// Label k = start + k * ((end - start) / 10), computed in signed 64-bit
// arithmetic, formatted "%5dm " (units 0), "%5dft" (1) or "%5dfm" (2 and
// others), cut to 7 characters.
RecorderLabelTexts MakeRecorderLabels(std::int64_t windowStart, std::int64_t windowEnd, int units);

// Copies `text` into a label buffer, cut to 7 characters.
void SetRecorderLabel(RecorderLabelText& label, std::string_view text);

}  // namespace velmora
