/*
 * Checks ParseToolOptions through the Parse helper. Options may come before, between or after the
 * command and operand, in "--name value" or "--name=value" form. A "--" turns later words into
 * operands. --help and --version are still set when an error is also present. Each usage error is
 * matched against its exact message text.
 */
#include "tools/vmbtool/tool_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::vmbtool {
namespace {

ParsedOptions Parse(std::vector<std::string> args) { return ParseToolOptions(args); }

TEST(VmbtoolOptions, OptionsMayComeAnywhereInEitherForm) {
    // Both argument lists carry the same command, operand and option values in a different order
    // and form, so each must parse to from 5, count 3 and json set.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"dump", "--from", "5", "line.vmb", "--count=3", "--json"},
             {"--json", "dump", "--count", "3", "line.vmb", "--from=5"},
         }) {
        const ParsedOptions parsed = Parse(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options.command, Command::Dump);
        EXPECT_EQ(parsed.options.operands, std::vector<std::string>{"line.vmb"});
        EXPECT_EQ(parsed.options.from, 5);
        EXPECT_EQ(parsed.options.count, 3);
        EXPECT_TRUE(parsed.options.json);
    }
}

TEST(VmbtoolOptions, DoubleDashEndsOptions) {
    const ParsedOptions parsed = Parse({"export-records", "--", "-odd.vmb", "--out"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.operands, (std::vector<std::string>{"-odd.vmb", "--out"}));
}

// An unknown option before --help still leaves the result ok(), so asking for help suppresses the
// error from the bogus option.
TEST(VmbtoolOptions, HelpAndVersionWinOverErrors) {
    EXPECT_TRUE(Parse({"--bogus", "--help"}).options.help);
    EXPECT_TRUE(Parse({"--bogus", "--help"}).ok());
    EXPECT_TRUE(Parse({"info", "--version"}).options.version);
}

TEST(VmbtoolOptions, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The numeric cases reject a negative value, an empty inline value and 99999999999, which
    // exceeds a 32-bit int. The last case shows that a dump-only option on another command is
    // refused.
    const Case cases[] = {
        {{}, "no command given"},
        {{"list", "a.vmb"}, "unknown command 'list'"},
        {{"verify"}, "missing operand"},
        {{"export-records", "a.vmb"}, "missing operand"},
        {{"verify", "a.vmb", "b.vmb"}, "extra operand 'b.vmb'"},
        {{"dump", "a.vmb", "--count"}, "option '--count' requires an argument"},
        {{"dump", "a.vmb", "--from=-1"}, "invalid number '-1' for --from"},
        {{"dump", "a.vmb", "--from="}, "invalid number '' for --from"},
        {{"dump", "a.vmb", "--count", "99999999999"}, "invalid number '99999999999' for --count"},
        {{"dump", "a.vmb", "-x"}, "unrecognized option '-x'"},
        {{"verify", "a.vmb", "--from", "2"}, "--from, --count and --json apply to dump only"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = Parse(c.args);
        EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.args);
    }
}

}  // namespace
}  // namespace velmora::vmbtool
