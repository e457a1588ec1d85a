/*
 * Checks the grid row positions, which grid pixels are set for each line, toggle and stacking, and
 * the scale label texts for depth, pinger and scope displays, mostly through case tables checked
 * in loops.
 */
#include "bathyra/echo/grid.h"
#include "bathyra/echo/scale_labels.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// Row i is i × (height − 1) / 10, truncated. For 600 the span is 599, so row 1 is 59.9 → 59 and
// row 10 is 599. For 101 the span is 100, so every row is a multiple of 10.
TEST(Grid, PositionsSplitTheHeightMinusOneInTenths) {
    const GridPositions expected600 = {0, 59, 119, 179, 239, 299, 359, 419, 479, 539, 599};
    EXPECT_EQ(ComputeGridPositions(600), expected600);
    const GridPositions expected101 = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    EXPECT_EQ(ComputeGridPositions(101), expected101);
}

TEST(Grid, InnerLinesAreDottedOuterAndStackedMiddleAreSolid) {
    struct Case {
        std::size_t line;
        bool toggle;
        bool stacked;
        bool set;
    };
    const Case cases[] = {
        {0, false, false, true},  {10, false, false, true}, {1, false, false, false}, {1, true, false, true},
        {9, true, false, true},   {5, false, false, false}, {5, false, true, true},   {4, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridPixelSet(c.line, c.toggle, c.stacked), c.set) << c.line << c.toggle << c.stacked;
    }
}

struct LabelCase {
    const char* name;
    int start;
    int end;
    int pinger;
    int units;
    std::size_t index;
    const char* text;
};

// Labels go from start at index 0 to end at index 10 in tenths: 10 to 15 at index 3 gives 10 + 3 ×
// 5 / 10 = 11.5. A nonzero pinger gives index × 100 ms for both pinger values shown.
const LabelCase kLabelCases[] = {
    {"metres top", 0, 20, 0, 0, 0, "  0.0m"},
    {"metres middle", 0, 20, 0, 0, 5, " 10.0m"},
    {"metres bottom", 0, 20, 0, 0, 10, " 20.0m"},
    {"metres tenths", 10, 15, 0, 0, 3, " 11.5m"},
    {"feet", 10, 110, 0, 1, 1, " 20.0ft"},
    {"fathoms", 0, 50, 0, 2, 10, " 50.0fm"},
    {"wide window", 0, 65535, 0, 1, 10, "65535.0ft"},
    {"pinger top", 40, 60, 1, 0, 0, "   0ms"},
    {"pinger middle ignores window and units", 40, 60, 3, 1, 3, " 300ms"},
    {"pinger bottom", 40, 60, 1, 2, 10, "1000ms"},
};

TEST(ScaleLabels, DepthAndPingerTexts) {
    for (const LabelCase& c : kLabelCases) {
        const ScaleLabels labels = MakeDepthLabels(c.start, c.end, c.pinger, c.units);
        EXPECT_EQ(std::string(labels[c.index]), c.text) << c.name;
    }
}

TEST(ScaleLabels, ScopeReadsPercentFromTopToBottom) {
    const ScaleLabels labels = MakeScopeLabels();
    EXPECT_EQ(std::string(labels[0]), "100");
    EXPECT_EQ(std::string(labels[1]), " 90");
    EXPECT_EQ(std::string(labels[5]), " 50");
    EXPECT_EQ(std::string(labels[10]), "  0");
}

}  // namespace
}  // namespace velmora
