// The replay echogram drawn from a ping buffer: stretch, grid, labels and
// events at pixel level, and the annotation texts.
#include "replotra/core/echo_display.h"

#include "common/echo_colours.h"
#include "common/record_builder.h"
#include "event_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace velmora {
namespace {

using test::MakeEvent;

// Columns of both the test store and the display planes.
constexpr int kColumns = 40;

// Ties a store and a plane set of kColumns columns to one display. The palette is built once for
// the plane set.
struct DisplayRig {
    CPingStore store;
    CPingImages images;
    CEchoDisplay display{store, images};
    std::array<std::uint8_t, kEnvelopeSamples> samples{};

    DisplayRig() {
        EXPECT_TRUE(store.Allocate(kColumns));
        EXPECT_TRUE(images.AllocateDisplay(kColumns));
        CPingImages::BuildPalette(images.Display(), false, 0, false);
    }
    // Both channels and both planes get the same constant sample, so a column's drawn colour
    // depends only on that value.
    void SetPing(int c, PingRecordFields f, std::uint8_t value) {
        samples.fill(value);
        f.hf.envelope = samples;
        f.lf.envelope = samples;
        const auto record = MakePingRecord(f);
        store.SetColumn(c, record, 0, VmbPingStatus::Ok);
        images.Display().FillColumn(c, samples.data(), samples.data());
    }
    // The place covers all kColumns columns from ping 0. Resizing the display to the frame makes
    // the image match the client size. The embedded grid is off.
    DisplayFrame Frame(int width, int height, int mode = replay_mode::kOverlayed) {
        DisplayFrame frame;
        frame.place = {kColumns, 0, 0};
        frame.clientWidth = width;
        frame.clientHeight = height;
        frame.settings.displayMode = mode;
        frame.settings.embeddedGrid = false;
        display.Resize(width, height);
        return frame;
    }
};

// A ping with a window of 0 to 50 and every other field left at its default.
PingRecordFields Ping(std::uint16_t number) {
    PingRecordFields f;
    f.header.recordNumber = number;
    f.header.windowStart = 0;
    f.header.windowEnd = 50;
    return f;
}

// Scans a single x from fromY to the bottom of the image.
bool ColumnHasColour(const QImage& image, int x, QRgb colour, int fromY = 0) {
    for (int y = fromY; y < image.height(); ++y) {
        if (image.pixel(x, y) == colour) return true;
    }
    return false;
}

// With 101 rows, the ten grid steps fall 10 rows apart: index 0 is row 0, index 5 is row 50, and
// index 10 is row 100. Stacked mode uses 6 labels. In overlayed mode, step 10 of window 10 to 60
// is 60.
TEST(EchoDisplay, GridRowsAndLabels) {
    const GridRows rows = ComputeGridRows(101);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[5], 50);
    EXPECT_EQ(rows[10], 100);
    EXPECT_EQ(GridLabelText(25, 0), "25m");
    EXPECT_EQ(GridLabelText(25, 1), "25ft");
    EXPECT_EQ(GridLabelText(25, 2), "25fm");
    EXPECT_EQ(GridLabelCount(replay_mode::kStacked), 6);
    EXPECT_EQ(GridLabelValue(10, 60, replay_mode::kOverlayed, 10), 60);
    // Stacked: the same numbers for both halves, in steps of a fifth.
    EXPECT_EQ(GridLabelValue(10, 60, replay_mode::kStacked, 5), 60);
    EXPECT_EQ(GridLabelValue(10, 63, replay_mode::kStacked, 1), 20);
}

// Column 7 is strong in overlay samples 0 to 799 and silent below. With a window start of 5, view
// x 2 shows column 7. Row 30 there is black and row 150 white, so strong draws black, silent draws
// white, and the top of the plane is drawn at the top of the image. x 3 shows the all-silent
// column 8.
TEST(EchoDisplay, ThePlaneIsStretchedWithRowZeroAtTheTopAndColumnsFromTheWindow) {
    DisplayRig rig;
    for (int c = 0; c < kColumns; ++c) rig.SetPing(c, Ping(static_cast<std::uint16_t>(c)), 0);
    // Column 7: samples 0 to 799 strong, the rest silent.
    for (std::size_t r = 0; r < 800; ++r) rig.images.Display().overlay[r * kColumns + 7] = 255;
    DisplayFrame frame = rig.Frame(20, 200);
    frame.place = {kColumns, 0, 5};  // view x = 2 shows column 7
    rig.display.Redraw(frame);
    const QImage& image = rig.display.Image();
    EXPECT_EQ(image.pixel(2, 30), echo_colour::kBlack);
    EXPECT_EQ(image.pixel(2, 150), echo_colour::kWhite);
    EXPECT_EQ(image.pixel(3, 30), echo_colour::kWhite);
    // Solid grid lines at the top and bottom, dotted inside.
    EXPECT_EQ(image.pixel(1, 0), echo_colour::kBlue);
    EXPECT_EQ(image.pixel(1, 199), echo_colour::kBlue);
    // Inner grid row 3 is blue at x 0 but not at x 1, so inner lines are dotted.
    EXPECT_EQ(image.pixel(0, ComputeGridRows(200)[3]), echo_colour::kBlue);
    EXPECT_NE(image.pixel(1, ComputeGridRows(200)[3]), echo_colour::kBlue);
}

// Column 3 has strong HF and silent LF, so its upper half draws black and its lower half white.
// The middle grid row 5 is solid blue even at x 1.
TEST(EchoDisplay, StackedModeShowsHfAboveLfWithASolidMiddleLine) {
    DisplayRig rig;
    for (int c = 0; c < kColumns; ++c) rig.SetPing(c, Ping(1), 0);
    std::array<std::uint8_t, kEnvelopeSamples> strong{};
    strong.fill(255);
    rig.images.Display().FillColumn(3, strong.data(), nullptr);  // HF only strong
    rig.display.Redraw(rig.Frame(20, 200, replay_mode::kStacked));
    const QImage& image = rig.display.Image();
    EXPECT_EQ(image.pixel(3, 40), echo_colour::kBlack);
    EXPECT_EQ(image.pixel(3, 140), echo_colour::kWhite);
    EXPECT_EQ(image.pixel(1, ComputeGridRows(200)[5]), echo_colour::kBlue);
}

// Column 5 carries an event with no text, and column 30 one with 20 characters of text. Both draw
// a red line. No red appears left of column 5, while red does appear in x 19 to 29, so the late
// event's text is drawn to the left of its line.
TEST(EchoDisplay, EventsDrawARedLineAndTextOnlyPastTheFirstElevenColumns) {
    DisplayRig rig;
    for (int c = 0; c < kColumns; ++c) rig.SetPing(c, Ping(static_cast<std::uint16_t>(c)), 0);
    PingRecordFields early = Ping(5);
    early.event = MakeEvent(1, 3, {});
    rig.SetPing(5, early, 0);
    PingRecordFields late = Ping(30);
    late.event = MakeEvent(5, 4, "WWWWWWWWWWWWWWWWWWWW");
    rig.SetPing(30, late, 0);
    rig.display.Redraw(rig.Frame(kColumns, 300));
    const QImage& image = rig.display.Image();
    EXPECT_EQ(image.pixel(5, 100), echo_colour::kRed);
    EXPECT_EQ(image.pixel(30, 100), echo_colour::kRed);
    bool earlyText = false;
    for (int x = 0; x < 5; ++x) earlyText = earlyText || ColumnHasColour(image, x, echo_colour::kRed);
    EXPECT_FALSE(earlyText);
    bool lateText = false;
    for (int x = 19; x < 30; ++x) lateText = lateText || ColumnHasColour(image, x, echo_colour::kRed);
    EXPECT_TRUE(lateText);
}

// Source 1 with number 42 gives "M 00042". Heave 150 shows as 1.50m, and selector 1 with an
// HF-only layout shows "LF: OFF". Source 5 shows its text alone. Source 4 with only the first and
// last items, and a NaN latitude, gives "T  N/A".
TEST(EchoDisplay, AnnotationTexts) {
    CPingStore store;
    ASSERT_TRUE(store.Allocate(2));
    PingRecordFields f = Ping(1);
    f.header.hour = 1;
    f.header.minute = 2;
    f.header.second = 3;
    f.header.milliseconds = 4;
    f.header.heave = 150;
    f.header.latitude = -33.5;
    f.header.longitude = 151.25;
    f.channels = ChannelLayout::HfOnly;
    f.hf.depth = 12.5f;
    f.event = MakeEvent(1, 42, {});
    auto record = MakePingRecord(f);
    store.SetColumn(0, record, 1, VmbPingStatus::Ok);
    const AnnotationItems all{true, true, true, true, true, true, true};
    EXPECT_EQ(ReplayAnnotation(store, 0, all).View(),
              "M 00042  01:02:03.004   HF:   12.50m   LF: OFF       1.50m  33 30.00000S  151 15.00000E");
    f.event = MakeEvent(5, 43, "FIX TEXT");
    record = MakePingRecord(f);
    store.SetColumn(1, record, 1, VmbPingStatus::Ok);
    EXPECT_EQ(ReplayAnnotation(store, 1, all).View(), "FIX TEXT");
    f.event = MakeEvent(4, 44, {});
    f.header.latitude = std::numeric_limits<double>::quiet_NaN();
    record = MakePingRecord(f);
    store.SetColumn(1, record, 1, VmbPingStatus::Ok);
    EXPECT_EQ(ReplayAnnotation(store, 1, AnnotationItems{true, false, false, false, false, false, true}).View(),
              "T  N/A");
}

}  // namespace
}  // namespace velmora
