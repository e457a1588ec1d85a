// The window arithmetic of the ping buffer: placement after opening and the
// scroll plans at both ends of a line.
#include "replotra/core/ping_buffer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Twice the screen, rounded up to a multiple of 4: 801 gives 1602, rounded to 1604. Screens of 0
// and 1 both give the minimum of 4.
TEST(PingBuffer, WidthIsTwiceTheScreenRoundedUpToFour) {
    EXPECT_EQ(BufferWidthFor(1920), 3840);
    EXPECT_EQ(BufferWidthFor(801), 1604);
    EXPECT_EQ(BufferWidthFor(1), 4);
    EXPECT_EQ(BufferWidthFor(0), 4);
}

TEST(PingBuffer, Placement) {
    struct Case {
        const char* what;
        int width, total, client, first;
        BufferPlace expected;
    };
    // In the fifth case the window starts at ping 1024 and the buffer begins 100 pings (a quarter
    // of 400) earlier, at 924. In the sixth, both are pulled back so they end at ping 2000: the
    // window to 1900 and the origin to 1600.
    const Case cases[] = {
        {"a line narrower than the view shows from x = 0", 400, 150, 200, 100, {150, 0, 0}},
        {"a line exactly as wide as the view", 400, 200, 200, 50, {200, 0, 0}},
        {"the third file's first ping, line shorter than the buffer", 400, 300, 100, 150, {300, 0, 150}},
        {"pulled back so that the window ends at the last ping", 400, 300, 100, 250, {300, 0, 200}},
        {"a quarter of the buffer ahead of the window", 400, 2000, 100, 1024, {400, 924, 1024}},
        {"the buffer never runs past the last ping", 400, 2000, 100, 1950, {400, 1600, 1900}},
        {"at the start", 400, 2000, 100, 0, {400, 0, 0}},
    };
    for (const Case& c : cases) {
        const BufferPlace place = PlaceBuffer(c.width, c.total, c.client, c.first);
        EXPECT_EQ(place.count, c.expected.count) << c.what;
        EXPECT_EQ(place.origin, c.expected.origin) << c.what;
        EXPECT_EQ(place.windowStart, c.expected.windowStart) << c.what;
        // Every ping the view shows is in the buffer.
        EXPECT_GE(place.windowStart, place.origin) << c.what;
        // The window covers min(client, count) pings, because a line narrower than the view fills
        // only part of it.
        EXPECT_LE(place.windowStart + std::min(c.client, place.count), place.origin + place.count) << c.what;
    }
}

TEST(PingBuffer, ScrollsDoNothingWhenTheWholeLineFitsTheView) {
    const BufferPlace place = PlaceBuffer(400, 150, 200, 0);
    for (ScrollCommand command :
         {ScrollCommand::LineLeft, ScrollCommand::LineRight, ScrollCommand::PageLeft, ScrollCommand::PageRight}) {
        const ScrollPlan plan = PlanScroll(command, place, 150, 200);
        EXPECT_FALSE(plan.acts);
        EXPECT_EQ(plan.windowStart, 0);
    }
}

// In these cases a page step moves the window 25 pings and a line step 1. Both stay inside pings
// 924 to 1323, so the origin is unchanged.
TEST(PingBuffer, ScrollInsideTheBufferReadsNothing) {
    const BufferPlace place{400, 924, 1024};
    const ScrollPlan right = PlanScroll(ScrollCommand::PageRight, place, 2000, 100);
    EXPECT_TRUE(right.acts);
    EXPECT_EQ(right.windowStart, 1049);
    EXPECT_EQ(right.origin, 924);
    EXPECT_FALSE(right.Reloads());
    const ScrollPlan left = PlanScroll(ScrollCommand::LineLeft, place, 2000, 100);
    EXPECT_EQ(left.windowStart, 1023);
    EXPECT_FALSE(left.Reloads());
}

// Traced: the window 1224 plus 100 reaches 1324, which is origin 924 plus 400. The new origin of
// 1125 is 1225 - 100. Columns 201 to 399 move to 0 to 198, and 201 new pings from 1324 fill
// columns 199 to 399.
TEST(PingBuffer, ScrollRightPastTheBufferKeepsThePingsItHoldsAndReadsOnlyNewOnes) {
    // The window's right edge at the buffer's end: one more ping needs a reload.
    const BufferPlace place{400, 924, 1224};
    const ScrollPlan plan = PlanScroll(ScrollCommand::LineRight, place, 2000, 100);
    ASSERT_TRUE(plan.Reloads());
    EXPECT_EQ(plan.windowStart, 1225);
    EXPECT_EQ(plan.origin, 1125);
    EXPECT_EQ(plan.moveFrom, 201);
    EXPECT_EQ(plan.moveTo, 0);
    EXPECT_EQ(plan.moveCount, 199);
    EXPECT_EQ(plan.readColumn, 199);
    EXPECT_EQ(plan.readCount, 201);
    EXPECT_EQ(plan.readFirstPing, 1324);  // the ping after the old buffer's last
    EXPECT_EQ(plan.readFirstPing + plan.readCount, plan.origin + 400);
}

// Traced: 924 - 25 gives 899, and the origin 799 is 100 before it. The old 400 - 125 = 275 pings
// shift right by 125, and pings 799 to 923 are read into columns 0 to 124.
TEST(PingBuffer, ScrollLeftPastTheBufferMovesThePingsRightAndReadsTheGap) {
    const BufferPlace place{400, 924, 924};
    const ScrollPlan plan = PlanScroll(ScrollCommand::PageLeft, place, 2000, 100);
    ASSERT_TRUE(plan.Reloads());
    EXPECT_EQ(plan.windowStart, 899);
    EXPECT_EQ(plan.origin, 799);
    EXPECT_EQ(plan.moveFrom, 0);
    EXPECT_EQ(plan.moveTo, 125);
    EXPECT_EQ(plan.moveCount, 275);
    EXPECT_EQ(plan.readColumn, 0);
    EXPECT_EQ(plan.readCount, 125);
    EXPECT_EQ(plan.readFirstPing, 799);
}

TEST(PingBuffer, ScrollStopsAtBothEndsAndTheLastPingCanBeShown) {
    BufferPlace place = PlaceBuffer(400, 2000, 100, 0);
    ScrollPlan plan = PlanScroll(ScrollCommand::PageLeft, place, 2000, 100);
    EXPECT_EQ(plan.windowStart, 0);
    EXPECT_FALSE(plan.Reloads());
    place = PlaceBuffer(400, 2000, 100, 1900);
    plan = PlanScroll(ScrollCommand::LineRight, place, 2000, 100);
    EXPECT_EQ(plan.windowStart, 1900);  // pings 1900 to 1999: the last one is in view
    EXPECT_FALSE(plan.Reloads());
    // Page Right from near the end lands exactly at the end, the buffer holding it.
    place = PlaceBuffer(400, 2000, 100, 1000);
    // Each plan is fed back as the next place, as the view would apply it.
    for (int i = 0; i < 100; ++i) {
        plan = PlanScroll(ScrollCommand::PageRight, place, 2000, 100);
        place = {place.count, plan.origin, plan.windowStart};
    }
    EXPECT_EQ(place.windowStart, 1900);
    EXPECT_EQ(place.origin + place.count, 2000);
}

TEST(PingBuffer, ColumnUnderTheMouse) {
    const BufferPlace place{400, 924, 1024};
    // The column is windowStart - origin + x, so x 0 gives 100 and x 300 gives 400. That is past
    // the buffer, so the result is -1.
    EXPECT_EQ(ColumnAtViewX(place, 0), 100);
    EXPECT_EQ(ColumnAtViewX(place, 299), 399);
    EXPECT_EQ(ColumnAtViewX(place, 300), -1);
    EXPECT_EQ(ColumnAtViewX(place, -1), -1);  // a drag left of the view
    // Column 10 is not below count 10.
    EXPECT_EQ(ColumnAtViewX(BufferPlace{10, 0, 0}, 10), -1);  // past the last ping
}

}  // namespace
}  // namespace velmora
