// sernak --headless's Upgrades commands against soundersim's COM3, as
// programs: a download to the main module with its progress on stderr and the
// new version in the scan after it, the programming commands, the printer
// module at its fixed settings, and the exit statuses of refused runs.

#include "sounder_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

class SernakUpgradeCommands : public ::testing::Test {
protected:
    void StartSounder(const std::vector<std::string>& extra = {}) {
        m_sounder = StartSerialSounder(m_dir.file("bus.sock"), Link(), extra);
        ASSERT_TRUE(m_sounder) << "soundersim or its serial link did not come up";
    }
    std::string Link() const { return m_dir.file("com3"); }
    ProgramRun Sernak(std::vector<std::string> args) {
        std::vector<std::string> argv = {SERNAK_PROGRAM, "--headless", "--port", Link()};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunToEnd(argv, 90s);
    }

    TempDir m_dir;
    std::unique_ptr<BackgroundProgram> m_sounder;
};

TEST_F(SernakUpgradeCommands, MainModuleDownloadThenProgramming) {
    StartSounder();
    const std::string tag = m_dir.file("new.tag");
    WriteFileText(tag, ";VERSION 4.71\r\n" + std::string(600, 'M') + "\r\n");
    ProgramRun r = Sernak({"--baud", "9600", "download", tag});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Download 100% complete...\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("The tag file download was successful.\n"), std::string::npos) << r.out;
    // The scan after the download read the new firmware.
    EXPECT_NE(r.err.find("status 3: The data setup in the echosounder was successfully read."), std::string::npos)
        << r.err;
    r = Sernak({"--baud", "9600", "scan"});
    EXPECT_NE(r.out.find("MpmVersion=4.71"), std::string::npos) << r.out;

    const struct {
        const char* command;
        const char* out;
    } programming[] = {
        {"program-ps", "Programming zeroes, erasing, Programming, done.\n"},
        {"verify-tx", "Transmitter memory verified.\n"},
        {"init-nvm", "NVM initialized to default values.\n"},
    };
    for (const auto& p : programming) {
        r = Sernak({"--baud", "9600", p.command});
        EXPECT_EQ(r.status, 0) << p.command << ": " << r.err;
        EXPECT_NE(r.out.find(p.out), std::string::npos) << p.command << ": " << r.out;
    }
}

TEST_F(SernakUpgradeCommands, PrinterModuleAtItsFixedSettings) {
    StartSounder({"--serial-module=printer"});
    const std::string tag = m_dir.file("printer.tag");
    WriteFileText(tag, ";VERSION 2.41\r\nPRINTER\r\n;END\r\n");
    // The rate given is not the printer module's: it is always 38400, none, 8, 1.
    ProgramRun r = Sernak({"--baud", "1200", "--module", "printer", "download", tag});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Download 100% complete..."), std::string::npos) << r.err;
    r = Sernak({"--module", "printer", "program-ps"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Programming zeroes, erasing, Programming, done.\n");
}

TEST_F(SernakUpgradeCommands, RefusedRuns) {
    StartSounder();
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--baud", "9600", "download", m_dir.file("missing.tag")}, 1},  // refused before anything is sent
        {{"--baud", "1200", "program-ps"}, 1},                            // no link
        {{"download"}, 2},
        {{"init-nvm", "now"}, 2},
        {{"--module", "printer", "init-nvm"}, 2},
        {{"--module", "printer", "program-tx"}, 2},
        {{"--module", "printer", "scan"}, 2},
        {{"--module", "dsp", "download", "x.tag"}, 2},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Sernak(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
    }
    // After the refused file the sounder still runs its firmware: a scan answers.
    const ProgramRun r = Sernak({"--baud", "9600", "scan"});
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace velmora::test
