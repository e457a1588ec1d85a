// The pure clock and calendar computations: the PC's time of day, the clock
// difference round midnight, the day limits of Date Set and the pinger-mode
// range text.

#include "bathyra/core/clock_and_date.h"
#include "bathyra/core/range_measurement.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

LocalDateTime At(int h, int m, int s, int ms) {
    LocalDateTime t;
    t.hour = h;
    t.minute = m;
    t.second = s;
    t.millisecond = ms;
    return t;
}

TEST(ClockAndDate, TimeOfDayAndTheDifferenceTheShortWayRound) {
    EXPECT_EQ(TimeOfDayMs(At(0, 0, 0, 5)), 5u);
    EXPECT_EQ(TimeOfDayMs(At(23, 59, 59, 995)), 86'399'995u);
    struct Case {
        std::uint32_t a, b, difference;
    };
    for (const Case c : {Case{86'399'995, 2, 7}, Case{2, 86'399'995, 7}, Case{1000, 1009, 9},
                         Case{0, 43'200'000, 43'200'000}, Case{86'400'000 + 5, 5, 0}}) {
        EXPECT_EQ(ClockDifferenceMs(c.a, c.b), c.difference) << c.a << " " << c.b;
    }
}

TEST(ClockAndDate, TheDayIsLimitedByMonthAndYear) {
    struct Case {
        DateSetting in;
        int day, month, year;
    };
    const Case cases[] = {
        {{false, 30, 2, 2000}, 29, 2, 2000},  // (2000 - 1996) is a multiple of 4
        {{false, 30, 2, 2001}, 28, 2, 2001},
        {{false, 31, 4, 2005}, 30, 4, 2005},
        {{false, 31, 12, 2005}, 31, 12, 2005},
        {{false, 0, 0, 1990}, 1, 1, 1996},     // a month of 0 from the sounder is not an index
        {{false, 40, 13, 2200}, 31, 12, 2096},
    };
    for (const Case& c : cases) {
        const DateSetting d = LimitDate(c.in);
        EXPECT_EQ(d.day, c.day) << c.in.day << "/" << c.in.month << "/" << c.in.year;
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.year, c.year);
    }
}

TEST(ClockAndDate, RangeMeasurementText) {
    EXPECT_EQ(RangeMeasurementText(300, 1500, 600, 0), "   375 m");
    EXPECT_EQ(RangeMeasurementText(-300, 4921, 600, 1), "  1230 ft");
    EXPECT_EQ(RangeMeasurementText(0, 820, 600, 2), "     0 fm");
    EXPECT_EQ(RangeMeasurementText(10, 1500, 0, 0), std::nullopt);  // no client height: nothing to divide by
}

// The mouse in the view: only pinger mode starts a measurement; the text needs
// both points inside the view; a double click clears it.
TEST(RangeMeasurementTest, MouseStepsAndTheText) {
    RangeMeasurement m;
    EXPECT_FALSE(m.Press({10, 100}, false));  // outside pinger mode the button does nothing
    EXPECT_FALSE(m.Dragging());
    EXPECT_EQ(m.Text(800, 600, 1500, 0), std::nullopt);

    EXPECT_TRUE(m.Press({10, 100}, true));
    EXPECT_TRUE(m.Move({12, 250}));
    EXPECT_TRUE(m.Release({12, 400}));
    EXPECT_FALSE(m.Move({12, 500}));  // not dragging any more
    EXPECT_EQ(m.Text(800, 600, 1500, 0), "   375 m");
    EXPECT_EQ(m.Text(800, 300, 1500, 0), std::nullopt);  // the current point left the view
    m.Clear();
    EXPECT_EQ(m.Start().x, -1);
    EXPECT_EQ(m.Text(800, 600, 1500, 0), std::nullopt);
}

}  // namespace
}  // namespace velmora
