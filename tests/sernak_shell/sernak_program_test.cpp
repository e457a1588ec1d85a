// Sernak's window program offscreen against the simulated sounder's COM3 on
// a pty: start-up on a named port, the menus after the scan, commands from the
// menu, the profile written at the end; and the PC Port dialog's presets.

#include "platform/host/scripted_host.h"
#include "sernak_shell/sernak_window_rig.h"
#include "serial/shell/connection_status_dialog.h"
#include "sernak/shell/identification_dialog.h"
#include "sernak/shell/port_dialogs.h"
#include "sernak/shell/sernak_program.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "support/modal_answerer.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST(SernakProgram, StartsOnANamedPortAndRunsMenuCommands) {
    SernakWindowRig rig;
    ASSERT_TRUE(rig.started) << rig.error;
    {
        Profile profile(rig.ProfilePath());
        SernakProgram program(rig.host, profile);
        program.Core().SetSettings({19200, 8, 0, 0});  // wrong: the search finds 9600
        ASSERT_EQ(program.Start(rig.com3.DevicePath(), false), kLinkOpen);
        EXPECT_EQ(program.Core().Status().Line(3), kScanReadText);
        SernakFrame& frame = program.Frame();
        ASSERT_TRUE(frame.Action(MenuItem::UnitsFeet)->isEnabled());
        EXPECT_TRUE(frame.Action(MenuItem::UnitsMeters)->isChecked());
        frame.Action(MenuItem::UnitsFeet)->trigger();
        EXPECT_EQ(program.Core().Status().Line(1), "Working units modification was successful.");
        EXPECT_TRUE(frame.Action(MenuItem::UnitsFeet)->isChecked());
        rig.answers.QueueOkCancel(false);
        frame.Action(MenuItem::SyncExternal)->trigger();
        EXPECT_EQ(rig.sounder.Parameter(sim::Field::SyncModeFlag), 0u);
        QString version;
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* box = dynamic_cast<IdentificationDialog*>(modal);
            if (!box) return false;
            if (auto* value = box->findChild<QLabel*>("MPM Firmware Version #: value")) version = value->text();
            box->accept();
            return true;
        });
        frame.Action(MenuItem::Identification)->trigger();
        EXPECT_EQ(answerer.Answered(), 1);
        EXPECT_EQ(version, "4.20");
        EXPECT_TRUE(rig.answers.MessageTexts().empty());
    }
    // The profile remembers the device and the settings found.
    Profile saved(rig.ProfilePath());
    EXPECT_EQ(saved.GetString("PC Port", "Device"), rig.com3.DevicePath());
    EXPECT_EQ(saved.GetInt("PC Port", "Baud Rate", 0), 9600);
}

TEST(SernakProgram, CancelInTheConnectionStatusDialogAbandonsTheSearch) {
    SernakWindowRig rig;
    ASSERT_TRUE(rig.started) << rig.error;
    Profile profile(rig.ProfilePath());
    SernakProgram program(rig.host, profile);
    program.Core().SetSettings({19200, 8, 0, 0});  // silent: COM3 runs at 9600
    program.Frame().show();
    // The click is handled the first time the search lets Qt handle input.
    QString attempt;
    QTimer::singleShot(0, [&] {
        auto* dialog = program.Frame().findChild<ConnectionStatusDialog*>();
        ASSERT_NE(dialog, nullptr);
        attempt = dialog->Attempt();
        program.Frame().close();  // deferred: the search runs
        EXPECT_TRUE(program.Frame().isVisible());
        dialog->CancelButton()->click();
    });
    EXPECT_EQ(program.Start(rig.com3.DevicePath(), false), kLinkAbandoned);
    EXPECT_EQ(attempt, "Testing 19200, none, 8 data, 1 stop...");  // the remembered settings were tried
    EXPECT_EQ(program.Core().Status().Line(1), "User has aborted the communications link initialization.");
    EXPECT_FALSE(program.Core().Port().IsOpen());
    EXPECT_EQ(program.Frame().findChild<ConnectionStatusDialog*>(), nullptr);  // gone with the search
    EXPECT_FALSE(program.Frame().Action(MenuItem::Rescan)->isEnabled());
    EXPECT_TRUE(program.Frame().Action(MenuItem::PcPort)->isEnabled());
    EXPECT_FALSE(program.Frame().isVisible());  // closed once the search ended
}

TEST(SernakProgram, PcPortDialogPresetsAndResult) {
    EXPECT_EQ(PresetBaud(57600), 19200);
    EXPECT_EQ(PresetBaud(1200), 1200);
    PcPortDialog dialog({"/dev/ttyS0", "/dev/ttyUSB0"}, "/dev/pts/4", {57600, 7, 1, 1});
    EXPECT_EQ(dialog.Bauds()->checkedId(), 19200);
    EXPECT_EQ(dialog.Stops()->checkedId(), 1);  // any code but 0 presets "2"
    EXPECT_EQ(dialog.Path(), "/dev/pts/4");    // a path the user named is kept
    EXPECT_EQ(dialog.Settings(), (LineSettings{19200, 7, 1, 2}));
    dialog.Bauds()->button(38400)->click();
    dialog.Stops()->button(0)->click();
    dialog.Ports()->setCurrentIndex(1);
    EXPECT_EQ(dialog.Settings(), (LineSettings{38400, 7, 1, 0}));
    EXPECT_EQ(dialog.Path(), "/dev/ttyUSB0");
}

}  // namespace
}  // namespace velmora::test
