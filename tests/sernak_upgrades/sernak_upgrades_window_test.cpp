// Sernak's Upgrades menu in its window offscreen against the simulated COM3 on
// a pty: the tag file chosen through the host, the Tag File Download dialog's
// progress to 100 and the new version after the scan, Cancel in that dialog
// with the programming items disabled, the programming commands from the
// menu, and a 19200 fallback kept in the profile at the end.

#include "platform/host/scripted_host.h"
#include "sernak_shell/sernak_window_rig.h"
#include "sernak/shell/sernak_program.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "support/download_watcher.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {
namespace {

// Builds tag file text whose data lines are 48 characters long. For example, Tag("4.45", 20) is 15
// + 20 × 50 = 1015 bytes, enough progress steps for the dialog to report several values.
std::string Tag(const std::string& version, int lines) {
    std::string text = ";VERSION " + version + "\r\n";
    for (int i = 0; i < lines; ++i) text += std::string(48, 'S') + "\r\n";
    return text;
}

// Each test starts with the window program open on the rig's COM3 at 9600, no parity, 8 data bits,
// 1 stop bit. The rig is declared first, so it outlives the profile and the program, which refer
// to its host and folder.
class SernakUpgradesWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_rig.started) << m_rig.error;
        // The profile and the program live on the heap so that TearDown, or a test itself, can
        // destroy the program before the rig goes away.
        m_profile = std::make_unique<Profile>(m_rig.ProfilePath());
        m_program = std::make_unique<SernakProgram>(m_rig.host, *m_profile);
        m_program->Core().SetSettings({9600, 8, 0, 0});
        ASSERT_EQ(m_program->Start(m_rig.com3.DevicePath(), false), kLinkOpen);
    }
    // Destroying the program here, while the rig's host and pty still exist, lets it finish with
    // the port and write its profile.
    void TearDown() override { m_program.reset(); }

    SernakCore& Core() { return m_program->Core(); }
    QAction* Action(MenuItem item) { return m_program->Frame().Action(item); }
    // Asserts that the item is enabled first, so a disabled command fails the test instead of the
    // trigger having no effect.
    void Trigger(MenuItem item) {
        ASSERT_TRUE(Action(item)->isEnabled()) << static_cast<int>(item);
        Action(item)->trigger();
    }

    SernakWindowRig m_rig;
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<SernakProgram> m_program;
};

TEST_F(SernakUpgradesWindow, DownloadFromTheMenuShowsProgressAndScansTheNewFirmware) {
    for (MenuItem item : {MenuItem::DownloadTag, MenuItem::InitializeNvm, MenuItem::ProgramPs, MenuItem::ProgramTx,
                          MenuItem::VerifyTx}) {
        EXPECT_TRUE(Action(item)->isEnabled()) << static_cast<int>(item);
    }
    // The watcher counts each Tag File Download dialog shown and records its progress values and
    // last text.
    DownloadWatcher watcher;
    WriteFileText(m_rig.dir.file("new.tag"), Tag("4.45", 20));
    m_rig.answers.QueueFile(m_rig.dir.file("new.tag"));
    Trigger(MenuItem::DownloadTag);
    ASSERT_EQ(watcher.shown, 1);
    ASSERT_FALSE(watcher.values.empty());
    // Progress must never go backwards and must end at exactly 100.
    EXPECT_TRUE(std::is_sorted(watcher.values.begin(), watcher.values.end()));
    EXPECT_EQ(watcher.values.back(), 100);
    EXPECT_EQ(watcher.lastText, "Download 100% complete...");
    // The dialog no longer exists once the download and the scan after it are over.
    EXPECT_EQ(m_program->Frame().findChild<TagDownloadDialog*>(), nullptr);
    EXPECT_EQ(m_rig.sounder.RunningVersion(), "4.45");
    EXPECT_EQ(Core().Status().Line(1), "The tag file download was successful.");
    EXPECT_EQ(Core().Status().Line(3), kScanReadText);
    EXPECT_EQ(Core().Sounder().Identification().MpmVersionText, "4.45");
    EXPECT_TRUE(Action(MenuItem::ProgramPs)->isEnabled());

    // The programming commands work straight after the download, because the scan identified the
    // new firmware.
    Trigger(MenuItem::ProgramPs);
    EXPECT_EQ(Core().Status().Line(1), "Programming zeroes, erasing, Programming, done.");
    Trigger(MenuItem::VerifyTx);
    EXPECT_EQ(Core().Status().Line(2), "Transmitter memory verified.");
}

TEST_F(SernakUpgradesWindow, CancelInTheDialogSendsNoGtAndBlocksProgramming) {
    DownloadWatcher watcher;
    // Clicks Cancel from inside the progress callback as soon as the dialog reports 10 or more,
    // while the download is still running.
    watcher.onValue = [](TagDownloadDialog& dialog, int value) {
        if (value >= 10) dialog.CancelButton()->click();
    };
    WriteFileText(m_rig.dir.file("long.tag"), Tag("4.46", 40));
    m_rig.answers.QueueFile(m_rig.dir.file("long.tag"));
    Trigger(MenuItem::DownloadTag);
    ASSERT_FALSE(watcher.values.empty());
    // A last value below 20 shows that the download stopped soon after the click instead of
    // running on to the end.
    EXPECT_LT(watcher.values.back(), 20);
    EXPECT_TRUE(m_rig.com3.InBootMonitor()) << "no \"/GT\" may follow a Cancel";
    // The version is still the 4.20 the simulated sounder started with, because no start command
    // followed the cancelled download.
    EXPECT_EQ(m_rig.sounder.RunningVersion(), "4.20");
    EXPECT_EQ(Core().Status().Line(1),
              "The tag file download failed to complete successfully or was terminated by the user.");
    EXPECT_EQ(Core().Status().Line(2), "Please quit this application, and restart the echosounder and this application.");
    EXPECT_TRUE(Action(MenuItem::DownloadTag)->isEnabled());
    for (MenuItem item : {MenuItem::InitializeNvm, MenuItem::ProgramPs, MenuItem::ProgramTx, MenuItem::VerifyTx}) {
        EXPECT_FALSE(Action(item)->isEnabled()) << static_cast<int>(item);
    }
    // A chooser cancelled sends nothing.
    const auto bytesBefore = m_rig.com3.Counters().bytesIn;
    m_rig.answers.QueueFile(std::nullopt);
    Trigger(MenuItem::DownloadTag);
    EXPECT_EQ(m_rig.com3.Counters().bytesIn, bytesBefore);
    // The count stays at 1 because a cancelled chooser opens no second download dialog.
    EXPECT_EQ(watcher.shown, 1);
}

// Puts COM3 at 19200 after the new firmware starts, then checks that the core moved to 19200 and
// that the profile saved when the program closes holds that rate and no parity.
TEST_F(SernakUpgradesWindow, FallbackTo19200IsKeptInTheProfile) {
    sim::SerialFaults faults;
    faults.baudAfterStart = 19200;
    m_rig.com3.SetFaults(faults);
    WriteFileText(m_rig.dir.file("f.tag"), Tag("4.47", 5));
    m_rig.answers.QueueFile(m_rig.dir.file("f.tag"));
    Trigger(MenuItem::DownloadTag);
    EXPECT_EQ(Core().Status().Line(1), "The tag file download was successful.");
    EXPECT_EQ(Core().Settings(), (LineSettings{19200, 8, 0, 0}));
    // Destroying the program writes the profile file, which a fresh Profile then reads from disk.
    m_program.reset();
    Profile saved(m_rig.ProfilePath());
    EXPECT_EQ(saved.GetInt("PC Port", "Baud Rate", 0), 19200);
    EXPECT_EQ(saved.GetInt("PC Port", "Parity", -1), 0);
}

}  // namespace
}  // namespace velmora::test
