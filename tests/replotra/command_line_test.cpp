// Parsing of replotra's command line.
#include "replotra/app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// Wraps the parser so each test can pass a braced list of arguments straight in.
ParsedReplotraCommandLine Parse(std::vector<std::string_view> args) { return ParseReplotraCommandLine(args); }

// Covers the no-argument window form, a lone line path, and the full headless export form, where
// options are given both as "--key=value" and as "--key value". It also covers the help and
// version actions, and "--" ending option parsing so that a path starting with a dash is taken as
// the line.
TEST(ReplotraCommandLine, WindowAndExportForms) {
    auto p = Parse({});
    EXPECT_EQ(p.action, ReplotraAction::Run);
    EXPECT_FALSE(p.options.headless);
    p = Parse({"/data/001_1432.vmb"});
    EXPECT_EQ(p.options.line, "/data/001_1432.vmb");
    p = Parse({"--headless", "export", "L.vmb", "--png=out.png", "--from", "5", "--count=7", "--size", "640x480",
               "--csv", "o.csv"});
    // If the action is not Run, the parser's error text is printed so the failure can be read.
    ASSERT_EQ(p.action, ReplotraAction::Run) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.line, "L.vmb");
    EXPECT_EQ(p.options.png, "out.png");
    EXPECT_EQ(p.options.csv, "o.csv");
    EXPECT_EQ(p.options.from, 5);
    EXPECT_EQ(p.options.count, 7);
    EXPECT_EQ(p.options.width, 640);
    EXPECT_EQ(p.options.height, 480);
    EXPECT_EQ(Parse({"--help"}).action, ReplotraAction::Help);
    EXPECT_EQ(Parse({"--version"}).action, ReplotraAction::Version);
    EXPECT_EQ(Parse({"--", "-odd.vmb"}).options.line, "-odd.vmb");
}

// Every list here must give the Error action with a non-empty message. The cases include a missing
// or unknown verb, a second path, an option with no value, a zero or height-less size, a negative
// start, a count of zero or 99999, export options outside headless mode, unknown options and a
// value given to a flag.
TEST(ReplotraCommandLine, UsageErrors) {
    const std::vector<std::vector<std::string_view>> bad = {
        {"--headless"},
        {"--headless", "export"},
        {"--headless", "export", "L.vmb"},
        {"--headless", "import", "L.vmb", "--csv", "x"},
        {"--headless", "export", "L.vmb", "M.vmb", "--csv", "x"},
        {"--headless", "export", "L.vmb", "--png"},
        {"--headless", "export", "L.vmb", "--png", "x", "--size", "0x10"},
        {"--headless", "export", "L.vmb", "--png", "x", "--size", "10"},
        {"--headless", "export", "L.vmb", "--png", "x", "--from", "-1"},
        {"--headless", "export", "L.vmb", "--png", "x", "--count", "0"},
        {"--headless", "export", "L.vmb", "--png", "x", "--count", "99999"},
        {"--png", "x", "L.vmb"},
        {"a.vmb", "b.vmb"},
        {"--frobnicate"},
        {"-x"},
        {"--help=yes"},
    };
    for (const auto& args : bad) {
        const auto p = Parse(args);
        // The argument count and the last argument together tell which case failed.
        EXPECT_EQ(p.action, ReplotraAction::Error) << args.size() << " " << args.back();
        EXPECT_FALSE(p.error.empty());
    }
}

}  // namespace
}  // namespace velmora
