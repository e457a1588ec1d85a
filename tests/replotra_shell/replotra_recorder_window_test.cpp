// Replotra's Thermal Recorder menu in the window (offscreen): Setup through
// the shared setup dialog (the test block on the emulated recorder), Send Data
// through the Recorder Options dialog, Cancel in either dialog sending
// nothing, and the "Thermal Recorder" keys read at start and written at
// shutdown. Dialogs are answered through the program's dialog runner,
// messages through the scripted host.
#include "replotra/shell/replotra_program.h"

#include "platform/host/scripted_host.h"
#include "platform/parport/emulated_recorder.h"
#include "recorder/dialogs/recorder_setup_dialog.h"
#include "replay_rig.h"
#include "replotra/core/command_ids.h"
#include "replotra/shell/recorder_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace velmora::replotra_shell {
namespace {

namespace cmd = replotra_command;

struct RecorderWindowRig {
    test::TempDir config;
    test::RecordedLine line;
    ScriptedHost answers;
    // Made before the program, which gives the port back when it goes.
    EmulatedRecorder port{RecorderModel::Epc9800};
    std::unique_ptr<ReplotraProgram> program;

    explicit RecorderWindowRig(const std::string& profileText, bool emulated = true) {
        test::WriteFileText(config.file("Replotra.ini"), profileText);
        line.Make({60, 40}, true);
        program = std::make_unique<ReplotraProgram>(Profile(config.file("Replotra.ini")), 200);
        program->Host().SetAnswers(&answers);
        if (emulated) program->UseRecorderPort(&port);
        program->Frame().resize(400, 300);
        program->Frame().show();
        program->Core().Resize(120, 150);
    }
};

TEST(ReplotraRecorderWindow, SetupAndSendDataPrintOnTheRecorderAndKeepTheirKeys) {
    RecorderWindowRig rig("[Thermal Recorder]\nUnit Type=0\nPort Flag=7\nContrast=9\nDisplay Mode=3\n");
    EXPECT_EQ(rig.program->Recorder().Settings().portFlag, 0);
    EXPECT_EQ(rig.program->Recorder().Settings().contrast, 6);
    EXPECT_TRUE(rig.program->State(cmd::kRecorderSetup)->enabled);
    EXPECT_FALSE(rig.program->State(cmd::kRecorderSendData)->enabled);

    // Setup: Cancel changes nothing; OK with the EPC 9800, 0278h and a test block prints it.
    rig.program->runDialog = [](QDialog& dialog) {
        dialog.findChild<QComboBox*>("Select Recorder:")->setCurrentIndex(1);
        return false;
    };
    rig.program->Run(cmd::kRecorderSetup);
    EXPECT_EQ(rig.program->Recorder().Settings().unitType, 0);
    EXPECT_EQ(rig.port.BytesAccepted(), 0u);
    rig.program->runDialog = [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>("Select Recorder:")->currentIndex(), 0);
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("Print Test Block:")->isChecked());
        dialog.findChild<QComboBox*>("Select Recorder:")->setCurrentIndex(1);
        dialog.findChild<QComboBox*>("Port Addr:")->setCurrentIndex(1);
        dialog.findChild<QCheckBox*>("Print Test Block:")->setChecked(true);
        return true;
    };
    rig.program->Run(cmd::kRecorderSetup);
    EXPECT_EQ(rig.port.DataModes(), std::vector<char>{'A'});
    EXPECT_EQ(rig.port.Paper().size(), 512u);  // two passes of 256 lines
    EXPECT_EQ(rig.program->Recorder().Recorder().DataRegister(), 0x278);
    EXPECT_FALSE(rig.port.Claimed());

    // Send Data: the options dialog opens at the current values; Cancel sends nothing.
    ASSERT_TRUE(rig.program->Core().OpenPath(rig.line.File(0)));
    ASSERT_TRUE(rig.program->State(cmd::kRecorderSendData)->enabled);
    rig.program->runDialog = [](QDialog& dialog) {
        auto& options = static_cast<RecorderOptionsDialog&>(dialog);
        EXPECT_TRUE(options.ModeButton(3)->isChecked());
        EXPECT_EQ(options.ContrastValue()->text(), "6");
        EXPECT_FALSE(options.LargeFont()->isEnabled());
        return false;
    };
    rig.program->Run(cmd::kRecorderSendData);
    EXPECT_EQ(rig.port.Paper().size(), 512u);
    rig.program->runDialog = [](QDialog& dialog) {
        auto& options = static_cast<RecorderOptionsDialog&>(dialog);
        options.ModeButton(4)->setChecked(true);
        options.ContrastBar()->triggerAction(QAbstractSlider::SliderPageStepSub);  // a page step goes to 0
        options.ContrastBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(options.ContrastValue()->text(), "1");
        return true;
    };
    rig.program->Run(cmd::kRecorderSendData);
    EXPECT_EQ(rig.port.Paper().size(), 512u + 100u);
    EXPECT_EQ(rig.program->Recorder().LinesSent(), 100u);
    EXPECT_TRUE(rig.answers.Messages().empty());
    // The display's pings are not touched by the job.
    EXPECT_EQ(test::PingInColumn(rig.program->Core(), 0), 0);

    rig.program->Shutdown();
    const Profile& saved = rig.program->Settings();
    EXPECT_EQ(saved.GetInt("Thermal Recorder", "Unit Type", -1), 1);
    EXPECT_EQ(saved.GetInt("Thermal Recorder", "Port Flag", -1), 1);
    EXPECT_EQ(saved.GetInt("Thermal Recorder", "Display Mode", -1), 4);
    EXPECT_EQ(saved.GetInt("Thermal Recorder", "Contrast", -1), 1);
    EXPECT_EQ(saved.GetInt("Thermal Recorder", "Grid Size", -1), 0);
}

TEST(ReplotraRecorderWindow, ARecorderChosenInTheProfileIsSetUpWhenTheWindowIsUp) {
    RecorderWindowRig rig("[Thermal Recorder]\nUnit Type=1\n");
    EXPECT_EQ(rig.port.BytesAccepted(), 0u);
    rig.program->StartRecorder();
    EXPECT_EQ(rig.port.DataModes(), std::vector<char>{'A'});
    EXPECT_TRUE(rig.port.Paper().empty());
    EXPECT_FALSE(rig.port.Claimed());
}

// The profile's "Device" replaces the device of the port address; the open
// error names it and comes through the host once.
TEST(ReplotraRecorderWindow, TheProfileNamesTheRecorderDevice) {
    RecorderWindowRig rig("[Thermal Recorder]\nUnit Type=1\nDevice=/dev/velmora-no-such-port\n", false);
    rig.program->StartRecorder();
    ASSERT_EQ(rig.answers.Messages().size(), 1u);
    EXPECT_NE(rig.answers.Messages()[0].text.find("Recorder port failed"), std::string::npos);
    EXPECT_NE(rig.answers.Messages()[0].text.find("/dev/velmora-no-such-port"), std::string::npos);
}

}  // namespace
}  // namespace velmora::replotra_shell
