// Headless Flashor's command line.

#include "flashor/app/flashor_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// Forwards to ParseFlashorOptions; the vector converts to the span of views it takes.
FlashorParse Parse(std::vector<std::string_view> args, FlashorOptions& o, std::string& error) {
    return ParseFlashorOptions(args, o, error);
}

TEST(FlashorOptions, CommandsAndOptions) {
    FlashorOptions o;
    std::string error;
    // The "--option value" form and "--option=value" below both work, and commands may follow
    // options.
    ASSERT_EQ(Parse({"--headless", "--port", "/dev/pts/3", "--module=printer", "download", "a.tag"}, o, error),
              FlashorParse::Run)
        << error;
    EXPECT_EQ(o.action, FlashorAction::Download);
    EXPECT_EQ(o.file, "a.tag");
    EXPECT_EQ(o.module, ProcessorModule::Printer);
    // The parse writes into the given struct, so it is reset between runs to keep earlier values
    // out.
    o = {};
    ASSERT_EQ(Parse({"--headless", "--port=COM1", "--baud", "9600", "--parity", "even", "--search", "program-tx"}, o, error),
              FlashorParse::Run);
    // "--parity even" becomes 2 in the third member; the data bits stay at 8 without an option.
    EXPECT_EQ(o.settings, (LineSettings{9600, 8, 2, 0}));
    EXPECT_TRUE(o.search);
    EXPECT_EQ(o.action, FlashorAction::ProgramTx);
    // The names of the command line: --autodetect and identify.
    o = {};
    // "--autodetect" sets the same flag as "--search", and "identify" maps to the Version action.
    ASSERT_EQ(Parse({"--headless", "--port", "COM2", "--autodetect", "identify"}, o, error), FlashorParse::Run) << error;
    EXPECT_TRUE(o.search);
    EXPECT_EQ(o.action, FlashorAction::Version);
    EXPECT_FALSE(o.window);
    // Without --headless: the window, on a named port when given.
    o = {};
    // No arguments at all still parse: the window opens with no port named.
    ASSERT_EQ(Parse({}, o, error), FlashorParse::Run) << error;
    EXPECT_TRUE(o.window);
    EXPECT_TRUE(o.port.empty());
    o = {};
    ASSERT_EQ(Parse({"--port", "/dev/pts/7", "--module", "printer"}, o, error), FlashorParse::Run) << error;
    EXPECT_TRUE(o.window);
    // Naming the module on the command line is recorded apart from the module itself.
    EXPECT_TRUE(o.moduleNamed);
    EXPECT_EQ(o.port, "/dev/pts/7");
    // Help and version are results of their own, not Run.
    EXPECT_EQ(Parse({"--help"}, o, error), FlashorParse::Help);
    EXPECT_EQ(Parse({"--version"}, o, error), FlashorParse::Version);
}

TEST(FlashorOptions, UsageErrors) {
    // The printer module refuses init-nvm and program-tx, matching its menu, where those items are
    // off.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--port", "x", "version"},                                      // a command without --headless
        {"identify"},
        {"--headless", "version"},                                       // no port
        {"--headless", "--port", "x"},                                   // no command
        {"--headless", "--port", "x", "download"},                       // no file
        {"--headless", "--port", "x", "--baud", "115200", "version"},    // not a sounder rate
        {"--headless", "--port", "x", "--baud", "96x", "version"},
        {"--headless", "--port", "x", "--module", "dsp", "version"},
        {"--headless", "--port", "x", "--module", "printer", "init-nvm"},
        {"--headless", "--port", "x", "--module", "printer", "program-tx"},
        {"--headless", "--port", "x", "--colour", "red", "version"},
        {"--headless", "--port"},
    };
    for (const auto& args : bad) {
        FlashorOptions o;
        std::string error;
        // The last argument labels the failing case in the message.
        EXPECT_EQ(ParseFlashorOptions(args, o, error), FlashorParse::Error) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace velmora
