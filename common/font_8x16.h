#pragma once
// The 8 x 16 bitmap font with which text is drawn into thermal recorder lines:
// 256 glyphs of 16 bytes at code-page-437 positions. Byte r of a glyph is pixel
// row r from the top; bit 7 is the leftmost of its 8 pixels.

#include <array>
#include <cstdint>
#include <span>

namespace velmora {

inline constexpr int kFontGlyphs = 256;
inline constexpr int kFontRows = 16;

// The glyph of character `code`.
std::span<const std::uint8_t, kFontRows> FontGlyph(unsigned char code);

}  // namespace velmora
