#pragma once
// The 256-entry palette that turns envelope sample values into colours: grey
// or colour, normal or reverse video, with a contrast shift that lets weaker
// echoes reach the stronger shades.

#include "common/echo_colours.h"

#include <array>
#include <cstddef>

namespace velmora {

inline constexpr std::size_t kPaletteSize = 256;
using Palette = std::array<Rgb, kPaletteSize>;

// The 15 colours of the colour palette, weakest first (entry 0 is the
// background: white, black with Reverse Video).
inline constexpr std::size_t kColourSteps = 15;
Rgb ColourStep(std::size_t k, bool reverseVideo);

// Entry v for contrast c (held to 0 to 6):
//   grey:   g = v << c; normal 255 - g (at least 0), reverse g (at most 255);
//   colour: k = (v << c) / 17 (at most 14), the colour step k.
Rgb PaletteEntry(int v, bool colour, bool reverseVideo, int contrast);
Palette MakePalette(bool colour, bool reverseVideo, int contrast);

}  // namespace velmora
