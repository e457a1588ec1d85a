// soundersim's serial-link options.

#include "simulator/simulator_options.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace velmora::sim {
namespace {

// Passes a brace list of arguments straight to ParseSimulatorOptions; failure is reported through
// the outcome, with its text left in error.
ParseOutcome Parse(std::vector<std::string_view> args, SimulatorOptions& o, std::string& error) {
    return ParseSimulatorOptions(args, o, error);
}

TEST(SerialLinkOptions, LinkPaceAndModule) {
    SimulatorOptions o;
    std::string error;
    ASSERT_EQ(Parse({"--serial-link=/tmp/com3", "--serial-pace", "--serial-module", "printer"}, o, error),
              ParseOutcome::Run)
        << error;
    // The path is taken after '=', and the module is given as a separate argument; "printer" shows
    // up as serialPrinter.
    EXPECT_EQ(o.serialLink, "/tmp/com3");
    EXPECT_TRUE(o.serialPace);
    EXPECT_TRUE(o.serialPrinter);

    // With no arguments, all three serial fields keep their defaults: an empty path and both flags
    // off.
    SimulatorOptions plain;
    ASSERT_EQ(Parse({}, plain, error), ParseOutcome::Run);
    EXPECT_TRUE(plain.serialLink.empty());
    EXPECT_FALSE(plain.serialPace);
    EXPECT_FALSE(plain.serialPrinter);
}

TEST(SerialLinkOptions, BadValues) {
    // Each case must fail with a message: an empty path after '=', the link option without '=', a
    // value given to the pace switch, and the module "mpm".
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--serial-link="}, {"--serial-link"}, {"--serial-pace=1"},
          {"--serial-module=mpm"}}) {
        SimulatorOptions o;
        std::string error;
        EXPECT_EQ(Parse(args, o, error), ParseOutcome::Error) << args[0];
        EXPECT_FALSE(error.empty());
    }
    // The usage text must show the link option in its --serial-link=PATH form.
    EXPECT_NE(SimulatorUsage().find("--serial-link=PATH"), std::string::npos);
}

}  // namespace
}  // namespace velmora::sim
