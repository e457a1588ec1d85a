#pragma once
// The depth texts shown for each ping's HF and LF depth.

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

// Longest depth text; the texts are held in 15 characters and a terminating 0.
inline constexpr std::size_t kDepthTextMax = 15;

// Shown for a depth that is not finite or whose text would be longer than 15 characters.
inline constexpr std::string_view kDepthTextInvalid = "*****";

struct DepthText {
    std::array<char, kDepthTextMax + 1> chars{};  // always 0-terminated

    std::string_view View() const { return std::string_view(chars.data()); }
    const char* CStr() const { return chars.data(); }
};

// Formats a depth by the working units: in metres (0) below 100.0 with "%5.2f",
// below 1000.0 with "%5.1f", else "%5.0f"; in any other units below 1000.0 with
// "%5.1f", else "%5.0f". NaN, infinities and depths whose text would exceed
// 15 characters give "*****".
DepthText FormatDepthText(float depth, int units);

}  // namespace velmora
