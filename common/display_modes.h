#pragma once
// The display modes and the contrast range of the echogram, shared by the live
// echogram and the replay: both fill echogram columns by the same rules.

namespace velmora {

// Display modes. 99 is the palette test.
namespace display_mode {
inline constexpr int kNone = 0;
inline constexpr int kHfOnly = 1;
inline constexpr int kLfOnly = 2;
inline constexpr int kOverlayed = 3;
inline constexpr int kStacked = 4;
inline constexpr int kScopeHf = 5;
inline constexpr int kScopeLf = 6;
inline constexpr int kScopeDual = 7;
inline constexpr int kHfCarrier = 8;
inline constexpr int kLfCarrier = 9;
inline constexpr int kPaletteTest = 99;
}  // namespace display_mode

inline constexpr int kDefaultDisplayMode = display_mode::kOverlayed;
inline constexpr int kMaxContrast = 6;

// Contrast limited to 0 to 6 (a larger shift would be undefined).
int ClampContrast(int contrast);

}  // namespace velmora
