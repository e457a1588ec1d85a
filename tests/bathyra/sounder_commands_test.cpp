/*
 * Checks how the sounder menu commands take their enabled and checked states from a menu context,
 * which parameter-block write each command stands for, and the depth-log names and codes. Each
 * state case starts from Running(), a found and running sounder with valid parameters, and With()
 * changes one field of a copy. Commands outside the sounder's set get no state at all.
 */
#include "bathyra/core/command_ids.h"
#include "bathyra/core/sounder_commands.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace command_id;

SounderMenuContext Running() {
    // Fields not set here keep their defaults, and units 0 counts as metres in force, as the first
    // case shows.
    SounderMenuContext c;
    c.sounderFound = true;
    c.running = true;
    c.parametersValid = true;
    return c;
}

struct StateCase {
    const char* name;
    int command;
    SounderMenuContext context;
    CommandState expected;
};

SounderMenuContext With(SounderMenuContext c, void (*change)(SounderMenuContext&)) {
    // The change works on the copy taken by value, so cases never share a context.
    change(c);
    return c;
}

class CommandStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(CommandStateTest, EnabledAndChecked) {
    const StateCase& c = GetParam();
    const auto state = SounderCommandState(c.command, c.context);
    ASSERT_TRUE(state.has_value()) << c.name;
    EXPECT_EQ(state->enabled, c.expected.enabled) << c.name;
    EXPECT_EQ(state->checked, c.expected.checked) << c.name;
}

// A stopped sounder or invalid parameters disable a command, while its check mark still follows
// the value in force. The depth-log selection holds the code, which is the command minus
// kDepthLogFirstFormat plus 2, so FirstFormat + 9 is code 11. Only bit 0 of the high capability
// word enables the BCD formats: 0x0001 enables them, and 0xFFFE, with every other bit set, does
// not. Check for sounder is enabled only while no sounder is found.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandStateTest,
    ::testing::Values(
        StateCase{"metres in force", kUnitsMetres, Running(), {true, true}},
        StateCase{"feet not in force", kUnitsFeet, Running(), {true, false}},
        StateCase{"fathoms in force", kUnitsFathoms, With(Running(), [](auto& c) { c.units = 2; }), {true, true}},
        StateCase{"not running", kUnitsMetres, With(Running(), [](auto& c) { c.running = false; }), {false, true}},
        StateCase{"old firmware", kTvgOff, With(Running(), [](auto& c) { c.parametersValid = false; }),
                  {false, true}},
        StateCase{"tvg 40logR", kTvg40LogR, With(Running(), [](auto& c) { c.tvg = 2; }), {true, true}},
        StateCase{"tvg bottom", kTvgBottomReferenced, With(Running(), [](auto& c) { c.tvg = 2; }), {true, false}},
        StateCase{"primary LF", kPrimaryLf, With(Running(), [](auto& c) { c.primaryChannel = 1; }), {true, true}},
        StateCase{"sync external", kSyncExternal, With(Running(), [](auto& c) { c.syncMode = 1; }), {true, true}},
        StateCase{"sync internal", kSyncInternal, With(Running(), [](auto& c) { c.syncMode = 1; }), {true, false}},
        StateCase{"fix mark", kFixMark, Running(), {true, false}},
        StateCase{"fix mark, not running", kFixMark, SounderMenuContext{}, {false, false}},
        StateCase{"depth log none selected", kDepthLogNone, Running(), {true, true}},
        StateCase{"depth log configure selected", kDepthLogConfigure,
                  With(Running(), [](auto& c) { c.depthLogSelection = 1; }), {true, true}},
        StateCase{"depth log NMEA LF", kDepthLogFirstFormat + 9,
                  With(Running(), [](auto& c) { c.depthLogSelection = 11; }), {true, true}},
        StateCase{"BCD without the capability", kDepthLogFirstFormat + 10, Running(), {false, false}},
        StateCase{"BCD LF with the capability", kDepthLogLastFormat,
                  With(Running(), [](auto& c) { c.capabilityFlagsHigh = 0x0001; c.depthLogSelection = 13; }),
                  {true, true}},
        StateCase{"BCD with other high bits only", kDepthLogLastFormat,
                  With(Running(), [](auto& c) { c.capabilityFlagsHigh = 0xFFFE; }), {false, false}},
        StateCase{"check for sounder, none found", kCheckForSounder, SounderMenuContext{}, {true, false}},
        StateCase{"check for sounder, found", kCheckForSounder, Running(), {false, false}}),
    [](const auto& p) {
        // Test names may hold only letters, digits and underscores, so spaces and commas in case
        // names become underscores.
        std::string name = p.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(CommandState, CommandsOfOtherPartsAreNotAnswered) {
    EXPECT_FALSE(SounderCommandState(kControls, Running()).has_value());
    // One past kDepthLogLastFormat already falls outside the set.
    EXPECT_FALSE(SounderCommandState(kDepthLogLastFormat + 1, Running()).has_value());
}

TEST(BlockCommand, WhatEachCommandWrites) {
    const auto feet = BlockCommandFor(kUnitsFeet);
    ASSERT_TRUE(feet);
    EXPECT_EQ(feet->block, ParameterBlock::A);
    EXPECT_EQ(feet->field.offset, parms_a::Units.offset);
    EXPECT_EQ(feet->value, 1u);
    // The units write is skipped when feet are already in force.
    EXPECT_TRUE(feet->skipWhenInForce);

    const auto fix = BlockCommandFor(kFixMark);
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->field.offset, parms_a::FixMarkRequest.offset);
    EXPECT_EQ(fix->value, 0u);
    // The fix-mark request is written as 0 each time and is never skipped.
    EXPECT_FALSE(fix->skipWhenInForce);

    const auto external = BlockCommandFor(kSyncExternal);
    ASSERT_TRUE(external);
    EXPECT_EQ(external->block, ParameterBlock::B);
    EXPECT_EQ(external->field.offset, parms_b::SyncModeFlag.offset);
    EXPECT_TRUE(external->skipWhenInForce);

    const auto isah = BlockCommandFor(kDepthLogFirstFormat);
    ASSERT_TRUE(isah);
    EXPECT_EQ(isah->field.offset, parms_b::DepthLogFlag.offset);
    EXPECT_EQ(isah->value, 2u);
    // A depth-log format writes its code into DepthLogFlag and also records the selection, and
    // kDepthLogFirstFormat is code 2.
    EXPECT_TRUE(isah->setsDepthLogSelection);
    EXPECT_FALSE(isah->skipWhenInForce);

    EXPECT_EQ(BlockCommandFor(kDepthLogNone)->value, 0u);
    EXPECT_EQ(BlockCommandFor(kDepthLogLastFormat)->value, 13u);
    // Configure goes through its dialog.
    EXPECT_FALSE(BlockCommandFor(kDepthLogConfigure));
}

TEST(DepthLog, NamesInMenuOrder) {
    EXPECT_EQ(DepthLogName(0), "None");
    EXPECT_EQ(DepthLogName(1), "Configure");
    EXPECT_EQ(DepthLogName(2), "ISAH: Velmora");
    EXPECT_EQ(DepthLogName(7), "Simrad EA200 (6 byte)");
    EXPECT_EQ(DepthLogName(13), "Serial to BCD (LF)");
    // Codes run from 0 to 13, so 14 gives an empty name.
    EXPECT_EQ(DepthLogName(14), "");
    // kDepthLogFirstFormat + 3 maps to code 5, and a command outside the depth-log set gives no
    // code.
    EXPECT_EQ(DepthLogCodeFor(kDepthLogFirstFormat + 3), 5u);
    EXPECT_FALSE(DepthLogCodeFor(kThreeMinuteCheck));
}

}  // namespace
}  // namespace velmora
