// Replotra's window: the frame's menus, toolbar and accelerators with their
// identifiers, what is enabled before and after a line is opened, the
// dialogs, the data windows following the mouse, and the profile at shutdown.
#include "replotra/shell/replotra_program.h"

#include "replay_rig.h"
#include "replotra/core/command_ids.h"
#include "replotra/shell/about_box.h"
#include "replotra/shell/contrast_dialog.h"
#include "replotra/shell/settings_dialog.h"
#include "platform/host/scripted_host.h"

#include <QAction>
#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolBar>

#include <gtest/gtest.h>

namespace velmora::replotra_shell {
namespace {

namespace cmd = replotra_command;

// Each rig writes its own two-file line of 60 and 40 pings, Huffman coded, and a profile in its
// own temporary folder, so no test sees another's settings.
struct WindowRig {
    test::TempDir config;
    test::RecordedLine line;
    // Message boxes and file choosers are answered here, never as modal windows.
    ScriptedHost answers;
    std::unique_ptr<ReplotraProgram> program;

    explicit WindowRig(const std::string& profileText = {}) {
        // An empty text writes no file, so the program starts with every profile value at its
        // default.
        if (!profileText.empty()) test::WriteFileText(config.file("Replotra.ini"), profileText);
        line.Make({60, 40}, true);
        program = std::make_unique<ReplotraProgram>(Profile(config.file("Replotra.ini")), 200);
        program->Host().SetAnswers(&answers);
        program->Frame().resize(400, 300);
        program->Frame().show();
        // The core view is set to 120 by 150. The later checks on mouse columns and on 100 pings
        // fitting the view depend on this size.
        program->Core().Resize(120, 150);
    }
    // State gives no value for an identifier it does not know. value_or turns that into a
    // disabled, unchecked state, so the helpers never fail on a missing entry.
    bool Enabled(int id) { return program->State(id).value_or(CommandEnabling{}).enabled; }
    bool Checked(int id) { return program->State(id).value_or(CommandEnabling{}).checked; }
};

TEST(ReplotraWindow, MenusToolbarAndAcceleratorsCarryTheirIdentifiers) {
    WindowRig rig;
    QStringList menus;
    for (QAction* action : rig.program->Frame().menuBar()->actions()) menus << action->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Display", "&View", "&Help"}));
    for (int id : {cmd::kFileOpen, cmd::kSaveToBitmap, cmd::kFileClose, cmd::kRecorderSetup, cmd::kRecorderSendData,
                   cmd::kPrint, cmd::kPrintSetup, cmd::kExit, cmd::kDisplayContrast, cmd::kDisplaySettings,
                   cmd::kEventAnnotation, cmd::kLineLeft, cmd::kLineRight, cmd::kPageLeft, cmd::kPageRight,
                   cmd::kLfChannelData, cmd::kHfChannelData, cmd::kParameterData, cmd::kViewToolbar,
                   cmd::kViewStatusBar, cmd::kHelpTopics, cmd::kAbout}) {
        QAction* action = rig.program->Frame().Action(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_FALSE(action->statusTip().isEmpty()) << id;
    }
    EXPECT_EQ(rig.program->Frame().Action(cmd::kFileOpen)->text(), "&Open...");
    EXPECT_EQ(rig.program->Frame().Action(cmd::kAbout)->text(), "&About Replotra...");
    QList<int> buttons;
    for (QAction* action : rig.program->Frame().ToolBar()->actions()) {
        // A separator is recorded as 0 and any other button as the command identifier in its data,
        // so the expected list checks both the button order and the gaps.
        buttons << (action->isSeparator() ? 0 : action->data().toInt());
    }
    const QList<int> expected{cmd::kExit,      0, cmd::kFileOpen, cmd::kSaveToBitmap, cmd::kPrint, 0,
                              cmd::kPageLeft,  cmd::kLineLeft,   cmd::kLineRight,    cmd::kPageRight, 0,
                              cmd::kHfChannelData, cmd::kLfChannelData, 0, cmd::kAbout, 0, cmd::kContextHelp};
    EXPECT_EQ(buttons, expected);
    // Accelerators are QShortcut children named "accelerator" followed by the command identifier,
    // and the test finds them by that name.
    auto* open = rig.program->Frame().findChild<QShortcut*>(QString("accelerator%1").arg(cmd::kFileOpen));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->key(), QKeySequence("Ctrl+O"));
    EXPECT_NE(rig.program->Frame().findChild<QShortcut*>(QString("accelerator%1").arg(cmd::kPrint)), nullptr);
    EXPECT_NE(std::string(kAboutText).find("2.00"), std::string::npos);
    // A highlighted item's prompt shows in the message pane; then the idle prompt again.
    QLabel* pane = rig.program->Frame().MessagePane();
    EXPECT_EQ(pane->text(), "Ready");
    // showStatusText sends the action's status tip to the frame, which shows it in the message
    // pane. A status-tip event with empty text brings back "Ready".
    rig.program->Frame().Action(cmd::kPageRight)->showStatusText(&rig.program->Frame());
    EXPECT_EQ(pane->text(), "Scroll the echogram a quarter of the view to the right");
    QStatusTipEvent clear{QString()};
    QCoreApplication::sendEvent(&rig.program->Frame(), &clear);
    EXPECT_EQ(pane->text(), "Ready");
}

TEST(ReplotraWindow, EnablingFollowsTheOpenDataSet) {
    WindowRig rig;
    EXPECT_TRUE(rig.Enabled(cmd::kFileOpen));
    EXPECT_TRUE(rig.Enabled(cmd::kRecorderSetup));
    for (int id : {cmd::kFileClose, cmd::kSaveToBitmap, cmd::kDisplayContrast, cmd::kLineRight, cmd::kPrint,
                   cmd::kRecorderSendData, cmd::kParameterData}) {
        EXPECT_FALSE(rig.Enabled(id)) << id;
    }
    // RefreshCommandStates copies the program's command states onto the QActions. The action
    // checks come after it so that they see the states just computed.
    rig.program->Frame().RefreshCommandStates();
    EXPECT_FALSE(rig.program->Frame().Action(cmd::kFileClose)->isEnabled());
    ASSERT_TRUE(rig.program->Core().OpenPath(rig.line.File(1)));
    rig.program->Frame().RefreshCommandStates();
    EXPECT_FALSE(rig.program->Frame().Action(cmd::kFileOpen)->isEnabled());
    for (int id : {cmd::kFileClose, cmd::kDisplayContrast, cmd::kDisplaySettings, cmd::kEventAnnotation,
                   cmd::kLineLeft, cmd::kPageRight, cmd::kPrint, cmd::kRecorderSendData, cmd::kHfChannelData}) {
        EXPECT_TRUE(rig.program->Frame().Action(id)->isEnabled()) << id;
    }
    // Save to Bitmap stays disabled even with a line open, in the menu and on the toolbar alike.
    EXPECT_FALSE(rig.program->Frame().Action(cmd::kSaveToBitmap)->isEnabled());
    EXPECT_FALSE(rig.program->Frame().ToolBarAction(cmd::kSaveToBitmap)->isEnabled());
    rig.program->Run(cmd::kFileClose);
    EXPECT_FALSE(rig.program->Core().IsOpen());
    EXPECT_TRUE(rig.Enabled(cmd::kFileOpen));
}

// runDialog takes the place of the modal loop, and its return value counts as OK (true) or Cancel
// (false). Setting contrast to 4 and then cancelling leaves it at 0.
TEST(ReplotraWindow, DialogsChangeTheDisplayOnlyOnOk) {
    WindowRig rig;
    ASSERT_TRUE(rig.program->Core().OpenPath(rig.line.File(0)));
    rig.program->runDialog = [](QDialog& dialog) {
        static_cast<ContrastDialog&>(dialog).Bar()->setValue(4);
        return false;  // Cancel
    };
    rig.program->Run(cmd::kDisplayContrast);
    EXPECT_EQ(rig.program->Core().Values().display.contrast, 0);
    rig.program->runDialog = [](QDialog& dialog) {
        auto& contrast = static_cast<ContrastDialog&>(dialog);
        // From 0, a single page step reaches 6, the top of the range that the settings test holds
        // contrast to.
        contrast.Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);  // a page step goes to 6
        EXPECT_EQ(contrast.ValueLabel()->text(), "6");
        return true;
    };
    rig.program->Run(cmd::kDisplayContrast);
    EXPECT_EQ(rig.program->Core().Values().display.contrast, 6);
    rig.program->runDialog = [](QDialog& dialog) {
        static_cast<SettingsDialog&>(dialog).ModeButton(4)->setChecked(true);
        return true;
    };
    rig.program->Run(cmd::kDisplaySettings);
    EXPECT_EQ(rig.program->Core().Values().display.displayMode, 4);
}

// The profile marks the HF window active. A cancelled file choice opens nothing. The chosen file
// opens the line and brings back the HF window. Both choices go through the scripted host, so it
// counts two file dialogs.
TEST(ReplotraWindow, FileOpenAsksThroughTheHostAndReopensActiveWindows) {
    WindowRig rig("[HF Data Window]\nBox Active=1\n");
    rig.answers.QueueFile(std::nullopt);
    rig.program->Run(cmd::kFileOpen);
    EXPECT_FALSE(rig.program->Core().IsOpen());
    rig.answers.QueueFile(rig.line.File(0));
    rig.program->Run(cmd::kFileOpen);
    EXPECT_TRUE(rig.program->Core().IsOpen());
    EXPECT_NE(rig.program->Window(DataWindowKind::Hf), nullptr);
    EXPECT_EQ(rig.answers.FileDialogs().size(), 2u);
    EXPECT_TRUE(rig.answers.Messages().empty());
}

TEST(ReplotraWindow, DataWindowsFollowTheMouseAndRememberTheirPlace) {
    WindowRig rig;
    ASSERT_TRUE(rig.program->Core().OpenPath(rig.line.File(0)));
    rig.program->Run(cmd::kParameterData);
    rig.program->Run(cmd::kLfChannelData);
    DataWindow* parameters = rig.program->Window(DataWindowKind::Parameter);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->windowTitle(), "Parameters");
    EXPECT_TRUE(rig.Checked(cmd::kParameterData));
    // OnMouse takes a view column, and the ping shown is the window start plus that column. Record
    // numbers count from 1: with the window at 0, column 7 shows Record # 8, written "00008" in
    // the LF window.
    rig.program->OnMouse(7);
    const int ping = rig.program->Core().Place().windowStart + 7;
    EXPECT_EQ(parameters->ValueOf("Record #:"), QString::number(ping + 1));
    EXPECT_EQ(rig.program->Window(DataWindowKind::Lf)->ValueOf("CHANNEL ID:"), "LF");
    EXPECT_EQ(rig.program->Window(DataWindowKind::Lf)->ValueOf("Record #:"), QString("%1").arg(ping + 1, 5, 10, QChar('0')));
    // A negative column leaves each window showing the ping it showed before.
    rig.program->OnMouse(-4);  // left of the view: ignored
    EXPECT_EQ(parameters->ValueOf("Record #:"), QString::number(ping + 1));
    parameters->setGeometry(33, 44, 250, 300);
    // Running Parameter Data a second time closes the window and keeps its geometry, so windows[2]
    // now has the left edge 33 set just before.
    rig.program->Run(cmd::kParameterData);
    EXPECT_EQ(rig.program->Window(DataWindowKind::Parameter), nullptr);
    EXPECT_FALSE(rig.Checked(cmd::kParameterData));
    EXPECT_EQ(rig.program->Core().Values().windows[2].rect.left, 33);
    // At shutdown the LF window closes but stays active for the next start.
    rig.program->Shutdown();
    const std::string text = test::ReadFileText(rig.config.file("Replotra.ini"));
    const std::size_t lf = text.find("[LF Data Window]");
    ASSERT_NE(lf, std::string::npos) << text;
    // The search for "Box Active=" starts at the LF section header, and 12 characters is the
    // length of "Box Active=1", so the match is to that section's key alone.
    EXPECT_EQ(text.compare(text.find("Box Active=", lf), 12, "Box Active=1"), 0) << text;
    EXPECT_EQ(text.find("[Main Window]"), std::string::npos) << text;  // never written
}

// The profile marks only the parameter window active and gives it a rect, but windows open only
// once a line is open.
TEST(ReplotraWindow, ALineNamedAtStartOpensWithTheWindowsThatWereActive) {
    WindowRig rig("[Parameter Data Window]\nBox Active=1\nRect=0050 0060 0300 0400\n");
    EXPECT_EQ(rig.program->Window(DataWindowKind::Parameter), nullptr);  // not before a line is open
    // 001_9999.vmb is a name in the line's folder that the writer did not make. Opening it fails
    // with the log mismatch message and opens no window.
    EXPECT_FALSE(rig.program->OpenAtStart(rig.line.dir.file("001_9999.vmb")));
    EXPECT_EQ(rig.answers.MessageTexts(), std::vector<std::string>{std::string(vmb_message::kLogMismatch)});
    EXPECT_EQ(rig.program->Window(DataWindowKind::Parameter), nullptr);
    ASSERT_TRUE(rig.program->OpenAtStart(rig.line.File(1)));
    EXPECT_EQ(rig.program->Core().Place().windowStart, 0);  // 100 pings fit the view
    DataWindow* parameters = rig.program->Window(DataWindowKind::Parameter);
    ASSERT_NE(parameters, nullptr);
    // The reopened window takes the rect from the profile, while HF, not marked active there,
    // stays closed.
    EXPECT_EQ(parameters->Rect(), (ScreenRect{50, 60, 300, 400}));
    EXPECT_EQ(rig.program->Window(DataWindowKind::Hf), nullptr);
}

TEST(ReplotraWindow, ThePaintedViewIsTheOffScreenImage) {
    WindowRig rig;
    ASSERT_TRUE(rig.program->Core().OpenPath(rig.line.File(0)));
    EchoViewWidget& view = rig.program->View();
    view.resize(120, 150);
    QImage shown(view.size(), QImage::Format_RGB32);
    view.render(&shown);
    const QImage& image = rig.program->Core().Image();
    ASSERT_GE(image.width(), 100);
    // Every ninth column of the first 100 and every thirteenth row are sampled, and each one must
    // match the core's image exactly.
    for (int x = 0; x < 100; x += 9) {
        for (int y = 0; y < std::min(image.height(), 150); y += 13) {
            ASSERT_EQ(shown.pixel(x, y), image.pixel(x, y)) << x << "," << y;
        }
    }
}

// A picture of the window with a line open, for a person to look at:
// replotra_window.png in the build folder.
TEST(ReplotraWindow, SavesAPictureOfTheWindow) {
    WindowRig rig;
    rig.program->Frame().resize(900, 520);
    // Processing events lets the resize take effect before the line opens, so the grab is 900
    // pixels wide.
    QCoreApplication::processEvents();
    ASSERT_TRUE(rig.program->Core().OpenPath(rig.line.File(0)));
    const QImage picture = rig.program->Frame().grab().toImage();
    EXPECT_EQ(picture.width(), 900);
    const QByteArray folder = qgetenv("VELMORA_BINARY_DIR");
    // The picture is saved only when VELMORA_BINARY_DIR is set. Without it, only the width is
    // checked.
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + "/replotra_window.png"));
    }
}

// A placement needs a rect of four fields, so an empty profile or a two-field rect gives none.
// With a good rect, Maximized=1 sets maximized, and iconic stays false because no key for it was
// written.
TEST(ReplotraWindow, WindowPlacementIsReadOnlyFromWellFormedRects) {
    Profile profile;
    EXPECT_FALSE(ReadWindowPlacement(profile));
    profile.WriteString("Main Window", "Rect", "0010 0020");
    EXPECT_FALSE(ReadWindowPlacement(profile));
    profile.WriteString("Main Window", "Rect", "0010 0020 0500 0400");
    profile.WriteInt("Main Window", "Maximized", 1);
    const auto placement = ReadWindowPlacement(profile);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->rect, (ScreenRect{10, 20, 500, 400}));
    EXPECT_TRUE(placement->maximized);
    EXPECT_FALSE(placement->iconic);
}

}  // namespace
}  // namespace velmora::replotra_shell
