// `bathyra --headless --simulate` in-process: what it prints and how it ends.

#include "bathyra/app/headless_run.h"
#include "bathyra/app/simulated_bus.h"
#include "support/bathyra_headless_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Splits on '\n'; a final newline adds no empty line, and any CR stays in its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

using RunResult = test::HeadlessRunResult;

TEST(HeadlessRun, PrintsTheIdentificationThenEveryPing) {
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "200", "--print-pings"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    // 13 identification lines, one line for each of the 200 pings, then one summary line.
    ASSERT_EQ(lines.size(), 13u + 200u + 1u);
    EXPECT_EQ(lines[0].rfind("Unit Serial #: ", 0), 0u);
    EXPECT_EQ(lines[12], "HF Carrier Data Available: Yes");
    for (int i = 0; i < 200; ++i) {
        const std::string& line = lines[13 + static_cast<std::size_t>(i)];
        char expected[32];
        // Each ping line starts with "ping", the 1-based count padded to five columns, and a
        // space: ping 7 gives "ping     7 ".
        std::snprintf(expected, sizeof expected, "ping %5d ", i + 1);
        EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
        // The default simulated model has both channels, so no line shows a dash for LF.
        EXPECT_EQ(line.find(" LF - "), std::string::npos) << line;
    }
    EXPECT_EQ(lines.back(),
              "pings 200, #Env missed 0, #LFc missed 0, #HFc missed 0, records refused 0, ping reads failed 0, carrier reads failed 0");
}

TEST(HeadlessRun, OneChannelModelPrintsADashForTheOtherChannel) {
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "3", "--print-pings", "--sim-model",
                             "lf", "--sim-carrier=off"});
    EXPECT_EQ(run.status, kExitOk);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 4u);
    // The second-to-last line is the last ping; " HF - LF " starts at column 23, right after the
    // 11-character prefix and the 12-character time.
    EXPECT_EQ(lines[lines.size() - 2].find(" HF - LF "), 23u) << lines[lines.size() - 2];
    EXPECT_NE(run.out.find("LF Carrier Data Available: No"), std::string::npos);
}

TEST(HeadlessRun, NoSounderEndsWithTheMessageAndAFailureStatus) {
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--sim-model", "none", "--print-pings"});
    EXPECT_EQ(run.status, kExitNoSounder);
    EXPECT_EQ(run.err, "bathyra: No echosounder found\n");
    // Nothing goes to standard output when no sounder is found, not even the identification.
    EXPECT_EQ(run.out, "");
}

TEST(HeadlessRun, OldFirmwareWarnsAndStillFetchesPings) {
    // 3.90 is below the 4.0 limit, so the warning is printed, yet the run still ends with kExitOk.
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "5", "--sim-firmware", "3.90"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err,
              "bathyra: Warning: The version of firmware detected in the Echosounder is unsupport by this "
              "application.  Please upgrade the firmware to Q71-50500 V4.00 or higher.\n");
}

TEST(HeadlessRun, SyncTimeOnceTheSounderRuns) {
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "5", "--sync-time"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "bathyra: Time synchronization succeeded.\n");
}

// A download over SCSI with its progress; the sounder is identified again
// and runs the new version.
TEST(HeadlessRun, LoadTagDownloadsTheFileAndIdentifiesTheSounderAgain) {
    test::TempDir dir;
    std::string tag = ";VERSION 4.30\r\n";
    // The tag file is a ";VERSION 4.30" header followed by 40 "S113" lines of 40 repeated digits
    // each, all ending in CR LF.
    for (int i = 0; i < 40; ++i) tag += "S113" + std::string(40, static_cast<char>('0' + i % 10)) + "\r\n";
    test::WriteFileText(dir.file("new.tag"), tag);
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "5", "--print-pings", "--load-tag",
                                   dir.file("new.tag").c_str()});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err.rfind("bathyra: tag download: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("(100%)"), std::string::npos) << run.err;
    // Both identifications appear: 4.20 before the download and 4.30 after it.
    EXPECT_NE(run.out.find("MPM Firmware Version #: 4.20"), std::string::npos);
    EXPECT_NE(run.out.find("MPM Firmware Version #: 4.30"), std::string::npos);

    const RunResult missing = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "5", "--load-tag",
                                       dir.file("missing.tag").c_str()});
    // A missing tag file ends the run with kExitFailed, not kExitNoSounder.
    EXPECT_EQ(missing.status, kExitFailed);
    EXPECT_EQ(missing.err, "bathyra: Error opening tag file\n");
}

TEST(HeadlessRun, AnUnreachableBusFailsToStart) {
    // A "sim:" path to a socket that does not exist is reported with the ASPI initialization
    // message and the no-sounder status.
    const RunResult run = test::RunBathyraHeadless({"--headless", "--scsi", "sim:/nonexistent/velmora.sock", "--pings", "1"});
    EXPECT_EQ(run.status, kExitNoSounder);
    EXPECT_EQ(run.err, "bathyra: ASPIStatus: ASPI for Windows failed initialization.\n");
}

}  // namespace
}  // namespace velmora
