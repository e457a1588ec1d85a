// flashor --headless against soundersim --serial-link, both as programs: the
// download of both modules with progress on stderr, the version afterwards,
// the exit statuses of usage errors, --help and --version.

#include "serial/sounder_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

// Each test gets its own temporary folder. The sounder started by StartSounder is kept in
// m_sounder, and each Flashor call is a separate run against that sounder's link.
class FlashorHeadless : public ::testing::Test {
protected:
    // The extra arguments go to soundersim, such as the module it simulates. ASSERT_TRUE inside
    // this void helper ends only the helper, not the calling test.
    void StartSounder(const std::vector<std::string>& extra = {}) {
        // The bus socket and the link path both lie inside m_dir, so each test's files are kept
        // apart from the others.
        m_sounder = StartSerialSounder(m_dir.file("bus.sock"), Link(), extra);
        ASSERT_TRUE(m_sounder) << "soundersim or its serial link did not come up";
    }
    std::string Link() const { return m_dir.file("com3"); }
    // Puts the program path in front, so callers pass only flashor's own arguments. Each run is
    // given at most 60 s to end.
    ProgramRun Flashor(std::vector<std::string> args) {
        args.insert(args.begin(), FLASHOR_PROGRAM);
        return RunToEnd(args, 60s);
    }

    TempDir m_dir;
    std::unique_ptr<BackgroundProgram> m_sounder;
};

TEST_F(FlashorHeadless, MainModuleDownloadThenVersion) {
    StartSounder();
    const std::string tag = m_dir.file("new.tag");
    // The first line names the version that identify reports after the download. The line of 500
    // 'T' characters is only payload.
    WriteFileText(tag, ";VERSION 4.77\r\n" + std::string(500, 'T') + "\r\n");
    ProgramRun r = Flashor({"--headless", "--port", Link(), "--baud", "9600", "download", tag});
    // The status is optional, so it is checked for a value before the next line dereferences it.
    ASSERT_TRUE(r.status.has_value());
    EXPECT_EQ(*r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Download 100% complete..."), std::string::npos) << r.err;
    // --autodetect finds COM3's 9600 from the default 19200.
    r = Flashor({"--headless", "--port", Link(), "--autodetect", "identify"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Firmware Version 4.77"), std::string::npos) << r.out;
}

TEST_F(FlashorHeadless, PrinterModuleDownloadAndProgramPs) {
    StartSounder({"--serial-module=printer"});
    const std::string tag = m_dir.file("printer.tag");
    WriteFileText(tag, ";VERSION 2.40\r\nPRINTER\r\n;END\r\n");
    ProgramRun r = Flashor({"--headless", "--port", Link(), "--module", "printer", "download", tag});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Download 100% complete..."), std::string::npos) << r.err;
    // The simulated printer module now runs the firmware the file named.
    r = Flashor({"--headless", "--port", Link(), "--module", "printer", "identify"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Firmware Version 2.40"), std::string::npos) << r.out;
    r = Flashor({"--headless", "--port", Link(), "--module", "printer", "program-ps"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Programming zeroes, erasing, Programming, done.\n");
}

TEST_F(FlashorHeadless, ExitStatuses) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // The usage errors, a missing --port and program-tx asked of the printer module, expect status
    // 2. A port that cannot be opened expects 1.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--headless", "version"}, 2},
        {{"--headless", "--port", "x", "--module", "printer", "program-tx"}, 2},
        {{"--headless", "--port", "/nonexistent/tty", "version"}, 1},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Flashor(c.args);
        // args.back() names the case in the failure message.
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
    }
}

}  // namespace
}  // namespace velmora::test
