// velmora-datalink's command line.
#include "datalink_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::datalink {
namespace {

// Wraps the parser so that a test can pass a braced list of literals.
ParsedDatalinkOptions Parse(std::vector<std::string_view> args) { return ParseDatalinkOptions(args); }

TEST(DatalinkOptions, ItemsAndOptions) {
    const ParsedDatalinkOptions p =
        Parse({"--socket", "/run/x/VMR740EXE", "--topic=Other", "--count", "3", "--interval-ms=0", "--raw", "Heave"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.item, "Heave");
    EXPECT_EQ(p.options.socket, "/run/x/VMR740EXE");
    EXPECT_EQ(p.options.topic, "Other");
    EXPECT_EQ(p.options.service, "VMR740EXE");
    EXPECT_EQ(p.options.count, 3);
    EXPECT_EQ(p.options.intervalMs, 0);
    EXPECT_TRUE(p.options.raw);
    // "--" ends the options, so an item that starts with dashes is still taken as the item.
    EXPECT_EQ(Parse({"--", "--odd-item"}).options.item, "--odd-item");

    struct Bad {
        std::vector<std::string_view> args;
        const char* error;
    };
    const Bad bad[] = {
        {{}, "no item named"},
        {{"Depths", "Heave"}, "only one item"},
        {{"--count", "0", "Depths"}, "invalid value '0' for --count"},
        {{"--timeout-ms", "x", "Depths"}, "invalid value 'x' for --timeout-ms"},
        {{"--socket"}, "requires an argument"},
        {{"--topic=", "Depths"}, "invalid value for --topic"},
        {{"--raw=1", "Depths"}, "takes no argument"},
        {{"--bogus", "Depths"}, "unrecognized option '--bogus'"},
    };
    // Errors are matched as substrings, so each entry gives only part of the message.
    for (const Bad& b : bad) {
        const ParsedDatalinkOptions r = Parse(b.args);
        EXPECT_NE(r.error.find(b.error), std::string::npos) << r.error;
    }
    // --help is set even when an unrecognised option comes before it.
    EXPECT_TRUE(Parse({"--bogus", "--help"}).options.help) << "--help wins";
    EXPECT_TRUE(Parse({"--version"}).ok());
}

}  // namespace
}  // namespace velmora::datalink
