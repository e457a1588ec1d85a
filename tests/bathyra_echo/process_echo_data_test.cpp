/*
 * Drives the echo display through an EchoRig fixture: pings are loaded and processed, then the
 * surface pixels, column cursor, scale labels, overlay marks, event annotations, scope traces and
 * the counters collected by handOver are checked. CountColour counts one colour in a column range
 * and can skip rows, which lets tests pass GridRows to keep the blue grid out of their counts.
 * Each test builds its own rig and sizes it with OnSize before feeding pings. Tests that change
 * reverse video call OnPaletteChanged, and tests that change units call Relabel, before later
 * pings show the change.
 */
#include "echo_rig.h"

#include "bathyra/echo/overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace velmora {
namespace {

using test::EchoRig;
using test::PingSpec;

// Builds an equal-channel colour, which is what every grey palette entry looks like.
constexpr Rgb Grey(int level) { return MakeRgb(level, level, level); }

// Pixels of one colour in columns [x0, x1), leaving out the given rows.
int CountColour(const EchogramSurfaces& s, Rgb colour, int x0, int x1, const std::set<int>& skipRows = {}) {
    int count = 0;
    for (int x = x0; x < x1; ++x) {
        // Only rows of the echogram are scanned; the scale strip is read through StripPixelAt
        // instead.
        for (int y = 0; y < s.EchogramHeight(); ++y) {
            if (!skipRows.count(y) && s.PixelAt(x, y) == colour) {
                ++count;
            }
        }
    }
    return count;
}

// Grid positions as a set, ready to pass as skipRows.
std::set<int> GridRows(const GridPositions& grid) { return std::set<int>(grid.begin(), grid.end()); }

// ---------------------------------------------------------------- columns

TEST(ProcessEchoData, ColumnsWrapAtTheEchogramWidthBehindTheCursor) {
    EchoRig rig;
    // The echogram is the client width less 50 columns: 150 gives 100 here.
    rig.process.OnSize(150, 100);  // echogram 100 wide
    PingSpec a(100, 0);            // grey 155
    rig.Feed(a.fields);
    // Sample 100 maps to grey 255 − 100 = 155. The next column is filled black as the cursor.
    EXPECT_EQ(rig.surfaces.PixelAt(0, 33), Grey(155));
    EXPECT_EQ(rig.process.PreviousColumn(), 0);
    EXPECT_EQ(rig.process.CurrentColumn(), 1);
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kBlack, 1, 2), 100);  // the cursor, full height

    // One ping plus 99 more fill columns 0 to 99, so the cursor wraps round to column 0.
    rig.FeedTimes(a.fields, 99);  // the last of these fills column 99
    EXPECT_EQ(rig.surfaces.PixelAt(99, 33), Grey(155));
    EXPECT_EQ(rig.process.CurrentColumn(), 0);
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kBlack, 0, 1), 100);

    PingSpec b(200, 0);  // grey 55
    rig.Feed(b.fields);
    // The 101st ping overwrites column 0, and sample 200 maps to grey 55.
    EXPECT_EQ(rig.surfaces.PixelAt(0, 33), Grey(55));
    EXPECT_EQ(rig.process.PreviousColumn(), 0);
    EXPECT_EQ(rig.process.CurrentColumn(), 1);
}

TEST(ProcessEchoData, ReverseVideoCursorIsWhite) {
    EchoRig rig;
    rig.settings.reverseVideo = true;
    // Without OnPaletteChanged the reverse-video setting would not reach the columns drawn next.
    rig.process.OnPaletteChanged();
    rig.process.OnSize(150, 100);
    PingSpec a(0, 0);
    rig.Feed(a.fields);
    EXPECT_EQ(rig.surfaces.PixelAt(0, 33), Grey(0));
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kWhite, 1, 2), 100);
}

TEST(ProcessEchoData, ScrollMovesThePictureOnePixelLeft) {
    EchoRig rig;
    rig.settings.scroll = true;
    rig.process.OnSize(150, 100);
    PingSpec a(100, 0);
    PingSpec b(200, 0);
    rig.Feed(a.fields);
    rig.Feed(b.fields);
    // While scrolling, every ping is drawn at the last column, so both column counters stay at 99
    // and older columns move left.
    EXPECT_EQ(rig.process.CurrentColumn(), 99);
    EXPECT_EQ(rig.process.PreviousColumn(), 99);
    EXPECT_EQ(rig.surfaces.PixelAt(99, 33), Grey(55));
    EXPECT_EQ(rig.surfaces.PixelAt(98, 33), Grey(155));
    EXPECT_EQ(rig.surfaces.PixelAt(97, 33), echo_colour::kWhite);  // no cursor line while scrolling
    // The dotted grid moved with its column.
    EXPECT_EQ(rig.surfaces.PixelAt(98, 9), echo_colour::kBlue);
    EXPECT_EQ(rig.surfaces.PixelAt(99, 9), Grey(55));
}

TEST(ProcessEchoData, ScrolledPictureShowsThePingsInOrderPastOneFullWidth) {
    EchoRig rig;
    rig.settings.scroll = true;
    rig.process.OnSize(150, 100);
    for (int k = 0; k < 250; ++k) {
        PingSpec p(static_cast<std::uint8_t>(k), 0);
        rig.Feed(p.fields);
    }
    const QImage picture = rig.surfaces.Render();
    ASSERT_EQ(picture.size(), QSize(150, 100));
    for (int x = 0; x < 100; ++x) {
        // After 250 pings, column x shows ping 249 − (99 − x), with grey 255 − ping. Render must
        // undo any wrap in storage so the pings read left to right.
        const int ping = 249 - (99 - x);
        ASSERT_EQ(picture.pixel(x, 33), Grey(255 - ping)) << x;
    }
    EXPECT_EQ(picture.pixel(100, 33), echo_colour::kSilver);  // the separator line
}

TEST(ProcessEchoData, GridPixelsAreDottedAndStackedAddsTheMiddleLine) {
    for (bool stacked : {false, true}) {
        EchoRig rig;
        rig.settings.mode = stacked ? display_mode::kStacked : display_mode::kOverlayed;
        // Grid rows are i × 99 / 10 truncated, so row 49 is the middle line.
        rig.process.OnSize(150, 100);  // grid rows 0, 9, 19, ..., 89, 99
        PingSpec a(100, 100);
        // The toggle flips on each column, so only columns 0 and 2 carry the dotted inner lines.
        rig.FeedTimes(a.fields, 3);  // columns 0 (toggle on), 1 (off), 2 (on)
        for (int x : {0, 2}) {
            for (int y : {0, 9, 49, 89, 99}) {
                EXPECT_EQ(rig.surfaces.PixelAt(x, y), echo_colour::kBlue) << x << "," << y;
            }
        }
        EXPECT_EQ(rig.surfaces.PixelAt(1, 0), echo_colour::kBlue);
        EXPECT_EQ(rig.surfaces.PixelAt(1, 99), echo_colour::kBlue);
        EXPECT_EQ(rig.surfaces.PixelAt(1, 9), Grey(155));
        // The outer rows are solid in every column. The middle row is solid only when stacked.
        EXPECT_EQ(rig.surfaces.PixelAt(1, 49), stacked ? echo_colour::kBlue : Grey(155)) << stacked;
    }
}

TEST(ProcessEchoData, StackedHfOnlyPingLeavesTheLowerHalfAtEntryZero) {
    for (bool reverse : {false, true}) {
        EchoRig rig;
        rig.settings.mode = display_mode::kStacked;
        rig.settings.reverseVideo = reverse;
        rig.process.OnPaletteChanged();
        rig.process.OnSize(150, 100);
        PingSpec a(100, 200);
        a.fields.channels = ChannelLayout::HfOnly;
        rig.Feed(a.fields);
        // With no LF block, rows from 50 down keep entry 0: white in normal video, black in
        // reverse. Row 33 shows HF sample 100 as 155, or as 100 in reverse.
        EXPECT_EQ(rig.surfaces.PixelAt(0, 33), Grey(reverse ? 100 : 155));
        EXPECT_EQ(rig.surfaces.PixelAt(0, 50), Grey(reverse ? 0 : 255));
        EXPECT_EQ(rig.surfaces.PixelAt(0, 77), Grey(reverse ? 0 : 255));
    }
}

TEST(ProcessEchoData, PaletteChangeAffectsOnlyLaterColumns) {
    EchoRig rig;
    rig.process.OnSize(150, 100);
    PingSpec a(100, 0);
    rig.Feed(a.fields);
    rig.settings.reverseVideo = true;
    rig.process.OnPaletteChanged();
    rig.Feed(a.fields);
    // Column 0 keeps its old grey. Only column 1, drawn after the change, uses the reverse
    // palette.
    EXPECT_EQ(rig.surfaces.PixelAt(0, 33), Grey(155));
    EXPECT_EQ(rig.surfaces.PixelAt(1, 33), Grey(100));
}

// ---------------------------------------------------------------- scale and embedded text

TEST(ProcessEchoData, NewWindowRelabelsAtOnceAndEmbedsTheTextEightPingsPerCharacterLater) {
    EchoRig rig;
    rig.settings.embeddedGridText = true;
    rig.process.OnSize(400, 300);
    const std::set<int> grid = GridRows(ComputeGridPositions(300));
    const int changesBefore = rig.handOver.labelChanges;

    PingSpec a(0, 0, 0, 20);  // white columns, window 0 to 20 m
    rig.Feed(a.fields);
    EXPECT_EQ(std::string(rig.process.Labels()[10]), " 20.0m");
    EXPECT_EQ(rig.handOver.labelChanges, changesBefore + 1);
    // The countdown is eight pings per character, and the six characters of " 20.0m" give 48.
    EXPECT_EQ(rig.process.EmbeddedTextCountdown(), 48);
    EXPECT_TRUE(rig.process.EmbeddedTextPending());

    rig.FeedTimes(a.fields, 47);
    EXPECT_TRUE(rig.process.EmbeddedTextPending());
    // Grid rows are skipped because the grid is drawn in blue too; any other blue would be
    // embedded text.
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kBlue, 0, 350, grid), 0);

    rig.Feed(a.fields);  // the 48th ping after the change, drawn at column 48
    EXPECT_FALSE(rig.process.EmbeddedTextPending());
    // The text appears only in columns already drawn, left of column 48, and drawing it does not
    // relabel again.
    EXPECT_GT(CountColour(rig.surfaces, echo_colour::kBlue, 0, 48, grid), 0);
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kBlue, 48, 350, grid), 0);
    EXPECT_EQ(rig.handOver.labelChanges, changesBefore + 1);
}

TEST(ProcessEchoData, EmbeddedTextStaysPendingWhileSwitchedOff) {
    EchoRig rig;
    rig.process.OnSize(400, 300);
    PingSpec a(0, 0, 0, 20);
    rig.FeedTimes(a.fields, 100);
    EXPECT_TRUE(rig.process.EmbeddedTextPending());
    // With embeddedGridText off the text stays pending however many pings arrive, and none is
    // drawn.
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kBlue, 0, 350, GridRows(ComputeGridPositions(300))), 0);
}

TEST(ProcessEchoData, ScaleStripShowsTheLabels) {
    EchoRig rig;
    rig.process.OnSize(400, 300);
    PingSpec a(0, 0, 0, 20);
    rig.Feed(a.fields);
    int black = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < kScaleStripWidth; ++x) {
            black += rig.surfaces.StripPixelAt(x, y) == echo_colour::kBlack;
        }
    }
    EXPECT_GT(black, 100);
    // Nothing of the labels spills into the echogram.
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kBlack, 2, 350), 0);
}

TEST(ProcessEchoData, UnitsOfTheDataNameTheLabels) {
    EchoRig rig;
    rig.process.OnSize(400, 300);
    PingSpec a(0, 0, 0, 20);
    rig.Feed(a.fields);
    rig.data.SetWorkingUnits(1);
    // Changing the working units does not relabel on its own, so Relabel is called here.
    rig.process.Relabel();
    EXPECT_EQ(std::string(rig.process.Labels()[10]), " 20.0ft");
}

// ---------------------------------------------------------------- overlays

struct OverlayPing : PingSpec {
    // A window of 0 to 60 on 600 rows gives 10 pixels per unit, as in the overlay tests. Heave 100
    // and depths 20 and 30 give the same rows as there.
    OverlayPing() : PingSpec(0, 0, 0, 60) {
        fields.header.heave = 100;
        fields.hf.depth = 20.0f;
        fields.lf.depth = 30.0f;
    }
};

void AllOverlaysOn(DisplaySettings& s) {
    s.heaveOverlay = true;
    s.correctedOverlay = true;
    s.uncorrectedOverlay = true;
}

TEST(ProcessEchoData, OverlaysAtTheirRowsNormalAndStacked) {
    struct Expect {
        int y;
        OverlayKind kind;
    };
    const std::vector<Expect> normal = {{50, OverlayKind::Heave},
                                        {190, OverlayKind::CorrectedHf},
                                        {200, OverlayKind::UncorrectedHf},
                                        {290, OverlayKind::CorrectedLf},
                                        {300, OverlayKind::UncorrectedLf}};
    const std::vector<Expect> stacked = {{25, OverlayKind::Heave},          {325, OverlayKind::Heave},
                                         {95, OverlayKind::CorrectedHf},    {100, OverlayKind::UncorrectedHf},
                                         {445, OverlayKind::CorrectedLf},   {450, OverlayKind::UncorrectedLf}};
    for (bool isStacked : {false, true}) {
        EchoRig rig;
        AllOverlaysOn(rig.settings);
        rig.settings.mode = isStacked ? display_mode::kStacked : display_mode::kOverlayed;
        rig.process.OnSize(150, 600);
        OverlayPing ping;
        rig.Feed(ping.fields);
        for (const Expect& e : isStacked ? stacked : normal) {
            // Marks are drawn into the ping's column, column 0, in their colour-off colours.
            EXPECT_EQ(rig.surfaces.PixelAt(0, e.y), OverlayColour(e.kind, false, false)) << isStacked << " " << e.y;
        }
    }
}

TEST(ProcessEchoData, NoOverlaysInPingerModeOrForAWindowWithoutSpan) {
    struct Case {
        const char* name;
        std::uint8_t pinger;
        std::uint16_t start;
        std::uint16_t end;
    };
    const Case cases[] = {{"pinger mode", 1, 0, 60}, {"end equals start", 0, 20, 20}};
    for (const Case& c : cases) {
        EchoRig rig;
        AllOverlaysOn(rig.settings);
        rig.process.OnSize(150, 600);
        OverlayPing ping;
        ping.fields.header.pingerMode = c.pinger;
        ping.fields.header.windowStart = c.start;
        ping.fields.header.windowEnd = c.end;
        rig.Feed(ping.fields);
        const std::set<int> grid = GridRows(ComputeGridPositions(600));
        // Column 0 is white apart from its 11 grid rows, so no mark was drawn at all.
        EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kWhite, 0, 1, grid), 600 - 11) << c.name;
    }
}

TEST(ProcessEchoData, CorruptDepthsAndHeaveDrawNoMarks) {
    EchoRig rig;
    AllOverlaysOn(rig.settings);
    rig.process.OnSize(150, 600);
    OverlayPing ping;
    ping.fields.hf.depth = std::numeric_limits<float>::quiet_NaN();
    ping.fields.lf.depth = std::numeric_limits<float>::infinity();
    // Depth marks are off here because of NaN and infinity, and the heave mark because its row
    // lies outside the picture.
    ping.fields.header.heave = -32768;  // the heave mark would lie far below the picture
    rig.Feed(ping.fields);
    const std::set<int> grid = GridRows(ComputeGridPositions(600));
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kWhite, 0, 1, grid), 600 - 11);
}

// ---------------------------------------------------------------- events

struct EventPing : PingSpec {
    // Each event ping carries event number 7 with HF depth 5 and LF depth 6, and these show up in
    // the annotation text.
    explicit EventPing(std::uint8_t source) : PingSpec(0, 0, 0, 20) {
        fields.event.source = source;
        fields.event.number = 7;
        fields.hf.depth = 5.0f;
        fields.lf.depth = 6.0f;
    }
};

TEST(ProcessEchoData, EventInTheFirstElevenColumnsDrawsItsLineButNoText) {
    EchoRig rig;
    rig.process.OnSize(200, 100);
    PingSpec quiet(0, 0, 0, 20);
    rig.FeedTimes(quiet.fields, 10);
    EventPing event(1);
    rig.Feed(event.fields);  // column 10
    // The red event line fills the whole height of its column. Its text needs 11 columns to the
    // left, which column 10 does not have, so nothing red lies left of it.
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kRed, 10, 11), 100);
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kRed, 0, 10), 0);
    // The annotation is made all the same, and the recorder gets it.
    EXPECT_EQ(std::string(rig.process.Annotation()), "M 00007  00:00:00.000   HF:    5.00m   LF:    6.00m");
    ASSERT_EQ(rig.handOver.annotations.size(), 1u);
    // The recorder gets the same annotation string that Annotation returns.
    EXPECT_EQ(rig.handOver.annotations[0], rig.process.Annotation());
}

TEST(ProcessEchoData, EventPastColumnTenWritesItsTextBesideTheLine) {
    EchoRig rig;
    rig.process.OnSize(200, 300);
    PingSpec quiet(0, 0, 0, 20);
    rig.FeedTimes(quiet.fields, 30);
    EventPing event(1);
    rig.Feed(event.fields);  // column 30
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kRed, 30, 31), 300);
    // The text is drawn in the 11 columns before the line, 19 to 29, and nowhere else.
    EXPECT_GT(CountColour(rig.surfaces, echo_colour::kRed, 19, 30), 50);
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kRed, 0, 19), 0);
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kRed, 31, 150), 0);
}

TEST(ProcessEchoData, EventTextAcrossTheScrollSeamStaysInItsColumns) {
    EchoRig rig;
    rig.settings.scroll = true;
    rig.process.OnSize(150, 300);
    PingSpec quiet(0, 0, 0, 20);
    // After 106 scrolls the ring's seam lies at column 94, inside the text.
    rig.FeedTimes(quiet.fields, 105);
    EventPing event(1);
    rig.Feed(event.fields);  // drawn at column 99
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kRed, 99, 100), 300);
    // The event column lies on the seam of the scrolled picture, yet its text still lands in
    // columns 88 to 98 of the echogram.
    EXPECT_GT(CountColour(rig.surfaces, echo_colour::kRed, 88, 99), 50);
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kRed, 0, 88), 0);
}

TEST(ProcessEchoData, SourcesTwoAndFiveShowTheRecordsText) {
    for (std::uint8_t source : {2, 5}) {
        EchoRig rig;
        rig.process.OnSize(200, 100);
        EventPing event(source);
        // For sources 2 and 5 the annotation is the record's own text, not the built summary.
        event.fields.event.text = "FIX 9";
        rig.Feed(event.fields);
        EXPECT_EQ(std::string(rig.process.Annotation()), "FIX 9");
    }
}

// ---------------------------------------------------------------- scope

struct ScopePing : PingSpec {
    // HF sample 128 and LF sample 64 give a bar of known height in each channel. The thresholds
    // are a half and a quarter of 32768.
    ScopePing() : PingSpec(128, 64) {
        fields.hf.echoThreshold = 16384;
        fields.lf.echoThreshold = 8192;
    }
};

TEST(ProcessEchoData, ScopeHfDrawsBarsThresholdAndDottedGrid) {
    EchoRig rig;
    rig.settings.mode = display_mode::kScopeHf;
    // 1600 samples over 100 columns gives one sample in 16 per column.
    rig.process.OnSize(150, 256);  // 100 columns, every 16th sample; grid rows 0, 25, 51, ..., 255
    ScopePing ping;
    rig.Feed(ping.fields);
    EXPECT_EQ(rig.surfaces.PixelAt(1, 100), echo_colour::kWhite);
    EXPECT_EQ(rig.surfaces.PixelAt(1, 200), echo_colour::kBlack);
    // On 256 rows, HF sample 128 gives a black bar from row 128 down, white above it. The
    // threshold of 16384 draws red at row 128.
    EXPECT_EQ(rig.surfaces.PixelAt(1, 129), echo_colour::kBlack);
    EXPECT_EQ(rig.surfaces.PixelAt(5, 128), echo_colour::kRed);   // threshold 16384 of 32768
    EXPECT_EQ(rig.surfaces.PixelAt(0, 25), echo_colour::kBlue);   // dotted grid
    EXPECT_EQ(rig.surfaces.PixelAt(1, 25), echo_colour::kWhite);
    EXPECT_EQ(rig.surfaces.PixelAt(0, 153), echo_colour::kBlue);
    EXPECT_EQ(rig.surfaces.PixelAt(1, 153), echo_colour::kBlack);
    EXPECT_EQ(std::string(rig.process.Labels()[0]), "100");
    EXPECT_EQ(std::string(rig.process.Labels()[10]), "  0");
    // The scope relabels to percent and leaves the echogram's column counter at 0.
    EXPECT_EQ(rig.process.CurrentColumn(), 0);  // the scope leaves the echogram's columns alone
}

TEST(ProcessEchoData, ScopeOfAChannelThePingLacksShowsOnlyTheGrid) {
    EchoRig rig;
    rig.settings.mode = display_mode::kScopeLf;
    rig.process.OnSize(150, 256);
    ScopePing ping;
    ping.fields.channels = ChannelLayout::HfOnly;
    rig.Feed(ping.fields);
    // Without LF data the LF scope draws neither bar nor threshold, only the grid.
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kBlack, 0, 100), 0);
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kRed, 0, 100), 0);
    EXPECT_GT(CountColour(rig.surfaces, echo_colour::kBlue, 0, 100), 0);
}

TEST(ProcessEchoData, ScopeDualSplitsTheHeight) {
    EchoRig rig;
    rig.settings.mode = display_mode::kScopeDual;
    rig.process.OnSize(150, 256);
    ScopePing ping;
    rig.Feed(ping.fields);
    EXPECT_EQ(rig.surfaces.PixelAt(1, 60), echo_colour::kWhite);
    // Each channel gets 128 rows. HF 128 becomes 64 rows ending at 127, with its threshold at row
    // 64. LF 64 becomes 32 rows ending at 255, with its threshold 8192 of 32768 at 224.
    EXPECT_EQ(rig.surfaces.PixelAt(1, 100), echo_colour::kBlack);  // HF bar 64 to 127
    EXPECT_EQ(rig.surfaces.PixelAt(1, 127), echo_colour::kBlue);   // solid middle line
    EXPECT_EQ(rig.surfaces.PixelAt(1, 150), echo_colour::kWhite);
    EXPECT_EQ(rig.surfaces.PixelAt(1, 240), echo_colour::kBlack);  // LF bar 224 to 255
    EXPECT_EQ(rig.surfaces.PixelAt(1, 64), echo_colour::kRed);
    EXPECT_EQ(rig.surfaces.PixelAt(1, 224), echo_colour::kRed);
    EXPECT_EQ(rig.surfaces.StripPixelAt(45, 128), echo_colour::kSilver);
}

// ---------------------------------------------------------------- what pings leave alone

TEST(ProcessEchoData, NoneAndCarrierModesLeaveTheDisplayButFeedFilesAndRecorder) {
    // In these modes pings still feed the line files, the recorder, the dialog and the published
    // depths, while the picture and the column counter stay as they were.
    for (int mode : {display_mode::kNone, display_mode::kHfCarrier, display_mode::kLfCarrier}) {
        EchoRig rig;
        rig.settings.mode = mode;
        rig.handOver.lineRecording = true;
        rig.handOver.printing = true;
        rig.process.OnSize(150, 100);
        const QImage before = rig.surfaces.Render();
        EventPing event(1);
        rig.FeedTimes(event.fields, 5);
        EXPECT_EQ(rig.surfaces.Render(), before) << mode;
        EXPECT_EQ(rig.process.CurrentColumn(), 0);
        EXPECT_EQ(rig.handOver.binaryLengths.size(), 5u);
        EXPECT_EQ(rig.handOver.asciiRecords, 5);
        EXPECT_EQ(rig.handOver.recorderPings, 5);
        EXPECT_EQ(rig.handOver.dialogRefreshes, 5);
        EXPECT_EQ(rig.process.Published().hfDepth, 5.0f);
        EXPECT_EQ(rig.process.Published().lfDepth, 6.0f);
    }
}

TEST(ProcessEchoData, LineFilesByRecordingAndRemoteControl) {
    struct Case {
        const char* name;
        bool recording;
        RemoteControlSwitches remote;
        std::size_t binary;
        int ascii;
        int recent;
    };
    // Each case gives the number of binary records, ascii records and recent-depth calls expected
    // for one ping.
    const Case cases[] = {
        {"not recording", false, {}, 0, 0, 0},
        {"recording", true, {}, 1, 1, 0},
        {"remote, recent depths only", false, {true, true, true, true}, 0, 0, 1},
        {"remote, recording binary", true, {true, false, true, false}, 1, 0, 0},
        {"remote, recording ascii", true, {true, false, false, true}, 0, 1, 0},
        {"remote, recording neither", true, {true, true, false, false}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EchoRig rig;
        rig.handOver.lineRecording = c.recording;
        rig.handOver.remote = c.remote;
        rig.process.OnSize(150, 100);
        PingSpec a(0, 0);
        rig.Feed(a.fields);
        EXPECT_EQ(rig.handOver.binaryLengths.size(), c.binary) << c.name;
        EXPECT_EQ(rig.handOver.asciiRecords, c.ascii) << c.name;
        EXPECT_EQ(rig.handOver.recentDepths, c.recent) << c.name;
        if (c.binary == 1) {
            // A binary line record is as long as the ping length the data announced.
            EXPECT_EQ(rig.handOver.binaryLengths[0], rig.data.AnnouncedPingLength()) << c.name;
        }
    }
}

TEST(ProcessEchoData, CarrierBlocksAreLengthCheckedAndRecorded) {
    struct Case {
        bool supported;
        bool recording;
        std::uint16_t announcedDelta;
        std::uint32_t missed;
        std::size_t recorded;
    };
    // Announcing 2 bytes more than was built makes the length check fail. That counts as a miss
    // only when the channel is supported, and the block is recorded whenever line recording is on.
    const Case cases[] = {{true, false, 0, 0, 0}, {true, true, 2, 1, 1}, {false, true, 2, 0, 1}};
    const std::vector<std::int16_t> samples(100, 5);
    for (const Case& c : cases) {
        EchoRig rig;
        rig.handOver.lfSupported = c.supported;
        rig.handOver.hfSupported = c.supported;
        rig.handOver.lineRecording = c.recording;
        CarrierRecordFields fields;
        fields.samples = samples;
        const std::size_t lf = BuildCarrierRecord(fields, rig.data.LfCarrierBuffer());
        const std::size_t hf = BuildCarrierRecord(fields, rig.data.HfCarrierBuffer());
        rig.data.SetAnnouncedLfCarrierLength(static_cast<std::uint16_t>(lf + c.announcedDelta));
        rig.data.SetAnnouncedHfCarrierLength(static_cast<std::uint16_t>(hf + c.announcedDelta));
        rig.process.ProcessNewLfCarrierData();
        rig.process.ProcessNewHfCarrierData();
        EXPECT_EQ(rig.data.Mismatches().lfCarrierMissed, c.missed);
        EXPECT_EQ(rig.data.Mismatches().hfCarrierMissed, c.missed);
        EXPECT_EQ(rig.handOver.lfCarriers.size(), c.recorded);
        EXPECT_EQ(rig.handOver.hfCarriers.size(), c.recorded);
    }
}

// ---------------------------------------------------------------- surfaces

TEST(ProcessEchoData, BlankScreenClearsToTheBackgroundAndRestartsAtColumnZero) {
    for (bool reverse : {false, true}) {
        EchoRig rig;
        rig.settings.reverseVideo = reverse;
        rig.process.OnSize(150, 100);
        PingSpec a(100, 0);
        rig.FeedTimes(a.fields, 20);
        rig.process.BlankScreen();
        // The whole 100 × 100 echogram takes the background for the current video mode, and both
        // column counters go back to 0.
        EXPECT_EQ(CountColour(rig.surfaces, EchogramBackground(reverse), 0, 100), 100 * 100) << reverse;
        EXPECT_EQ(rig.process.CurrentColumn(), 0);
        EXPECT_EQ(rig.process.PreviousColumn(), 0);
    }
}

TEST(ProcessEchoData, AClientNarrowerThanTheStripDrawsNothingAndNeverFails) {
    for (int mode : {display_mode::kOverlayed, display_mode::kStacked, display_mode::kScopeHf,
                     display_mode::kScopeDual, display_mode::kPaletteTest}) {
        for (bool scroll : {false, true}) {
            EchoRig rig;
            rig.settings.mode = mode;
            rig.settings.scroll = scroll;
            rig.settings.embeddedGridText = true;
            AllOverlaysOn(rig.settings);
            // At width 40 the echogram has no columns. Feeding events, overlays and embedded text
            // in each mode must still render the 40 × 100 client.
            rig.process.OnSize(40, 100);
            EXPECT_EQ(rig.surfaces.EchogramWidth(), 0);
            EventPing event(1);
            rig.FeedTimes(event.fields, 60);
            EXPECT_EQ(rig.surfaces.Render().size(), QSize(40, 100));
        }
    }
}

TEST(ProcessEchoData, ResizeStartsAnEmptyEchogram) {
    EchoRig rig;
    rig.process.OnSize(150, 100);
    PingSpec a(100, 0);
    rig.FeedTimes(a.fields, 30);
    // A resize discards the old columns: the new 250 × 200 echogram is all white.
    rig.process.OnSize(300, 200);
    EXPECT_EQ(rig.surfaces.EchogramWidth(), 250);
    EXPECT_EQ(CountColour(rig.surfaces, echo_colour::kWhite, 0, 250), 250 * 200);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The column image is 8-bit indexed, one pixel wide and 1600 rows high. Each row is padded to 4
// bytes, and the 256-entry table runs from white at 0 to black at 255.
TEST(PingDib, OneIndexedColumnOf1600PaddedRowsWithItsPalette) {
    test::EchoRig rig;
    const QImage& column = rig.dib.Image();
    EXPECT_EQ(column.format(), QImage::Format_Indexed8);
    EXPECT_EQ(column.size(), QSize(1, 1600));
    EXPECT_EQ(column.bytesPerLine(), 4);  // rows padded to 4 bytes
    EXPECT_EQ(column.colorCount(), 256);
    EXPECT_EQ(column.color(0), echo_colour::kWhite);
    EXPECT_EQ(column.color(255), echo_colour::kBlack);

    // A one-channel LF ping fills from its only block.
    test::PingSpec ping(0, 0);
    ping.fields.channels = ChannelLayout::LfOnly;
    for (std::size_t i = 0; i < kEnvelopeSamples; ++i) {
        // Values i % 251 make neighbouring rows differ, so a misplaced block would show. Every
        // 97th row is checked.
        ping.lf[i] = static_cast<std::uint8_t>(i % 251);
    }
    rig.Load(ping.fields);
    rig.data.DecodePingRecord();
    rig.settings.mode = display_mode::kLfOnly;
    rig.dib.FillColumn();
    for (std::size_t i = 0; i < kEnvelopeSamples; i += 97) {
        EXPECT_EQ(rig.dib.Row(i), i % 251) << i;
    }
    rig.settings.mode = display_mode::kHfOnly;
    rig.dib.FillColumn();
    // In HF-only mode a ping without HF data leaves its rows at entry 0.
    EXPECT_EQ(rig.dib.Row(500), 0);

    rig.settings.colour = true;
    rig.dib.RecomputePalette();
    // RecomputePalette picks up the colour setting, so entry 255 becomes maroon as in the palette
    // tests.
    EXPECT_EQ(rig.dib.Image().color(255), MakeRgb(128, 0, 0));
}

}  // namespace
}  // namespace velmora
