/*
 * Checks ComputeOverlayMarks, which turns a window, depths and heave into rows for the heave,
 * corrected and uncorrected depth marks, and checks OverlayColour. Rows flattens the marks into
 * kind and row pairs, so a whole result can be compared with one expected vector. AllOverlays
 * builds a 600-row input with every mark enabled. Each test changes only the fields it examines.
 */
#include "bathyra/echo/display_settings.h"
#include "bathyra/echo/overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmora {
namespace {

// Defaulted equality lets EXPECT_EQ compare whole vectors of rows.
struct Row {
    OverlayKind kind;
    int y;
    bool operator==(const Row&) const = default;
};

// Only the first marks.count entries are valid, so entries past the count are never copied.
std::vector<Row> Rows(const OverlayInput& input) {
    const OverlayMarks marks = ComputeOverlayMarks(input);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < marks.count; ++i) {
        rows.push_back({marks.marks[i].kind, marks.marks[i].y});
    }
    return rows;
}

// 600 pixels over a 60-unit window: 10 pixels per unit. Heave 1.00, HF 20, LF 30.
OverlayInput AllOverlays() {
    OverlayInput in;
    in.clientHeight = 600;
    in.windowStart = 0;
    in.windowEnd = 60;
    in.mode = display_mode::kOverlayed;
    in.layout = ChannelLayout::Both;
    in.hfDepth = 20.0f;
    in.lfDepth = 30.0f;
    in.heave = 100.0f;
    in.heaveIndicator = true;
    in.corrected = true;
    in.uncorrected = true;
    return in;
}

using K = OverlayKind;

// The order is heave, corrected LF, corrected HF, uncorrected LF, uncorrected HF. HF 20 at 10
// pixels per unit gives row 200, and LF 30 gives row 300. Each corrected mark sits 10 pixels, one
// unit, higher: 190 and 290.
TEST(Overlays, RowsInDrawingOrder) {
    const std::vector<Row> expected = {
        {K::Heave, 50}, {K::CorrectedLf, 290}, {K::CorrectedHf, 190}, {K::UncorrectedLf, 300}, {K::UncorrectedHf, 200},
    };
    EXPECT_EQ(Rows(AllOverlays()), expected);
}

// Each channel gets a 300-row half, which gives 5 pixels per unit. HF 20 gives row 100, with the
// corrected mark at 95. LF 30 gives 150 + 300 = 450, with the corrected mark at 445. The heave
// mark appears in each half, at 25 and at 325.
TEST(Overlays, StackedHalvesTheScaleAndPutsLfAndTheSecondHeaveMarkBelow) {
    OverlayInput in = AllOverlays();
    in.mode = display_mode::kStacked;
    const std::vector<Row> expected = {
        {K::Heave, 25},         {K::Heave, 325},          {K::CorrectedLf, 445},
        {K::CorrectedHf, 95},   {K::UncorrectedLf, 450},  {K::UncorrectedHf, 100},
    };
    EXPECT_EQ(Rows(in), expected);
}

// Depths are measured from windowStart: HF (20 − 10) × 10 = 100 and LF (30 − 10) × 10 = 200.
TEST(Overlays, WindowStartShiftsTheDepths) {
    OverlayInput in = AllOverlays();
    in.windowStart = 10;
    in.windowEnd = 70;
    in.heaveIndicator = false;
    in.corrected = false;
    const std::vector<Row> expected = {{K::UncorrectedLf, 200}, {K::UncorrectedHf, 100}};
    EXPECT_EQ(Rows(in), expected);
}

TEST(Overlays, ChannelsTheMarkDoesNotApplyTo) {
    struct Case {
        const char* name;
        int mode;
        ChannelLayout layout;
        float hf;
        float lf;
        std::vector<Row> rows;
    };
    // A depth mark is dropped when the mode hides its channel, when the ping's layout lacks that
    // channel, or when its depth is 0.
    const std::vector<Case> cases = {
        {"HF Only mode drops LF", display_mode::kHfOnly, ChannelLayout::Both, 20, 30, {{K::UncorrectedHf, 200}}},
        {"LF Only mode drops HF", display_mode::kLfOnly, ChannelLayout::Both, 20, 30, {{K::UncorrectedLf, 300}}},
        {"HF-only ping", display_mode::kOverlayed, ChannelLayout::HfOnly, 20, 30, {{K::UncorrectedHf, 200}}},
        {"LF-only ping", display_mode::kOverlayed, ChannelLayout::LfOnly, 20, 30, {{K::UncorrectedLf, 300}}},
        {"HF depth 0", display_mode::kOverlayed, ChannelLayout::Both, 0, 30, {{K::UncorrectedLf, 300}}},
        {"LF depth 0", display_mode::kStacked, ChannelLayout::Both, 20, 0, {{K::UncorrectedHf, 100}}},
    };
    for (const Case& c : cases) {
        OverlayInput in = AllOverlays();
        in.heaveIndicator = false;
        in.corrected = false;
        in.mode = c.mode;
        in.layout = c.layout;
        in.hfDepth = c.hf;
        in.lfDepth = c.lf;
        EXPECT_EQ(Rows(in), c.rows) << c.name;
    }
}

TEST(Overlays, EveryMarkStaysInsideTheSurface) {
    struct Case {
        const char* name;
        float heave;
        float hf;
        float lf;
        int mode;
    };
    // Any row outside 0 to 599 is dropped rather than clamped. HF 60 on a 60-unit window gives row
    // 600, which is already outside. The heave indicator is enabled only in the cases with both
    // depths 0, so each case tests one kind of mark.
    const Case cases[] = {
        // Heave of -327.68 units: the indicator would be far below the bottom.
        {"heave mark below the bottom", -32768.0f, 0, 0, display_mode::kOverlayed},
        {"stacked heave mark below the bottom", -12000.0f, 0, 0, display_mode::kStacked},
        {"heave mark above the top", 1000.0f, 0, 0, display_mode::kOverlayed},
        {"depths beyond the window", 0, 60.0f, 61.0f, display_mode::kOverlayed},
        {"stacked LF beyond the lower half", 0, 0, 60.0f, display_mode::kStacked},
        {"negative depths", 0, -5.0f, -1.0f, display_mode::kOverlayed},
    };
    for (const Case& c : cases) {
        OverlayInput in = AllOverlays();
        in.heave = c.heave;
        in.hfDepth = c.hf;
        in.lfDepth = c.lf;
        in.mode = c.mode;
        in.heaveIndicator = c.hf == 0 && c.lf == 0;
        in.corrected = false;
        EXPECT_TRUE(Rows(in).empty()) << c.name;
    }
}

TEST(Overlays, AWindowWithoutSpanHasNoScaleAndNoMarks) {
    OverlayInput in = AllOverlays();
    in.windowStart = 30;
    in.windowEnd = 30;
    // With end equal to start there is no pixels-per-unit scale, so no marks at all are produced.
    EXPECT_TRUE(Rows(in).empty());
}

TEST(Overlays, DepthsWithoutAFiniteRowAreSkipped) {
    // 3e38 times 10 pixels per unit exceeds the float range, so these values are rejected like NaN
    // and infinity.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 3e38f, -3e38f};
    for (float value : bad) {
        OverlayInput in = AllOverlays();
        in.heaveIndicator = false;
        in.hfDepth = value;
        in.lfDepth = value;
        EXPECT_TRUE(Rows(in).empty()) << value;
        in.hfDepth = 20.0f;
        in.lfDepth = 30.0f;
        // A bad heave removes its own mark and also every corrected mark, because corrected rows
        // are derived from heave.
        in.heave = value;
        in.heaveIndicator = true;
        in.corrected = true;
        in.uncorrected = false;
        EXPECT_TRUE(Rows(in).empty()) << "heave " << value;
    }
}

TEST(Overlays, ColoursByColourAndReverseVideo) {
    struct Case {
        OverlayKind kind;
        Rgb off;
        Rgb on;
        Rgb onReverse;
    };
    const Case cases[] = {
        {K::Heave, MakeRgb(255, 0, 255), MakeRgb(166, 202, 240), MakeRgb(166, 202, 240)},
        {K::CorrectedLf, MakeRgb(0, 255, 0), MakeRgb(0, 0, 0), MakeRgb(255, 255, 255)},
        {K::CorrectedHf, MakeRgb(255, 0, 0), MakeRgb(160, 160, 164), MakeRgb(255, 251, 240)},
        {K::UncorrectedLf, MakeRgb(0, 128, 128), MakeRgb(0, 0, 0), MakeRgb(255, 255, 255)},
        {K::UncorrectedHf, MakeRgb(128, 0, 0), MakeRgb(160, 160, 164), MakeRgb(255, 251, 240)},
    };
    // With colour off, each kind keeps its fixed colour whatever the reverse flag. With colour on,
    // the heave colour ignores reverse, while depth marks switch to the reverse-video variants.
    for (const Case& c : cases) {
        EXPECT_EQ(OverlayColour(c.kind, false, false), c.off);
        EXPECT_EQ(OverlayColour(c.kind, false, true), c.off);
        EXPECT_EQ(OverlayColour(c.kind, true, false), c.on);
        EXPECT_EQ(OverlayColour(c.kind, true, true), c.onReverse);
    }
}

}  // namespace
}  // namespace velmora
