/*
 * Table-driven checks of the window arithmetic. WindowSizeOf maps a range code to a window size,
 * AutoPhaseSpan gives the first and last phase covering a depth range, and ComputeWindow places
 * the window top and bottom for a fixed or automatic phase. SCOPED_TRACE labels each case, so a
 * failing row names itself.
 */
#include "simulator/window.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora::sim {
namespace {

TEST(WindowTest, WindowSizesByRangeCode) {
    // Range codes 0 to 8 follow a 1-2-5 series from 10 to 5000; code 9 and above give an empty
    // result.
    const std::uint32_t expected[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
    for (std::uint32_t code = 0; code < 9; ++code) EXPECT_EQ(WindowSizeOf(code), expected[code]);
    EXPECT_FALSE(WindowSizeOf(9));
    EXPECT_FALSE(WindowSizeOf(255));
}

TEST(WindowTest, AutoPhaseSpan) {
    struct Case {
        double size, min, max, factor;
        std::uint32_t highest, first, last;
    };
    // In the first row, the step is size × factor = 20 × 0.5 = 10, so the last phase is (100 − 20)
    // / 10 + 1 = 9, capped at highest 7. In the second row, the first phase is 50 / 10 + 1 = 6.
    const Case cases[] = {
        {20, 0, 100, 0.5, 7, 1, 7},      // last phase 9 limited to 7
        {20, 50, 100, 0.5, 7, 6, 7},
        {20, 0, 100, 0.5, 254, 1, 9},
        {50, 0, 200, 0.8, 7, 1, 5},      // (200 - 50) / 40 + 1 = 4.75, rounded up
        {500, 0, 200, 0.5, 7, 1, 1},     // window larger than the deepest depth
        {20, 100, 50, 0.5, 7, 4, 4},     // last below first: first = last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.min << ".." << c.max << " f " << c.factor);
        const PhaseSpan span = AutoPhaseSpan(c.size, c.min, c.max, c.factor, c.highest);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.last, c.last);
    }
}

TEST(WindowTest, WindowForRangePhaseAndAutomaticPhase) {
    struct Case {
        const char* what;
        std::uint32_t range, phase;
        bool autoPhase;
        double min, max;
        std::uint16_t capability;
        std::optional<double> bottom;
        double top, end;
        std::uint32_t phaseUsed;
    };
    // The window top is (phase − 1) × step. Phase 3 of a 20 window gives 2 × 10 = 20 with half
    // steps, or 2 × 16 = 32 with 0x1000 (0.8 steps). Phase 100 with 0x2000 on a 50 window gives 99
    // × 25 = 2475.
    const Case cases[] = {
        {"phase 1", 1, 1, false, 0, 200, 0, {}, 0, 20, 1},
        {"phase 3, half steps", 1, 3, false, 0, 200, 0, {}, 20, 40, 3},
        {"phase 3, 0.8 steps", 1, 3, false, 0, 200, 0x1000, {}, 32, 52, 3},
        {"phase 7 of a 10 window", 0, 7, false, 0, 200, 0, {}, 30, 40, 7},
        {"phase 8 without 0x2000 is phase 7", 0, 8, false, 0, 200, 0, {}, 30, 40, 7},
        {"phase 100 with 0x2000", 2, 100, false, 0, 200, 0x2000, {}, 2475, 2525, 100},
        {"deepest phase stops above 12000", 8, 254, false, 0, 200, 0x3000, {}, 4000, 9000, 2},
        {"invalid range code is the smallest window", 12, 1, false, 0, 200, 0, {}, 0, 10, 1},
        {"fixed phase ignores the bottom", 1, 1, false, 0, 100, 0, 35.0, 0, 20, 1},
        {"auto: nearest window centre", 1, 1, true, 0, 100, 0, 35.0, 20, 40, 3},
        {"auto: phase kept while the bottom is well inside", 1, 4, true, 0, 100, 0, 35.0, 30, 50, 4},
        {"auto: not above MinDepth", 1, 1, true, 50, 100, 0, 10.0, 50, 70, 6},
        {"auto: window larger than MaxDepth", 5, 3, true, 0, 200, 0, 150.0, 0, 500, 1},
        {"auto: no bottom keeps the phase", 1, 5, true, 0, 100, 0, {}, 40, 60, 5},
        {"auto: no bottom, phase limited to the span", 1, 2, true, 50, 100, 0, {}, 50, 70, 6},
        {"auto with 0.8 steps", 2, 1, true, 0, 200, 0x1000, 130.0, 120, 170, 4},
        {"auto up to phase 254", 0, 1, true, 0, 2000, 0x2000, 1234.0, 1230, 1240, 247},
        {"auto up to phase 7", 0, 1, true, 0, 2000, 0, 1234.0, 30, 40, 7},
    };
    // An empty `bottom` stands for no detected bottom; per the cases, automatic phase then keeps
    // the given phase, limited to the span.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings s;
        s.rangeCode = c.range;
        s.phase = c.phase;
        s.autoPhase = c.autoPhase;
        s.minDepth = c.min;
        s.maxDepth = c.max;
        s.capabilityLow = c.capability;
        const Window w = ComputeWindow(s, c.bottom);
        EXPECT_DOUBLE_EQ(w.top, c.top);
        EXPECT_DOUBLE_EQ(w.bottom, c.end);
        EXPECT_EQ(w.phase, c.phaseUsed);
    }
}

}  // namespace
}  // namespace velmora::sim
