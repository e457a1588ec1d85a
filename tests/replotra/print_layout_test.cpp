// The print job's page layout as pure code: page totals, the placement of
// runs on pages (split as often as they need), bands, grid rows and label
// places, the texts, the run of a record or fix range, options and the
// "Hardcopy Settings" keys.
#include "replotra/core/hardcopy_settings.h"
#include "replotra/core/print_layout.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PrintLayout, PageTotalRoundsUpIsAtLeastOneAndNeverDividesByZero) {
    struct Case {
        int pings, stretch, width, pages;
    };
    const Case cases[] = {
        {1000, 1, 1000, 1},   // exactly one page: not two
        {1001, 1, 1000, 2},   // one ping over
        {1000, 2, 1000, 2},   //
        {512, 5, 2480, 2},    // 2560 pixels on a page of 2480
        {10000, 5, 2480, 21}, // 496 pings a page
        {0, 1, 1000, 1},      // nothing to print: still one page
        {100, 1, 0, 1},       // W = 0
        {100, 0, 1000, 1},    // stretch 0
        {100, 5, 4, 1},       // narrower than one ping
        {7, 3, 10, 3},        // 3 pings a page (W not a multiple of the stretch)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageTotal(c.pings, c.stretch, c.width), c.pages)
            << c.pings << " pings, stretch " << c.stretch << ", W " << c.width;
    }
}

std::string Pieces(const RunPlacement& p) {
    std::string text;
    for (const RunPiece& r : p.pieces) {
        text += std::to_string(r.x) + ":" + std::to_string(r.offset) + "+" + std::to_string(r.count) +
                (r.endsPage ? "|" : "") + " ";
    }
    return text + "-> " + std::to_string(p.nextX);
}

TEST(PrintLayout, RunsAreSplitUntilEveryPingIsPlaced) {
    struct Case {
        int x, n, stretch, width;
        std::string pieces;
    };
    const Case cases[] = {
        // Fits: x moves on by n x stretch.
        {0, 512, 1, 1000, "0:0+512 -> 512"},
        // Stretch 2, W 1000, x 900, 512 pings: 50 finish the page, 462 start the next at x = 924.
        {900, 512, 2, 1000, "900:0+50| 0:50+462 -> 924"},
        // Filling the page exactly ends it and the next run starts at 0.
        {488, 512, 1, 1000, "488:0+512| -> 0"},
        // Stretch 5 on 2480 pixels (496 pings): the rest of a split file needs two further pages.
        {2470, 512, 5, 2480, "2470:0+2| 0:2+496| 0:498+14 -> 70"},
        // A page of 1200 pixels at stretch 5 holds 240 pings: one run over three pages.
        {0, 512, 5, 1200, "0:0+240| 0:240+240| 0:480+32 -> 160"},
        // W not a multiple of the stretch: the last pixel column stays empty and ends the page.
        {0, 4, 3, 10, "0:0+3| 0:3+1 -> 3"},
        // Nothing to place, or a page on which no ping fits.
        {100, 0, 1, 1000, "-> 100"},
        {0, 10, 5, 4, "-> 0"},
        {0, 10, 1, 0, "-> 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pieces(PlaceRun(c.x, c.n, c.stretch, c.width)), c.pieces)
            << "x " << c.x << ", n " << c.n << ", stretch " << c.stretch << ", W " << c.width;
    }
}

TEST(PrintLayout, BandsGridRowsAndLabelPlaces) {
    const int h = 1150;
    const PrintBands one = BandsOf(h, 3);
    ASSERT_EQ(one.count, 1);
    EXPECT_EQ(one.band[0].top, 50);
    EXPECT_EQ(one.band[0].bottom, 1100);
    const BandRows rows = GridRowsOf(h, 3, 0);
    ASSERT_EQ(rows.count, 11);
    EXPECT_EQ(rows.row[0], 50);
    EXPECT_EQ(rows.row[1], 50 + 1050 * 1 / 10);
    EXPECT_EQ(rows.row[9], 50 + 1050 * 9 / 10);
    EXPECT_EQ(rows.row[10], 1100);
    EXPECT_EQ(LabelTop(rows, 0), 55);
    EXPECT_EQ(LabelTop(rows, 10), 1070);

    // Stacked: HF from 50 to (H - 50) / 2, LF from (H + 50) / 2 to H - 50, each (H - 150) / 2 high.
    const PrintBands two = BandsOf(h, 4);
    ASSERT_EQ(two.count, 2);
    EXPECT_EQ(two.band[0].top, 50);
    EXPECT_EQ(two.band[0].bottom, 550);
    EXPECT_EQ(two.band[1].top, 600);
    EXPECT_EQ(two.band[1].bottom, 1100);
    const BandRows lf = GridRowsOf(h, 4, 1);
    ASSERT_EQ(lf.count, 6);
    EXPECT_EQ(lf.row[0], 600);
    EXPECT_EQ(lf.row[2], 600 + 500 * 2 / 5);
    EXPECT_EQ(lf.row[5], 1100);
    EXPECT_EQ(LabelTop(lf, 0), 605);  // the band top + 5
    EXPECT_EQ(LabelTop(GridRowsOf(h, 4, 0), 0), 55);
    EXPECT_EQ(LabelTop(lf, 5), 1070);

    EXPECT_TRUE(PageUsable({1, 152}, 1));
    EXPECT_FALSE(PageUsable({0, 3000}, 1));
    EXPECT_FALSE(PageUsable({2000, 0}, 1));
    EXPECT_FALSE(PageUsable({4, 3000}, 5));
    EXPECT_FALSE(PageUsable({2000, 151}, 1));
}

TEST(PrintLayout, TextsAndColours) {
    EXPECT_EQ(PageHeaderText("001"), "Line #: 001");
    EXPECT_EQ(PageFooterText(2, 7), "Page 2 of 7");
    EXPECT_EQ(PageStatusText(2, 7), "Page 2 of 7...");
    EXPECT_EQ(PrintDocumentName("014"), "014_prnt.job");
    // The footer stands at H - 30 unless its cell would run off the page.
    EXPECT_EQ(FooterTop(3000, 25), 2970);
    EXPECT_EQ(FooterTop(3000, 40), 2960);
    EXPECT_EQ(PrintTextColour(false), echo_colour::kBlue);
    EXPECT_EQ(PrintTextColour(true), echo_colour::kBlack);
}

std::string RunOf(std::uint16_t from, std::uint16_t to, const std::vector<std::optional<std::uint16_t>>& keys) {
    RangeRunFinder finder(from, to);
    for (std::size_t i = 0; i < keys.size() && !finder.Done(); ++i) finder.Visit(static_cast<int>(i), keys[i]);
    if (!finder.Found()) return "none";
    return std::to_string(finder.First()) + "-" + std::to_string(finder.Last(static_cast<int>(keys.size())));
}

TEST(PrintLayout, TheRunOfARangeStartsAtFromAndEndsAtToInclusive) {
    using K = std::optional<std::uint16_t>;
    const std::vector<K> records = {10, 11, 12, 13, 14, 15};
    EXPECT_EQ(RunOf(12, 14, records), "2-4");
    EXPECT_EQ(RunOf(0, 65535, records), "0-5");     // To beyond the last: to the end
    EXPECT_EQ(RunOf(13, 13, records), "3-3");       // one ping
    EXPECT_EQ(RunOf(16, 20, records), "none");      // From above every record
    EXPECT_EQ(RunOf(11, 12, {10, 13, 11, 12}), "1-1");  // the first record >= From, the first >= To from there
    // Fixes: pings without a fix lie inside the run but never start or end it.
    const std::vector<K> fixes = {K{}, 3, K{}, K{}, 4, K{}, 5, K{}};
    EXPECT_EQ(RunOf(4, 5, fixes), "4-6");
    EXPECT_EQ(RunOf(2, 4, fixes), "1-4");
    EXPECT_EQ(RunOf(5, 9, fixes), "6-7");
    EXPECT_EQ(RunOf(6, 9, fixes), "none");
}

TEST(PrintLayout, OptionsAreHeldToUsableValuesAndToBelowFromIsRefused) {
    PrintOptions o;
    o.displayMode = 9;
    o.contrast = 12;
    o.stretch = 0;
    o.range = 7;
    const PrintOptions c = ClampPrintOptions(o);
    EXPECT_EQ(c.displayMode, 3);
    EXPECT_EQ(c.contrast, 6);
    EXPECT_EQ(c.stretch, 1);
    EXPECT_EQ(c.range, print_range::kAll);
    o.stretch = 9;
    EXPECT_EQ(ClampPrintOptions(o).stretch, 5);

    PrintOptions r;
    r.range = print_range::kRecords;
    r.recordFrom = 20;
    r.recordTo = 19;
    EXPECT_EQ(CheckPrintRange(r), kToBelowFromMessage);
    r.recordTo = 20;
    EXPECT_EQ(CheckPrintRange(r), std::nullopt);
    r.range = print_range::kFixes;
    r.fixFrom = 5;
    r.fixTo = 4;
    EXPECT_EQ(CheckPrintRange(r), kToBelowFromMessage);
    r.range = print_range::kAll;  // the limits of a range not chosen do not matter
    EXPECT_EQ(CheckPrintRange(r), std::nullopt);
}

TEST(PrintLayout, HardcopySettingsAreClampedOnReadingAndWrittenBack) {
    test::TempDir dir;
    const std::string path = dir.file("Replotra.ini");
    test::WriteFileText(path, "[Hardcopy Settings]\nContrast=9\nColour Mode=4\nDisplay Mode=0\nGrid Text=0\n");
    const PrintOptions read = ReadHardcopySettings(Profile(path));
    EXPECT_EQ(read.contrast, 6);
    EXPECT_TRUE(read.colour);
    EXPECT_EQ(read.displayMode, 3);
    EXPECT_FALSE(read.gridText);

    const PrintOptions defaults = ReadHardcopySettings(Profile(dir.file("none.ini")));
    EXPECT_EQ(defaults.contrast, 0);
    EXPECT_FALSE(defaults.colour);
    EXPECT_EQ(defaults.displayMode, 3);
    EXPECT_TRUE(defaults.gridText);

    Profile profile(path);
    PrintOptions o;
    o.contrast = 2;
    o.colour = false;
    o.displayMode = 4;
    o.gridText = true;
    o.stretch = 4;  // not stored
    WriteHardcopySettings(profile, o);
    ASSERT_EQ(profile.Save().cause, FileErrorCause::None);
    const PrintOptions back = ReadHardcopySettings(Profile(path));
    EXPECT_EQ(back.contrast, 2);
    EXPECT_EQ(back.displayMode, 4);
    EXPECT_FALSE(back.colour);
    EXPECT_TRUE(back.gridText);
    EXPECT_EQ(back.stretch, 1);
}

}  // namespace
}  // namespace velmora
