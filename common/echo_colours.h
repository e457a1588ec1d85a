#pragma once
// Colours of the echogram as 32-bit 0xAARRGGBB values (the layout of QRgb and
// of QImage::Format_RGB32 pixels), fully opaque.

#include <cstdint>

namespace velmora {

using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(int red, int green, int blue) {
    return 0xFF000000u | (static_cast<Rgb>(red & 0xFF) << 16) | (static_cast<Rgb>(green & 0xFF) << 8) |
           static_cast<Rgb>(blue & 0xFF);
}
constexpr int RedOf(Rgb c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int GreenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Rgb c) { return static_cast<int>(c & 0xFF); }

namespace echo_colour {
inline constexpr Rgb kWhite = MakeRgb(255, 255, 255);
inline constexpr Rgb kBlack = MakeRgb(0, 0, 0);
inline constexpr Rgb kRed = MakeRgb(255, 0, 0);
inline constexpr Rgb kBlue = MakeRgb(0, 0, 255);
inline constexpr Rgb kSilver = MakeRgb(192, 192, 192);
// The range-measurement marks of pinger mode.
inline constexpr Rgb kMagenta = MakeRgb(255, 0, 255);
}  // namespace echo_colour

// Background of the echogram surface: white, or black with Reverse Video.
constexpr Rgb EchogramBackground(bool reverseVideo) {
    return reverseVideo ? echo_colour::kBlack : echo_colour::kWhite;
}

}  // namespace velmora
