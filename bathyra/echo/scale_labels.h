#pragma once
// The 11 scale labels beside the grid lines: depths from the window start to
// the window end in the working units, times in pinger mode, or percent of
// full scale in the scope modes.

#include "bathyra/echo/grid.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

inline constexpr std::size_t kLabelChars = 10;

struct ScaleLabels {
    std::array<std::array<char, kLabelChars + 1>, kGridLines> text{};  // each 0-terminated

    std::string_view operator[](std::size_t i) const { return std::string_view(text[i].data()); }
    bool operator==(const ScaleLabels&) const = default;
};

// Scope modes: label 10 - i is "%3.0f" of 10 * i, so label 0 reads "100" and
// label 10 "  0".
ScaleLabels MakeScopeLabels();

// Echogram modes: label i = a + i * (b - a) / 10 with a, b the window start
// and end, or 0 and 1000 in pinger mode (pingerMode not 0). Formatted
// "%5.1fm", "%5.1fft" or "%5.1ffm" by the working units (0, 1, other), or
// "%4.0fms" in pinger mode.
ScaleLabels MakeDepthLabels(int windowStart, int windowEnd, int pingerMode, int units);

}  // namespace velmora
