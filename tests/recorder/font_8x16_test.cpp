/*
 * Checks the 8x16 font table that FontGlyph serves. Rows copies a glyph's row bytes into a vector
 * so whole glyphs can be compared with EXPECT_EQ and kept in a std::set. The tests fix a few
 * glyphs exactly, require every visible ASCII code to have a non-empty glyph that no other code
 * shares, and reach codes above 127.
 */
#include "common/font_8x16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace velmora {
namespace {

std::vector<std::uint8_t> Rows(unsigned char c) {
    auto g = FontGlyph(c);
    return {g.begin(), g.end()};
}

TEST(Font8x16, TellingGlyphsAreExact) {
    EXPECT_EQ(Rows('A'), (std::vector<std::uint8_t>{0x00, 0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6,
                                                    0xC6, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Rows('0'), (std::vector<std::uint8_t>{0x00, 0x00, 0x7C, 0xC6, 0xCE, 0xCE, 0xD6, 0xD6, 0xE6, 0xE6, 0xC6,
                                                    0x7C, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Rows(0), std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(Rows(' '), std::vector<std::uint8_t>(16, 0));
}

TEST(Font8x16, EveryVisibleAsciiCharacterHasItsOwnNonEmptyGlyph) {
    std::set<std::vector<std::uint8_t>> seen;
    // The range 33 to 126 leaves out space (32), whose glyph must be blank, as the test above
    // requires, and 127.
    for (int c = 33; c <= 126; ++c) {
        const auto rows = Rows(static_cast<unsigned char>(c));
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r != 0; })) << c;
        EXPECT_TRUE(seen.insert(rows).second) << "glyph of " << c << " repeats another";
    }
}

TEST(Font8x16, CodesAbove127AreReachable) {
    EXPECT_EQ(FontGlyph(0xDB)[0], 0xFF);
    EXPECT_EQ(Rows(0xFF).size(), 16u);
}

}  // namespace
}  // namespace velmora
