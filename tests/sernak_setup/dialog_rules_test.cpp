// The dialogs' computations: depth stepping and rounding, the working window,
// the day limit.

#include "sernak/core/dialog_rules.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The step depends on the band of the current depth: 5 below 50, 10 from 50, 20 from 100, 100 from
// 500, 500 just below 5000 and 1000 above it. Stepping down from a boundary uses the lower band's
// step, so 50 goes down to 45 and 5000 to 4500. Steps up stop at 12000, as seen from 11500 and
// 12000.
TEST(DialogRules, DepthBarsStepByTheirBand) {
    struct Case {
        int from, up, down;
    };
    const Case cases[] = {
        {48, 53, 43}, {50, 60, 45}, {95, 105, 85}, {100, 120, 90}, {480, 530, 430}, {500, 600, 450},
        {4999, 5499, 4499}, {5000, 6000, 4500}, {5001, 6001, 4001}, {11500, 12000, 10500}, {12000, 12000, 11000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DepthStepUp(c.from, 0), c.up) << c.from;
        EXPECT_EQ(DepthStepDown(c.from, 0), c.down) << c.from;
    }
    // Stepping down stops at 0. With kMaxDepthBarMin, 22 gives 20 rather than 17, so that argument
    // raises the floor.
    EXPECT_EQ(DepthStepDown(3, 0), 0);
    EXPECT_EQ(DepthStepDown(22, kMaxDepthBarMin), 20);
}

// A drag rounds down to a multiple of its band's step. For example, 199 becomes 180 on a step of
// 20, 1999 becomes 1800 on 200 and 5999 becomes 5000 on 1000. Values above 12000 clamp to 12000,
// and kMaxDepthBarMin lifts 7 up to 20.
TEST(DialogRules, DraggedDepthsRoundDownToTheirBand) {
    struct Case {
        int dragged, rounded;
    };
    const Case cases[] = {{0, 0}, {49, 45}, {50, 50}, {99, 90}, {199, 180}, {499, 450}, {999, 900},
                         {1999, 1800}, {4999, 4500}, {5999, 5000}, {12000, 12000}, {13000, 12000}};
    for (const Case& c : cases) EXPECT_EQ(RoundDepthToBand(c.dragged, 0), c.rounded) << c.dragged;
    EXPECT_EQ(RoundDepthToBand(7, kMaxDepthBarMin), 20);
}

// The sixth argument picks the unit suffix: 0 for m, 1 for ft and 2 for fm. The last argument's
// bits change the result: 0x2000 turns the error2 case into a window, and 0x1000 moves 100 to 200
// up to 160 to 260.
TEST(DialogRules, WorkingWindow) {
    EXPECT_EQ(WorkingWindowText(3, false, 3, 0, 0, 0, 0), "100 - 200 m");
    EXPECT_EQ(WorkingWindowText(2, true, 1, 0, 120, 0, 0), "0 - 125 m");
    EXPECT_EQ(WorkingWindowText(2, true, 1, 0, 120, 1, 0), "0 - 125 ft");
    EXPECT_EQ(WorkingWindowText(3, true, 1, 0, 50, 2, 0), "0 - 100 fm");  // maximum below the range
    EXPECT_EQ(WorkingWindowText(3, false, 8, 0, 0, 0, 0), "error2");
    EXPECT_EQ(WorkingWindowText(3, false, 8, 0, 0, 0, 0x2000), "350 - 450 m");
    EXPECT_EQ(WorkingWindowText(3, false, 3, 0, 0, 0, 0x1000), "160 - 260 m");
    EXPECT_EQ(WorkingWindowText(9, false, 1, 0, 0, 0, 0), "error1");
    EXPECT_EQ(WorkingWindowText(8, false, 7, 0, 0, 0, 0), "invalid");  // 15000 - 20000
}

// Days are clamped to their month's length, following the leap year rule: 2000 and 1996 allow 29
// February, while 1999 allows only 28. A day of 0 is raised to 1.
TEST(DialogRules, DaysStayWithinTheirMonth) {
    EXPECT_EQ(LimitDay(31, 4, 2000), 30);
    EXPECT_EQ(LimitDay(29, 2, 1999), 28);
    EXPECT_EQ(LimitDay(29, 2, 2000), 29);
    EXPECT_EQ(LimitDay(31, 2, 1996), 29);
    EXPECT_EQ(LimitDay(31, 12, 1999), 31);
    EXPECT_EQ(LimitDay(0, 1, 1999), 1);
}

TEST(DialogRules, ValueTexts) {
    EXPECT_EQ(RangeText(0), "  10");
    EXPECT_EQ(RangeText(8), "5000");
    EXPECT_EQ(RangeText(-1), "????");
    EXPECT_EQ(DepthBarText(120, 0), "  120 m ");
    EXPECT_EQ(DepthBarText(120, 1), "  120 ft");
    EXPECT_EQ(GateWidthText(10, 2), " 10 fm");
    EXPECT_EQ(DraftText(150, 0), " 1.50m");
    EXPECT_EQ(DraftText(32808, 1), "328.08ft");
    EXPECT_EQ(SoundSpeedText(1500, 0), "1500m/s");
    EXPECT_EQ(SoundSpeedText(820, 2), "820fm/s");
    EXPECT_EQ(TxBlankText(25, 0), " 2.5 m ");
    EXPECT_EQ(TxBlankText(9843, 1), "984.3 ft");
    EXPECT_EQ(PaperSpeedText(1), "1 line/ping");
    EXPECT_EQ(PaperSpeedText(7), " 296mm/min ");
    EXPECT_EQ(PaperSpeedText(8), "invalid");
    EXPECT_EQ(ContrastModeText(3), "   manual    ");
    EXPECT_EQ(ContrastModeText(4), "   invalid   ");
}

}  // namespace
}  // namespace velmora
