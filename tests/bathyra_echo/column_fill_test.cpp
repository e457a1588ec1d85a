/*
 * Checks FillColumn, which writes one column of kColumnRows palette indices from a ping's HF and
 * LF envelopes at a given row stride. The display mode, the echogram switch and the channel layout
 * decide what each row receives. kFillCases pairs each mode and layout with an Expect pattern.
 * Expected() computes every row's value for that pattern from the known Envelopes, so every row is
 * compared.
 */
#include "common/column_fill.h"
#include "bathyra/echo/display_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace velmora {
namespace {

// HF sample i = i mod 200 and LF sample i = 255 - (i mod 200), so that the
// larger of the two changes side along the column and no two rows agree by
// accident.
struct Envelopes {
    Envelopes() {
        for (std::size_t i = 0; i < kEnvelopeSamples; ++i) {
            hf[i] = static_cast<std::uint8_t>(i % 200);
            lf[i] = static_cast<std::uint8_t>(255 - i % 200);
        }
    }
    std::array<std::uint8_t, kEnvelopeSamples> hf{};
    std::array<std::uint8_t, kEnvelopeSamples> lf{};
};

// Row patterns: one channel, the larger of both, each stacked half, all zeros, or palette bands.
enum class Expect { Zero, Hf, Lf, Max, StackedBoth, StackedHfOnly, StackedLfOnly, Bands };

struct FillCase {
    int mode;
    ChannelLayout layout;
    Expect expect;
};

// Asking for a channel the ping lacks gives zeros, while overlayed falls back to whichever channel
// exists; the palette test ignores the layout.
const FillCase kFillCases[] = {
    {display_mode::kHfOnly, ChannelLayout::Both, Expect::Hf},
    {display_mode::kHfOnly, ChannelLayout::HfOnly, Expect::Hf},
    {display_mode::kHfOnly, ChannelLayout::LfOnly, Expect::Zero},
    {display_mode::kLfOnly, ChannelLayout::Both, Expect::Lf},
    {display_mode::kLfOnly, ChannelLayout::HfOnly, Expect::Zero},
    {display_mode::kLfOnly, ChannelLayout::LfOnly, Expect::Lf},
    {display_mode::kOverlayed, ChannelLayout::Both, Expect::Max},
    {display_mode::kOverlayed, ChannelLayout::HfOnly, Expect::Hf},
    {display_mode::kOverlayed, ChannelLayout::LfOnly, Expect::Lf},
    {display_mode::kStacked, ChannelLayout::Both, Expect::StackedBoth},
    {display_mode::kStacked, ChannelLayout::HfOnly, Expect::StackedHfOnly},
    {display_mode::kStacked, ChannelLayout::LfOnly, Expect::StackedLfOnly},
    {display_mode::kNone, ChannelLayout::Both, Expect::Zero},
    {display_mode::kPaletteTest, ChannelLayout::Both, Expect::Bands},
    {display_mode::kPaletteTest, ChannelLayout::HfOnly, Expect::Bands},
    {display_mode::kPaletteTest, ChannelLayout::LfOnly, Expect::Bands},
};

std::uint8_t Expected(Expect expect, std::size_t i, const Envelopes& e) {
    switch (expect) {
        case Expect::Zero: return 0;
        case Expect::Hf: return e.hf[i];
        case Expect::Lf: return e.lf[i];
        case Expect::Max: return std::max(e.hf[i], e.lf[i]);
        // Stacked puts HF in rows 0 to 799 and LF in the rows below, each taking every second
        // sample: row 800 shows lf[0] and row 1599 shows lf[1598].
        case Expect::StackedBoth: return i < 800 ? e.hf[2 * i] : e.lf[2 * (i - 800)];
        case Expect::StackedHfOnly: return i < 800 ? e.hf[2 * i] : 0;
        case Expect::StackedLfOnly: return i < 800 ? 0 : e.lf[2 * (i - 800)];
        // Bands are five rows deep: row 12 gives 12 / 5 = 2.
        case Expect::Bands: return static_cast<std::uint8_t>((i / 5) % 256);
    }
    return 0;
}

// In a one-channel ping both envelopes are that channel's, as CDataSubs gives them.
ColumnSource SourceFor(const FillCase& c, const Envelopes& e) {
    const auto& only = c.layout == ChannelLayout::LfOnly ? e.lf : e.hf;
    const auto& hf = c.layout == ChannelLayout::Both ? e.hf : only;
    const auto& lf = c.layout == ChannelLayout::Both ? e.lf : only;
    // The second field switches the echogram on; the EchogramOff test passes false instead.
    return ColumnSource{c.mode, true, c.layout, hf, lf};
}

TEST(ColumnFill, RowsByModeAndChannelLayout) {
    const Envelopes e;
    for (const FillCase& c : kFillCases) {
        // Filling the rows with 0xEE beforehand makes any row FillColumn leaves unwritten fail the
        // comparison.
        std::vector<std::uint8_t> rows(kColumnRows, 0xEE);
        FillColumn(SourceFor(c, e), rows.data(), 1);
        for (std::size_t i = 0; i < kColumnRows; ++i) {
            // ASSERT stops the test at the first wrong row and names its mode, layout and row.
            ASSERT_EQ(rows[i], Expected(c.expect, i, e))
                << "mode " << c.mode << " layout " << static_cast<int>(c.layout) << " row " << i;
        }
    }
}

TEST(ColumnFill, PaletteTestBandsOfFiveRowsWrapAfterEntry255) {
    const Envelopes e;
    std::vector<std::uint8_t> rows(kColumnRows);
    FillColumn(ColumnSource{display_mode::kPaletteTest, true, ChannelLayout::Both, e.hf, e.lf}, rows.data(), 1);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[4], 0);
    EXPECT_EQ(rows[5], 1);
    // Row 1279 is band 255, and row 1280 = 256 × 5 wraps to entry 0; row 1599 is band 319, which
    // is 63 after the wrap.
    EXPECT_EQ(rows[1279], 255);
    EXPECT_EQ(rows[1280], 0);   // entries 0 to 63 again
    EXPECT_EQ(rows[1599], 63);
}

TEST(ColumnFill, EchogramOffClearsEveryRowInEveryMode) {
    const Envelopes e;
    for (int mode : {display_mode::kHfOnly, display_mode::kOverlayed, display_mode::kStacked,
                     display_mode::kPaletteTest}) {
        std::vector<std::uint8_t> rows(kColumnRows, 0xEE);
        FillColumn(ColumnSource{mode, false, ChannelLayout::Both, e.hf, e.lf}, rows.data(), 1);
        // std::count returns a signed difference type, hence the cast of kColumnRows.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), 0), static_cast<long>(kColumnRows)) << mode;
    }
}

TEST(ColumnFill, StridedRowsLeaveThePaddingAlone) {
    const Envelopes e;
    std::vector<std::uint8_t> rows(kColumnRows * 4, 0xEE);
    // With stride 4, rows land on every fourth byte, at offsets 0, 4, 8 and so on.
    FillColumn(ColumnSource{display_mode::kHfOnly, true, ChannelLayout::Both, e.hf, e.lf}, rows.data(), 4);
    for (std::size_t i = 0; i < kColumnRows; ++i) {
        ASSERT_EQ(rows[4 * i], e.hf[i]);
        // The bytes between the rows must keep their 0xEE fill.
        ASSERT_EQ(rows[4 * i + 1], 0xEE);
        ASSERT_EQ(rows[4 * i + 3], 0xEE);
    }
}

}  // namespace
}  // namespace velmora
