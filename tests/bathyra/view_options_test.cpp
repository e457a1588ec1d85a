// The command-line options of the echogram view: display settings for one
// run, --snapshot and --size.
#include "bathyra/app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Wraps the parser so that a test can pass a braced list of literals.
ParsedCommandLine Parse(std::vector<std::string_view> args) { return ParseBathyraCommandLine(args); }

TEST(ViewOptions, SnapshotSizeAndDisplaySettings) {
    // Mixes the separate-value and '='-joined forms. Because --scroll is not given, scroll stays
    // empty rather than false.
    const ParsedCommandLine p = Parse({"--headless", "--simulate", "--snapshot", "echo.png", "--size=800x600",
                                       "--display-mode", "7", "--colour=on", "--contrast", "2"});
    ASSERT_EQ(p.action, CommandLineAction::Run) << p.error;
    EXPECT_EQ(p.options.snapshot, "echo.png");
    EXPECT_EQ(p.options.snapshotWidth, 800);
    EXPECT_EQ(p.options.snapshotHeight, 600);
    EXPECT_EQ(p.options.display.mode, 7);
    EXPECT_EQ(p.options.display.colour, true);
    EXPECT_EQ(p.options.display.contrast, 2);
    EXPECT_FALSE(p.options.display.scroll.has_value());

    // --snapshot without --size takes the default width and height constants.
    const ParsedCommandLine defaults = Parse({"--headless", "--snapshot", "a.png"});
    EXPECT_EQ(defaults.options.snapshotWidth, kDefaultSnapshotWidth);
    EXPECT_EQ(defaults.options.snapshotHeight, kDefaultSnapshotHeight);
    // Display settings also go to the window.
    EXPECT_EQ(Parse({"--simulate", "--scroll", "on"}).options.display.scroll, true);
}

// Each argument list must be refused with exactly that message. --snapshot needs --headless and
// --size needs --snapshot even when their values are valid. "0x10" has a zero width, "20000x10"
// exceeds the accepted width, and "640" has no 'x'.
TEST(ViewOptions, Refusals) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{"--snapshot", "a.png"}, "--snapshot needs --headless"},
        {{"--headless", "--size", "10x10"}, "--size needs --snapshot"},
        {{"--headless", "--snapshot", "a.png", "--size", "0x10"},
         "invalid value '0x10' for --size (WIDTHxHEIGHT, e.g. 1280x720)"},
        {{"--headless", "--snapshot", "a.png", "--size", "20000x10"},
         "invalid value '20000x10' for --size (WIDTHxHEIGHT, e.g. 1280x720)"},
        {{"--headless", "--snapshot", "a.png", "--size", "640"},
         "invalid value '640' for --size (WIDTHxHEIGHT, e.g. 1280x720)"},
        {{"--headless", "--snapshot", ""}, "invalid value '' for --snapshot (a file name)"},
        {{"--display-mode", "12"}, "--display-mode takes 0 to 9 or 99, not '12'"},
        {{"--reverse-video", "yes"}, "--reverse-video takes on or off, not 'yes'"},
        {{"--grid-text"}, "option '--grid-text' requires an argument"},
    };
    // The expected error goes into the failure message, so a case that parsed as Run can still be
    // identified.
    for (const Case& c : cases) {
        const ParsedCommandLine p = Parse(c.args);
        EXPECT_EQ(p.action, CommandLineAction::Error) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

}  // namespace
}  // namespace velmora
