/*
 * Checks MakePalette, which builds a 256-entry table from the colour flag, reverse video and
 * contrast. Grey tables fall from white to black, or rise in reverse, with contrast steepening
 * them until they saturate. Colour tables map entries onto bands of 17.
 */
#include "bathyra/echo/display_settings.h"
#include "common/palette.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct PaletteCase {
    const char* name;
    bool colour;
    bool reverse;
    int contrast;
    int entry;
    Rgb expected;
};

// Builds an equal-channel colour, the form every grey palette entry takes.
constexpr Rgb Grey(int level) { return MakeRgb(level, level, level); }

// Grey entries follow 255 − (entry × 2^contrast), held at 0: contrast 1 and entry 127 give 254, so
// 1. In reverse video the value is entry × 2^contrast held at 255: contrast 2 and entry 63 give
// 252. A colour band is (entry << contrast) / 17, capped at the last band: 237 / 17 is band 13,
// 238 / 17 is band 14. At contrast 6, entry 1 gives 64 / 17, which is band 3.
const PaletteCase kPaletteCases[] = {
    // Grey, normal video: 0 white, 255 black.
    {"grey c0 sample 0 is white", false, false, 0, 0, Grey(255)},
    {"grey c0 sample 255 is black", false, false, 0, 255, Grey(0)},
    {"grey c0 sample 100", false, false, 0, 100, Grey(155)},
    // Contrast 1 doubles: from 128 up everything is black.
    {"grey c1 sample 127", false, false, 1, 127, Grey(1)},
    {"grey c1 sample 128 is black", false, false, 1, 128, Grey(0)},
    {"grey c1 sample 200 is black", false, false, 1, 200, Grey(0)},
    // Reverse video: 0 black, saturating at white.
    {"grey reverse c0 sample 0 is black", false, true, 0, 0, Grey(0)},
    {"grey reverse c0 sample 255 is white", false, true, 0, 255, Grey(255)},
    {"grey reverse c2 sample 63", false, true, 2, 63, Grey(252)},
    {"grey reverse c2 sample 64 saturates", false, true, 2, 64, Grey(255)},
    // Colour bands of 17 entries at contrast 0.
    {"colour c0 sample 0 white", true, false, 0, 0, MakeRgb(255, 255, 255)},
    {"colour c0 sample 16 white", true, false, 0, 16, MakeRgb(255, 255, 255)},
    {"colour c0 sample 17 silver", true, false, 0, 17, MakeRgb(192, 192, 192)},
    {"colour c0 sample 33 silver", true, false, 0, 33, MakeRgb(192, 192, 192)},
    {"colour c0 sample 34 grey", true, false, 0, 34, MakeRgb(128, 128, 128)},
    {"colour c0 sample 237 red", true, false, 0, 237, MakeRgb(255, 0, 0)},
    {"colour c0 sample 238 maroon", true, false, 0, 238, MakeRgb(128, 0, 0)},
    {"colour c0 sample 255 maroon", true, false, 0, 255, MakeRgb(128, 0, 0)},
    // Reverse video changes only the background colour.
    {"colour reverse sample 0 black", true, true, 0, 0, MakeRgb(0, 0, 0)},
    {"colour reverse sample 17 silver", true, true, 0, 17, MakeRgb(192, 192, 192)},
    // Contrast shifts before the division; the last band holds.
    {"colour c1 sample 9 silver", true, false, 1, 9, MakeRgb(192, 192, 192)},
    {"colour c1 sample 119 maroon", true, false, 1, 119, MakeRgb(128, 0, 0)},
    {"colour c6 sample 1 aqua", true, false, 6, 1, MakeRgb(0, 255, 255)},
    {"colour c6 sample 255 maroon", true, false, 6, 255, MakeRgb(128, 0, 0)},
};

TEST(Palette, EntriesByColourReverseAndContrast) {
    for (const PaletteCase& c : kPaletteCases) {
        const Palette palette = MakePalette(c.colour, c.reverse, c.contrast);
        EXPECT_EQ(palette[static_cast<std::size_t>(c.entry)], c.expected) << c.name;
    }
}

// Contrast values outside the range are held to 0 or kMaxContrast.
TEST(Palette, ContrastOutsideItsRangeIsHeldToIt) {
    // A contrast from a hand-edited profile must not shift by an undefined amount.
    EXPECT_EQ(MakePalette(false, false, 40), MakePalette(false, false, kMaxContrast));
    EXPECT_EQ(MakePalette(true, true, -3), MakePalette(true, true, 0));
}

// The red channel stands for the grey level. Normal tables never get lighter and reverse tables
// never get darker as the entry rises, at every contrast.
TEST(Palette, GreyIsMonotonic) {
    for (int contrast = 0; contrast <= kMaxContrast; ++contrast) {
        const Palette normal = MakePalette(false, false, contrast);
        const Palette reverse = MakePalette(false, true, contrast);
        for (std::size_t v = 1; v < kPaletteSize; ++v) {
            EXPECT_LE(RedOf(normal[v]), RedOf(normal[v - 1])) << contrast << " " << v;
            EXPECT_GE(RedOf(reverse[v]), RedOf(reverse[v - 1])) << contrast << " " << v;
        }
    }
}

}  // namespace
}  // namespace velmora
