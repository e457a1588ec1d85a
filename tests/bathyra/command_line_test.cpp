/*
 * Checks ParseBathyraCommandLine. Valid arguments give the Run action with its options filled, and
 * --help or --version win over anything around them. Refused input gives the Error action with an
 * exact message. Values are accepted both as --opt value and as --opt=value, and some options are
 * refused unless another is given, such as --headless or --simulate. ScsiSelectionFromOption is
 * checked on its own, turning a sim: socket path into a socket: selection, and a parameterized
 * suite runs one refused argument list per instance.
 */
#include "bathyra/app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Arguments are passed without a program name in front; the first element is already an option.
ParsedCommandLine Parse(std::vector<std::string_view> args) { return ParseBathyraCommandLine(args); }

TEST(CommandLine, TheDoneRunParsesCompletely) {
    const auto r = Parse({"--headless", "--simulate", "--fast", "--pings", "200", "--print-pings"});
    ASSERT_EQ(r.action, CommandLineAction::Run) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.simulate);
    EXPECT_TRUE(r.options.fast);
    EXPECT_TRUE(r.options.printPings);
    EXPECT_EQ(r.options.pings, 200u);
    // No --sim-model was given, so the model is the default, Dual.
    EXPECT_EQ(r.options.simModel, SimModel::Dual);
}

TEST(CommandLine, ALineRecordedHeadless) {
    const auto r = Parse({"--headless", "--simulate", "--fast", "--pings", "1500", "--line", "7", "--folder", "lines",
                          "--formats=vmb,vma,sgy", "--compress", "--ascii-items", "record,heave"});
    ASSERT_EQ(r.action, CommandLineAction::Run) << r.error;
    const LineOptions& line = r.options.line;
    EXPECT_TRUE(line.given);
    EXPECT_EQ(line.line.lineNumber, 7);
    EXPECT_EQ(line.line.folder, "lines");
    EXPECT_TRUE(line.line.formats.binary && line.line.formats.ascii && line.line.formats.segY);
    EXPECT_TRUE(line.line.compress);
    ASSERT_TRUE(line.line.asciiItems);
    EXPECT_TRUE((*line.line.asciiItems)[DepthItem::Heave]);

    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    // Each bad case breaks an option dependency or a range. --line needs --headless and --formats,
    // --compress needs --line, and a line number runs from 1 to 999. The tag and time options also
    // need --headless.
    const Case bad[] = {
        {{"--line", "7", "--formats", "vmb"}, "--line needs --headless (in the window, use Record, Start Line)"},
        {{"--headless", "--line", "7"}, "--line needs --formats"},
        {{"--headless", "--compress"}, "--compress needs --line"},
        {{"--headless", "--line", "1000", "--formats", "vmb"}, "invalid value '1000' for --line (a line number from 1 to 999)"},
        {{"--headless", "--line", "7", "--formats", "tif"},
         "invalid value 'tif' for --formats (unknown line-file format 'tif' (use vmb, vma, sgy))"},
        {{"--headless", "--compress=yes"}, "option '--compress' takes no argument"},
        {{"--headless", "--line"}, "option '--line' requires an argument"},
        {{"--sync-time"}, "--sync-time needs --headless (in the window, use Setup, Sync Time)"},
        {{"--load-tag", "new.tag"}, "--load-tag needs --headless (in the window, use Upgrades, Load Tag)"},
        {{"--headless", "--load-tag="}, "invalid value '' for --load-tag (a tag file)"},
    };
    for (const Case& c : bad) {
        const auto e = Parse(c.args);
        EXPECT_EQ(e.action, CommandLineAction::Error) << c.error;
        EXPECT_EQ(e.error, c.error);
    }
}

TEST(CommandLine, SimulatorOptionsInBothForms) {
    // Both forms appear in one list: --sim-model and --sim-seed are joined with =, the others take
    // separate values, and off turns the carrier flag false.
    const auto r = Parse({"--headless", "--simulate", "--sim-model=lf", "--sim-firmware", "3.90", "--sim-seed=17",
                          "--sim-carrier", "off"});
    ASSERT_EQ(r.action, CommandLineAction::Run) << r.error;
    EXPECT_EQ(r.options.simModel, SimModel::LfOnly);
    EXPECT_EQ(r.options.simFirmware, "3.90");
    EXPECT_EQ(r.options.simSeed, 17u);
    EXPECT_EQ(r.options.simCarrier, false);
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
    // --help is returned although --bogus follows it, and --version although --headless comes
    // first.
    EXPECT_EQ(Parse({"--help", "--bogus"}).action, CommandLineAction::Help);
    EXPECT_EQ(Parse({"--headless", "--version"}).action, CommandLineAction::Version);
}

TEST(CommandLine, ScsiSelection) {
    const auto r = Parse({"--headless", "--scsi", "sim:/tmp/s.sock"});
    ASSERT_EQ(r.action, CommandLineAction::Run) << r.error;
    // The sim: prefix becomes socket: with the path kept, while an sg: selection and the empty
    // string pass unchanged.
    EXPECT_EQ(ScsiSelectionFromOption(r.options.scsi), "socket:/tmp/s.sock");
    EXPECT_EQ(ScsiSelectionFromOption("sg:2,3"), "sg:2,3");
    EXPECT_EQ(ScsiSelectionFromOption(""), "");
}

// One refused argument list with its exact expected message.
struct ErrorCase {
    std::vector<std::string_view> args;
    std::string error;
};

class CommandLineErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrorTest, RefusedWithAClearMessage) {
    const auto r = Parse(GetParam().args);
    EXPECT_EQ(r.action, CommandLineAction::Error);
    EXPECT_EQ(r.error, GetParam().error);
}

// Short options such as -h, and anything after --, count as unexpected arguments. --pings takes
// only digits with a value of at least 1, and --sim-firmware refuses both 4 and 10.00. A sim: with
// no socket path is refused, and so is --simulate together with --scsi.
INSTANTIATE_TEST_SUITE_P(
    Errors, CommandLineErrorTest,
    ::testing::Values(
        ErrorCase{{"--bogus"}, "unrecognized option '--bogus'"},
        ErrorCase{{"file.vmb"}, "unexpected argument 'file.vmb'"},
        ErrorCase{{"-h"}, "unexpected argument '-h'"},
        ErrorCase{{"--headless", "--", "x"}, "unexpected argument 'x'"},
        ErrorCase{{"--pings"}, "option '--pings' requires an argument"},
        ErrorCase{{"--pings", "0"}, "invalid value '0' for --pings (a whole number from 1)"},
        ErrorCase{{"--pings", "12x"}, "invalid value '12x' for --pings (a whole number from 1)"},
        ErrorCase{{"--pings", "-3"}, "invalid value '-3' for --pings (a whole number from 1)"},
        ErrorCase{{"--fast=yes"}, "option '--fast' takes no argument"},
        ErrorCase{{"--simulate", "--sim-model", "quad"}, "invalid value 'quad' for --sim-model (dual, hf, lf or none)"},
        ErrorCase{{"--simulate", "--sim-firmware", "4"}, "invalid value '4' for --sim-firmware (a version such as 4.20)"},
        ErrorCase{{"--simulate", "--sim-firmware", "10.00"},
                  "invalid value '10.00' for --sim-firmware (a version such as 4.20)"},
        ErrorCase{{"--simulate", "--sim-carrier=yes"}, "invalid value 'yes' for --sim-carrier (on or off)"},
        ErrorCase{{"--simulate", "--sim-seed", ""}, "invalid value '' for --sim-seed (a whole number)"},
        ErrorCase{{"--sim-seed", "3"}, "--sim-seed needs --simulate"},
        ErrorCase{{"--scsi", "disk"}, "invalid value 'disk' for --scsi (sim:SOCKET or sg)"},
        ErrorCase{{"--scsi", "sim:"}, "invalid value 'sim:' for --scsi (sim:SOCKET or sg)"},
        ErrorCase{{"--simulate", "--scsi", "sg"}, "--simulate and --scsi exclude each other"}));

}  // namespace
}  // namespace velmora
