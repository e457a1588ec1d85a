/*
 * Checks FormatDepthText against fixed tables and a sweep of depths. The number of decimals
 * depends on the depth's size and on the units code: code 0 keeps two decimals below 100, and
 * every other code keeps one. Non-finite values, and results that would be too wide, give five
 * stars. Each finite result is expected to be at least five characters long, right-aligned and
 * within half a unit of the input.
 */
#include "common/depth_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace velmora {
namespace {

// One expected result: the depth, the units code as passed, and the exact text, leading spaces
// included.
struct DepthCase {
    float depth;
    int units;
    const char* text;
};

TEST(FormatDepthText, DecimalsFollowTheDepthAndTheUnits) {
    const DepthCase cases[] = {
        // Metres: two decimals below 100, one below 1000, none from 1000 up.
        {0.0f, 0, " 0.00"},
        {7.5f, 0, " 7.50"},
        {99.99f, 0, "99.99"},
        {100.0f, 0, "100.0"},
        {123.456f, 0, "123.5"},
        {999.9f, 0, "999.9"},
        {1000.0f, 0, " 1000"},
        {1234.6f, 0, " 1235"},
        {12000.0f, 0, "12000"},
        {-3.25f, 0, "-3.25"},
        // Feet and fathoms: one decimal below 1000, none from 1000 up.
        {0.0f, 1, "  0.0"},
        {99.99f, 1, "100.0"},
        {999.9f, 1, "999.9"},
        {1000.0f, 1, " 1000"},
        {39370.0f, 1, "39370"},
        {5.5f, 2, "  5.5"},
        {999.9f, 2, "999.9"},
        {1000.0f, 2, " 1000"},
        // Units outside 0 to 2 are formatted as feet and fathoms are.
        {50.0f, 7, " 50.0"},
        {50.0f, -1, " 50.0"},
    };
    for (const DepthCase& c : cases) {
        // Labels a failure with the depth and units, since otherwise the loop reports only the
        // same line for every row.
        SCOPED_TRACE(testing::Message() << c.depth << " in units " << c.units);
        EXPECT_EQ(FormatDepthText(c.depth, c.units).View(), std::string_view(c.text));
    }
}

TEST(FormatDepthText, NonFiniteAndOversizedDepthsGiveStars) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const DepthCase cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0, "*****"},
        {-std::numeric_limits<float>::quiet_NaN(), 1, "*****"},
        {kInf, 0, "*****"},
        {-kInf, 2, "*****"},
        {std::numeric_limits<float>::max(), 0, "*****"},
        {std::numeric_limits<float>::lowest(), 0, "*****"},  // below 100: would be "%5.2f" of -3.4e38
        {1e16f, 1, "*****"},                                 // 17 digits
        {-1e14f, 1, "*****"},                                // sign and 15 digits
        {1e14f, 0, "100000000376832"},                       // exactly 15 characters still fit
        {-1e12f, 0, "*****"},                                // "-999999995904.00" is 16
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " in units " << c.units);
        const DepthText text = FormatDepthText(c.depth, c.units);
        EXPECT_EQ(text.View(), std::string_view(c.text));
        // strlen must agree with the view's size, so the C string ends exactly where the text
        // does, for the star cases too.
        EXPECT_EQ(std::strlen(text.CStr()), text.View().size());
    }
}

TEST(FormatDepthText, EveryFiniteTextIsRightAlignedInAtLeastFive) {
    // Each depth is the last one times 1.37 plus 0.01 (0, 0.01, 0.0237, ...), so the sweep passes
    // through all three decimal ranges before 20000.
    for (float d = 0.0f; d < 20000.0f; d = d * 1.37f + 0.01f) {
        for (int units = 0; units < 3; ++units) {
            const std::string text(FormatDepthText(d, units).View());
            EXPECT_GE(text.size(), 5u) << text;
            EXPECT_LE(text.size(), kDepthTextMax) << text;
            // A trailing space would mean left alignment or padding after the digits.
            EXPECT_NE(text.back(), ' ') << text;
            // Half a unit covers the coarsest format, whole numbers from 1000 up, where rounding
            // moves the value by at most 0.5.
            EXPECT_NEAR(std::stod(text), d, 0.5) << text;
        }
    }
}

}  // namespace
}  // namespace velmora
