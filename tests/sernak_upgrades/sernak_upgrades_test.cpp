// Sernak's Upgrades menu: the download with its texts and the scan after it,
// the 19200 fallback, Cancel and the programming commands disabled until the
// sounder identifies itself again, and the programming texts.

#include "tests/sernak/sernak_fixture.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

namespace velmora::test {
namespace {

// Gives a test its own temporary folder for tag files. The name joins the process id with the
// object's address, so parallel runs and several TagDir objects get separate folders; the
// destructor deletes the folder.
class TagDir {
public:
    TagDir()
        : m_dir(std::filesystem::temp_directory_path() /
                ("velmora_sernak_tag_" + std::to_string(::getpid()) + "_" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
        std::filesystem::create_directories(m_dir);
    }
    ~TagDir() {
        std::error_code ec;
        // The error_code overload keeps remove_all from throwing out of the destructor if the
        // folder cannot be removed.
        std::filesystem::remove_all(m_dir, ec);
    }
    TagDir(const TagDir&) = delete;
    TagDir& operator=(const TagDir&) = delete;
    // Writes in binary mode so the CRLF line endings reach the file unchanged, and returns the
    // full path for DownloadTag.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return (m_dir / name).string();
    }

private:
    std::filesystem::path m_dir;
};

// Builds tag file text: a version line, then `lines` lines of 60 'S' characters, each ending in
// CRLF. For example, Tag("4.35", 2) is 15 + 2 × 62 = 139 bytes.
std::string Tag(const std::string& version, int lines) {
    std::string text = ";VERSION " + version + "\r\n";
    for (int i = 0; i < lines; ++i) text += std::string(60, 'S') + "\r\n";
    return text;
}

// The download changes the simulated sounder's running version, and the rescan after it reads that
// new version back into the identification.
TEST(SernakUpgrades, DownloadSucceedsAndTheSetupIsScannedAgain) {
    SernakLink link;
    link.Connect();
    TagDir dir;
    ASSERT_TRUE(link.Core().DownloadTag(dir.Write("a.tag", Tag("4.35", 5))));
    EXPECT_EQ(link.Sounder().RunningVersion(), "4.35");
    EXPECT_EQ(link.Core().Status().Line(1), "The tag file download was successful.");
    EXPECT_EQ(link.Core().Status().Line(3), kScanReadText);
    EXPECT_EQ(link.Core().Sounder().Identification().MpmVersionText, "4.35");
}

// The fault puts the simulated COM3 at 19200 once the new firmware starts. The core is expected to
// follow it there and to write that rate into the profile.
TEST(SernakUpgrades, NewFirmwareOnlyAt19200MovesTheLinkAndTheProfile) {
    SernakLink link;
    link.Connect();
    sim::SerialFaults faults;
    faults.baudAfterStart = 19200;
    link.Com3().SetFaults(faults);
    TagDir dir;
    ASSERT_TRUE(link.Core().DownloadTag(dir.Write("b.tag", Tag("4.36", 3))));
    EXPECT_EQ(link.Core().Settings(), (LineSettings{19200, 8, 0, 0}));
    Profile profile;
    link.Core().WriteProfile(profile);
    EXPECT_EQ(profile.GetInt("PC Port", "Baud Rate", 0), 19200);
    EXPECT_EQ(link.Core().Status().Line(3), kScanReadText);
}

TEST(SernakUpgrades, CancelFailsAndBlocksProgrammingUntilIdentified) {
    SernakLink link;
    link.Connect();
    TagDir dir;
    std::atomic<bool> cancel{false};
    int chunks = 0;
    EXPECT_FALSE(link.Core().DownloadTag(dir.Write("c.tag", Tag("4.37", 10)), &cancel,
                                         [&](std::uint64_t, std::uint64_t) {
                                             if (++chunks == 3) cancel = true;
                                         }));
    EXPECT_EQ(chunks, 3);
    EXPECT_TRUE(link.Com3().InBootMonitor()) << "no \"/GT\" may follow a Cancel";
    EXPECT_EQ(link.Core().Status().Line(1),
              "The tag file download failed to complete successfully or was terminated by the user.");
    EXPECT_EQ(link.Core().Status().Line(2),
              "Please quit this application, and restart the echosounder and this application.");
    // After the failure, Download stays available so it can be retried, while the four programming
    // commands stay off until the sounder identifies itself again.
    const MenuState menu = link.Core().Menu();
    EXPECT_TRUE(MenuEnabled(MenuItem::DownloadTag, menu));
    for (auto item : {MenuItem::InitializeNvm, MenuItem::ProgramPs, MenuItem::ProgramTx, MenuItem::VerifyTx}) {
        EXPECT_FALSE(MenuEnabled(item, menu)) << static_cast<int>(item);
    }
    // The monitor started again ("/GT" by hand, as a restart would): the next
    // identification enables them again.
    SentenceTransport& t = link.Core().Sounder().Transport();
    // Writes the monitor's start command straight to the transport, the same effect a restart of
    // the echosounder would have.
    ASSERT_TRUE(t.Write("/GT\r\n"));
    // Polls every 5 ms for up to five seconds until the simulated monitor hands over to the
    // firmware; the deadline turns a hang into a test failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (link.Com3().InBootMonitor()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the monitor never started the firmware";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A successful rescan identifies the sounder again, and that identification is what re-enables
    // the programming commands.
    EXPECT_TRUE(link.Core().Rescan());
    EXPECT_TRUE(MenuEnabled(MenuItem::ProgramPs, link.Core().Menu()));
}

TEST(SernakUpgrades, ProgrammingCommandsShowTheSoundersTexts) {
    SernakLink link;
    link.Connect();
    link.Core().ProgramPs();
    EXPECT_EQ(link.Core().Status().Line(1), "Programming zeroes, erasing, Programming, done.");
    link.Core().VerifyTx();
    EXPECT_EQ(link.Core().Status().Line(2), "Transmitter memory verified.");
    link.Core().InitNvm();
    EXPECT_EQ(link.Core().Status().Line(1), "NVM initialized to default values.");
    EXPECT_TRUE(link.StatusEverHeld("2: Reading parameter setup from sounder..."));
    EXPECT_EQ(link.Core().Status().Line(3), kScanReadText);
}

}  // namespace
}  // namespace velmora::test
