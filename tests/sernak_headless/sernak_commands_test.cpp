// sernak --headless scan and command NAME against soundersim's COM3, as programs.

#include "sounder_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

// Each test gets a fresh soundersim in its own temporary folder, reached through the com3 link,
// with a control socket. Settings changed by one command therefore carry over only to later runs
// within the same test.
class SernakCommands : public ::testing::Test {
protected:
    void SetUp() override {
        m_sounder = StartSerialSounder(m_dir.file("bus.sock"), Link(), {"--control=" + m_dir.file("control.sock")});
        // An ASSERT in SetUp ends the test before any Sernak run if the sounder or its link failed
        // to start.
        ASSERT_TRUE(m_sounder) << "soundersim or its serial link did not come up";
    }
    std::string Link() const { return m_dir.file("com3"); }
    ProgramRun Sernak(std::vector<std::string> args) {
        // Every run is headless against the same link, with the test's arguments appended and a 60
        // second limit.
        std::vector<std::string> argv = {SERNAK_PROGRAM, "--headless", "--port", Link()};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunToEnd(argv, 60s);
    }

    TempDir m_dir;
    std::unique_ptr<BackgroundProgram> m_sounder;
};

// The error stream first shows 19200 with no parity, then the search starting over at 38400 even,
// and the link is finally established at 9600 even. Stdout holds numbered records of the form "NN
// Key=Value", starting with record 00.
TEST_F(SernakCommands, SearchFromAWrongSettingThenScan) {
    // The default 19200 is wrong: COM3 runs at 9600.
    const ProgramRun r = Sernak({"--search", "scan"});
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind with position 0 succeeds only at the start, so this checks that stdout begins with
    // record 00.
    EXPECT_EQ(r.out.rfind("00 MpmPartNumber=Q71-50500 MpmVersion=4.20 ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n19 Com3Baud=9600 Com3Parity=0 Com3DataFormat=0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n01 Units=0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n25 GraphFormat=0 GridFormat=1 FontSize=0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Testing 19200, none, 8 data, 1 stop...\nTesting 38400, even, 8 data, 1 stop...\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Testing 9600, even, 8 data, 1 stop...\nstatus 1: Communications link was successfully "
                         "established.\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("status 3: The data setup in the echosounder was successfully read.\n"), std::string::npos);
}

// Commands exit 0 when the sounder reports success. The units change persists, so the following
// scan shows Units=1. An unavailable command and a wrong fixed baud both exit 1.
TEST_F(SernakCommands, CommandsExitByTheirResultText) {
    ProgramRun r = Sernak({"--baud", "9600", "command", "units-feet"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("status 1: Working units modification was successful.\n"), std::string::npos) << r.err;
    r = Sernak({"--baud", "9600", "scan"});
    EXPECT_NE(r.out.find("\n01 Units=1\n"), std::string::npos) << r.out;
    r = Sernak({"--baud", "9600", "command", "tvg-bottom-refd"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("status 1: TVG modification was successful.\n"), std::string::npos) << r.err;
    r = Sernak({"--baud", "9600", "command", "identification"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("MPM Firmware Part #: Q71-50500\nMPM Firmware Version #: 4.20\n"), std::string::npos) << r.out;
    // This sounder has no pinger mode: the command is not available.
    r = Sernak({"--baud", "9600", "command", "pinger-mode-on"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not available"), std::string::npos) << r.err;
    // Without --search a wrong setting is one failed test.
    r = Sernak({"--baud", "4800", "command", "tvg-off"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Sernak was unable to initialize the communications link"), std::string::npos) << r.err;
}

// Exit status 2 marks usage errors, such as an unknown command name or scan given an extra
// argument. The other tests show link or sounder failures exiting 1 instead.
TEST(SernakCommandLine, HelpListsTheCommandsAndUnknownNamesAreUsageErrors) {
    ProgramRun r = RunToEnd({SERNAK_PROGRAM, "--help"}, 10s);
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"\n  units-feet\n", "\n  tvg-40logr\n", "\n  sync-mode-internal\n", "\n  set-time\n",
                             "\n  formats-serial-to-bcd-lf\n", "\n  rescan-sounder-setup\n"}) {
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
    }
    r = RunToEnd({SERNAK_PROGRAM, "--headless", "--port", "COM1", "command", "units-cubits"}, 10s);
    EXPECT_EQ(r.status, 2);
    r = RunToEnd({SERNAK_PROGRAM, "--headless", "--port", "COM1", "scan", "01"}, 10s);
    EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace velmora::test
