#include "bathyra/echo/scope_mapping.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ScopeMapping, SampleOfEachColumn) {
    struct Case {
        int width;
        int x;
        int sample;
    };
    const Case cases[] = {
        {800, 0, 0},     {800, 1, 2},       {800, 799, 1598},  // every second sample
        {1000, 999, 999},                                       // 1600 / 1000 = 1
        {1600, 1599, 1599}, {1, 0, 0},      {3, 2, 1066},
        {3200, 0, 0},    {3200, 1, 0},      {3200, 2, 1},     {3200, 3199, 1599},  // two columns each
        {3300, 3199, 1599}, {3300, 3200, -1}, {3300, 3299, -1},  // columns past the last sample
        {1601, 1600, -1},
        {0, 0, -1},      {800, -1, -1},     {800, 800, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScopeSampleForColumn(c.x, c.width), c.sample) << c.width << " " << c.x;
    }
}

TEST(ScopeMapping, BarTopsAndThresholdRows) {
    EXPECT_EQ(ScopeBarTop(0, 400, 400), 400);    // no bar
    EXPECT_EQ(ScopeBarTop(128, 400, 400), 200);
    EXPECT_EQ(ScopeBarTop(255, 400, 400), 2);
    EXPECT_EQ(ScopeBarTop(128, 200, 200), 100);  // upper half of a dual display
    EXPECT_EQ(ScopeBarTop(128, 400, 200), 300);  // lower half
    EXPECT_EQ(ScopeThresholdRow(0, 400, 400), 400);
    EXPECT_EQ(ScopeThresholdRow(16384, 400, 400), 200);
    EXPECT_EQ(ScopeThresholdRow(32767, 400, 400), 1);
    EXPECT_EQ(ScopeThresholdRow(65535, 400, 400), -399);  // above the top: nothing is drawn there
    EXPECT_EQ(ScopeThresholdRow(16384, 400, 200), 300);
}

}  // namespace
}  // namespace velmora
