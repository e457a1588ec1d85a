/*
 * Checks ParseSimulatorOptions, which turns command-line arguments into a SimulatorOptions and
 * returns Run, Help, Version or Error. Each test parses into an options object and then inspects
 * the fields the arguments should have set. Across every case, the error string is expected to be
 * filled exactly when the outcome is Error and left empty otherwise.
 */
#include "simulator/simulator_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::sim {
namespace {

// Takes the arguments by value so each test can pass a brace list of string literals straight in.
ParseOutcome Parse(std::vector<std::string_view> args, SimulatorOptions& o, std::string& error) {
    return ParseSimulatorOptions(args, o, error);
}

TEST(SimulatorOptionsTest, DefaultsWithoutArguments) {
    SimulatorOptions o;
    std::string error;
    // With no arguments there is one adapter, the sounder sits at target 4, the model is HfAndLf
    // and pacing is not fast.
    ASSERT_EQ(Parse({}, o, error), ParseOutcome::Run);
    EXPECT_EQ(o.bus.adapters, 1);
    ASSERT_TRUE(o.bus.sounderAt);
    EXPECT_EQ(o.bus.sounderAt->target, 4);
    EXPECT_EQ(o.sounder.traits.model, SounderModel::HfAndLf);
    EXPECT_FALSE(o.sounder.fast);
}

TEST(SimulatorOptionsTest, EveryOption) {
    SimulatorOptions o;
    std::string error;
    // Mixes the --name=value and --name value forms. A --device value splits on colons into
    // numbers, a vendor and an optional product, and the product may hold spaces, so the second
    // device has no product text.
    ASSERT_EQ(Parse({"--socket=/tmp/s.sock", "--adapters", "3", "--sounder=2:6", "--device=0:1:0:Diskco:Big disk",
                     "--device", "1:2:3:VelmoraX", "--model=lf", "--firmware=3.90", "--serial-number=AB12",
                     "--capability-low=0x3074", "--capability-high=0008", "--carrier=off", "--ping-rate=12.5",
                     "--seed=99", "--fast", "--start-time=23:59:58", "--start-date=2001-02-28", "--id-invalid=4",
                     "--announce-delta=-7", "--overlong=3", "--slow=250", "--drop-after=9", "--control=/tmp/c",
                     "--log-commands", "--log-file=/tmp/log"},
                    o, error),
              ParseOutcome::Run)
        << error;
    EXPECT_EQ(o.socketPath, "/tmp/s.sock");
    EXPECT_EQ(o.bus.adapters, 3);
    // The sounder's position is written adapter:target, so 2:6 gives adapter 2 and target 6.
    EXPECT_EQ(o.bus.sounderAt->adapter, 2);
    EXPECT_EQ(o.bus.sounderAt->target, 6);
    ASSERT_EQ(o.bus.others.size(), 2u);
    EXPECT_EQ(o.bus.others[0].vendor, "Diskco");
    EXPECT_EQ(o.bus.others[0].product, "Big disk");
    // The third colon-separated number of a --device value becomes its type.
    EXPECT_EQ(o.bus.others[1].type, 3);
    EXPECT_EQ(o.sounder.traits.model, SounderModel::LfOnly);
    EXPECT_EQ(o.sounder.firmwareVersion, "3.90");
    EXPECT_EQ(o.sounder.identity.serialNumber, "AB12");
    // An explicit capability word is kept as given, even with --carrier=off.
    EXPECT_EQ(o.sounder.traits.capabilityLow, 0x3074);
    EXPECT_EQ(o.sounder.traits.capabilityHigh, 0x0008);
    EXPECT_FALSE(o.sounder.identity.carrierData);
    EXPECT_DOUBLE_EQ(*o.sounder.pingRateHz, 12.5);
    EXPECT_EQ(o.sounder.seed, 99u);
    EXPECT_TRUE(o.sounder.fast);
    // 23:59:58 is 23 * 3,600,000 + 59 * 60,000 + 58,000 = 86,398,000 ms after midnight.
    EXPECT_EQ(o.sounder.startTimeOfDayMs, 86'398'000u);
    EXPECT_EQ(o.sounder.startDate, (CalendarDate{2001, 2, 28}));
    EXPECT_EQ(o.sounder.faults.idInvalidReads, 4u);
    EXPECT_EQ(o.sounder.faults.announceDelta, -7);
    EXPECT_EQ(o.sounder.faults.overlongBytes, 3u);
    EXPECT_EQ(o.sounder.faults.commandDelayMs, 250u);
    EXPECT_EQ(o.sounder.faults.dropAfterRequests, 9u);
    EXPECT_EQ(o.controlPath, "/tmp/c");
    EXPECT_TRUE(o.logCommands);
    EXPECT_EQ(o.logFile, "/tmp/log");
}

TEST(SimulatorOptionsTest, CarrierOffClearsTheCapabilityBitUnlessAWordIsGiven) {
    SimulatorOptions o;
    std::string error;
    ASSERT_EQ(Parse({"--carrier=off"}, o, error), ParseOutcome::Run);
    EXPECT_EQ(o.sounder.traits.capabilityLow & 0x4000, 0);
    // The second parse reuses o from the first, and --no-sounder leaves the bus with no sounder
    // position at all.
    EXPECT_EQ(Parse({"--no-sounder"}, o, error), ParseOutcome::Run);
    EXPECT_FALSE(o.bus.sounderAt);
}

TEST(SimulatorOptionsTest, HelpVersionAndErrors) {
    struct Case {
        std::vector<std::string_view> args;
        ParseOutcome outcome;
    };
    // Each argument list fails for a single reason: an unknown option, a bare word, a missing
    // value, a value out of range or badly formed (17 adapters, a sounder position with no colon,
    // a three-part firmware, a capability word above 16 bits, February 29 in a year that is not a
    // leap year), a value on the flag --fast, or two options that cannot be combined.
    const Case cases[] = {
        {{"--help"}, ParseOutcome::Help},
        {{"-h"}, ParseOutcome::Help},
        {{"--version"}, ParseOutcome::Version},
        {{"--bogus"}, ParseOutcome::Error},
        {{"plain"}, ParseOutcome::Error},
        {{"--adapters"}, ParseOutcome::Error},
        {{"--adapters=17"}, ParseOutcome::Error},
        {{"--sounder=0:8"}, ParseOutcome::Error},
        {{"--sounder=04"}, ParseOutcome::Error},
        {{"--device=0:1"}, ParseOutcome::Error},
        {{"--model=dual"}, ParseOutcome::Error},
        {{"--firmware=4.2.0"}, ParseOutcome::Error},
        {{"--firmware=12345"}, ParseOutcome::Error},
        {{"--capability-low=1FFFF"}, ParseOutcome::Error},
        {{"--carrier=yes"}, ParseOutcome::Error},
        {{"--ping-rate=0"}, ParseOutcome::Error},
        {{"--seed=-1"}, ParseOutcome::Error},
        {{"--fast=1"}, ParseOutcome::Error},
        {{"--start-time=24:00:00"}, ParseOutcome::Error},
        {{"--start-time=12:00"}, ParseOutcome::Error},
        {{"--start-date=2001-02-29"}, ParseOutcome::Error},
        {{"--start-date=1995-01-01"}, ParseOutcome::Error},
        {{"--overlong=70000"}, ParseOutcome::Error},
        {{"--control=/tmp/c", "--control-stdin"}, ParseOutcome::Error},
    };
    for (const Case& c : cases) {
        SimulatorOptions o;
        std::string error;
        // The first argument is streamed on failure so the failing case can be identified.
        EXPECT_EQ(Parse(c.args, o, error), c.outcome) << c.args[0];
        EXPECT_EQ(error.empty(), c.outcome != ParseOutcome::Error) << c.args[0];
    }
}

}  // namespace
}  // namespace velmora::sim
