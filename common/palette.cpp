/*
 * Turns 8-bit envelope sample values into colours. PaletteEntry shifts the value left by the
 * contrast and maps the result either to a grey level or, dividing by 17, to one of the 15 colour
 * steps. MakePalette fills all 256 entries this way.
 */
#include "common/palette.h"

#include "common/display_modes.h"

#include <algorithm>

namespace velmora {

namespace {

// The colour steps in the order ColourStep indexes them.
constexpr std::array<Rgb, kColourSteps> kColourTable = {
    MakeRgb(255, 255, 255), MakeRgb(192, 192, 192), MakeRgb(128, 128, 128), MakeRgb(0, 255, 255),
    MakeRgb(0, 0, 255),     MakeRgb(0, 0, 128),     MakeRgb(0, 128, 128),   MakeRgb(0, 128, 0),
    MakeRgb(128, 128, 0),   MakeRgb(0, 255, 0),     MakeRgb(255, 255, 0),   MakeRgb(255, 0, 255),
    MakeRgb(128, 0, 128),   MakeRgb(255, 0, 0),     MakeRgb(128, 0, 0),
};

}  // namespace

Rgb ColourStep(std::size_t k, bool reverseVideo) {
    // Only step 0 changes with Reverse Video; every other step is the same in both modes.
    if (k == 0 && reverseVideo) {
        return echo_colour::kBlack;
    }
    // Steps past the last are held at step 14.
    return kColourTable[std::min(k, kColourSteps - 1)];
}

Rgb PaletteEntry(int v, bool colour, bool reverseVideo, int contrast) {
    // Example: v = 40 at contrast 2 gives 160, which is colour step 9 (160 / 17) or grey 95 (255 -
    // 160). At contrast 6 it gives 2560, which is held at step 14 or grey 0.
    const int shifted = (v & 0xFF) << ClampContrast(contrast);
    if (colour) {
        return ColourStep(static_cast<std::size_t>(std::min(shifted / 17, 14)), reverseVideo);
    }
    const int grey = reverseVideo ? std::min(shifted, 255) : std::max(255 - shifted, 0);
    return MakeRgb(grey, grey, grey);
}

Palette MakePalette(bool colour, bool reverseVideo, int contrast) {
    Palette palette{};
    for (std::size_t v = 0; v < kPaletteSize; ++v) {
        palette[v] = PaletteEntry(static_cast<int>(v), colour, reverseVideo, contrast);
    }
    return palette;
}

}  // namespace velmora
