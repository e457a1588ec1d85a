// The COM3 interpreter across a power cycle: a download broken off (a pulled
// cable) leaves the main module in its boot monitor; switching the sounder
// off and on runs the programmed firmware again.

#include "simulator/com3_interpreter.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::sim {
namespace {

std::string Feed(Com3Interpreter& com3, std::string_view bytes) {
    std::string out;
    for (const char c : bytes) com3.Feed(static_cast<std::uint8_t>(c), out);
    return out;
}

TEST(Com3Interpreter, PowerCycleEndsABrokenDownload) {
    ManualSimClock clock;
    SimulatedSounder sounder(SounderConfig{}, clock);
    Com3Interpreter com3(sounder, ProcessorModule::Main);
    Feed(com3, "/GR\r\n/DT\r\n;VERSION 4.30\r\nS1130000\r\n");
    ASSERT_TRUE(com3.InBootMonitor());
    EXPECT_EQ(Feed(com3, "\x1b"), "\r\n*");

    sounder.PowerCycle();
    EXPECT_EQ(Feed(com3, "\x1b"), "\r\n>");
    EXPECT_FALSE(com3.InBootMonitor());
    EXPECT_EQ(Feed(com3, "$pvmr00,01\r\n"), "$PVMR01,0\r\n");
    EXPECT_EQ(sounder.RunningVersion(), "4.20");
}

}  // namespace
}  // namespace velmora::sim
