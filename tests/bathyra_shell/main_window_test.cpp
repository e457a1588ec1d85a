// Bathyra's window on the in-process simulator, on the offscreen platform:
// the window takes pings, its menus follow the sounder's blocks, commands
// change the simulated sounder, and it closes in order.
#include "bathyra/app/simulated_bus.h"
#include "bathyra/core/command_ids.h"
#include "bathyra/core/parameter_blocks.h"
#include "bathyra/shell/bathyra_program.h"
#include "bathyra/shell/echogram_widget.h"
#include "bathyra/shell/menu_table.h"
#include "platform/host/scripted_host.h"
#include "support/modal_answerer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace command_id;

using test::RunUntil;

// Message boxes go to the script (QtHost::SetAnswers); other modal dialogs
// (the About box) are recorded with their titles and labels and closed.
class DialogWatcher {
public:
    // Installs a ModalAnswerer whose callback gets each modal widget. Widgets that are not
    // QDialogs return false and are left alone. A dialog's title and every QLabel text are joined
    // with '|', recorded, and the dialog is accepted. An empty label shows up as two '|' in a row,
    // as in the About record below.
    DialogWatcher()
        : m_answerer([this](QWidget* modal) {
              auto* dialog = qobject_cast<QDialog*>(modal);
              if (dialog == nullptr) return false;
              std::string seen = dialog->windowTitle().toStdString();
              for (const QLabel* label : dialog->findChildren<QLabel*>()) seen += "|" + label->text().toStdString();
              dialogs.push_back(seen);
              dialog->accept();
              return true;
          }) {}
    // One entry per dialog, in the order the dialogs appeared.
    std::vector<std::string> dialogs;

private:
    test::ModalAnswerer m_answerer;
};

// Each test keeps its program in a local variable, which is destroyed before these fixture
// members. So m_answers, handed to the program through SetAnswers, outlives the program, and
// m_boxes stays installed until the program is gone.
class MainWindowTest : public testing::Test {
protected:
    // Simulated, fast pings with the chosen model. Tests change further fields on the copy
    // returned.
    BathyraOptions Options(SimModel model) const {
        BathyraOptions options;
        options.simulate = true;
        options.fast = true;
        options.simModel = model;
        return options;
    }

    // Start failing is reported with EXPECT, not ASSERT, so the program is still returned. A test
    // then fails later, on its own waits.
    std::unique_ptr<BathyraProgram> StartProgram(const BathyraOptions& options) {
        auto program = std::make_unique<BathyraProgram>(options, m_dir.file("Bathyra.ini"));
        program->Host().SetAnswers(&m_answers);
        std::string error;
        EXPECT_TRUE(program->Start(MakeSimulatedBus, nullptr, error)) << error;
        return program;
    }

    // Enabled and checked states are only updated by RefreshCommandStates, so it runs before every
    // read. A missing action records a failure and gives a default CommandState.
    static CommandState StateOfAction(BathyraProgram& program, int id) {
        program.Frame().RefreshCommandStates();
        QAction* action = program.Frame().Action(id);
        EXPECT_NE(action, nullptr) << id;
        return action ? CommandState{action->isEnabled(), action->isChecked()} : CommandState{};
    }

    // Copies the i-th scale label of the display's processing stage into a string.
    static std::string Label(BathyraProgram& program, std::size_t i) {
        return std::string(program.Display().Process()->Labels()[i]);
    }

    std::vector<std::string> Texts() const { return m_answers.MessageTexts(); }

    test::TempDir m_dir;
    ScriptedHost m_answers;
    DialogWatcher m_boxes;
};

TEST_F(MainWindowTest, TakesPingsAndItsMenusFollowTheSounder) {
    auto program = StartProgram(Options(SimModel::Dual));
    CBathyraView& view = program->View();
    ASSERT_TRUE(RunUntil([&] { return view.Running() && view.ParametersValid() && view.PingsProcessed() >= 30; }));

    // Status bar panes.
    EXPECT_EQ(program->Frame().MessagePane()->text().toStdString(), kIdlePrompt);
    EXPECT_EQ(program->Frame().MeasurementPane()->text().toStdString(), kMeasurementInitial);
    EXPECT_EQ(program->Frame().HostPane()->text().left(4).toStdString(), "OS: ");

    // Menus as the incoming blocks say.
    const CSounder& sounder = view.Sounder();
    // Unit commands are consecutive from kUnitsMetres and indexed by the Units parameter. Units 1
    // is the feet item checked after the change below.
    const int unitsId = kUnitsMetres + static_cast<int>(sounder.InA(parms_a::Units));
    EXPECT_EQ(StateOfAction(*program, unitsId), (CommandState{true, true}));
    EXPECT_EQ(StateOfAction(*program, kCheckForSounder).enabled, false);
    EXPECT_EQ(StateOfAction(*program, kFixMark).enabled, true);
    EXPECT_EQ(StateOfAction(*program, kBlankScreen).enabled, true);
    EXPECT_EQ(StateOfAction(*program, frame_command::kViewToolbar).enabled, false);  // shown inactive
    EXPECT_TRUE(StateOfAction(*program, frame_command::kViewStatusBar).checked);

    // Units: the sounder takes feet, the check mark moves, the scale relabels.
    program->Frame().Action(kUnitsFeet)->trigger();
    // The sounder takes the new value first. The scale labels change only once a later ping is
    // drawn with it, hence two separate waits.
    ASSERT_TRUE(RunUntil([&] { return sounder.InA(parms_a::Units) == 1; }));
    ASSERT_TRUE(RunUntil([&] { return Label(*program, 10).ends_with("ft"); }));
    EXPECT_EQ(StateOfAction(*program, kUnitsFeet), (CommandState{true, true}));
    EXPECT_EQ(StateOfAction(*program, kUnitsMetres), (CommandState{true, false}));

    // Fix Mark from the toolbar: the sounder marks an event (source 6, the
    // SCSI port), which the echogram annotates.
    EXPECT_TRUE(program->Display().Process()->Annotation().empty());
    program->Frame().ToolBarAction(kFixMark)->trigger();
    ASSERT_TRUE(RunUntil([&] { return !program->Display().Process()->Annotation().empty(); }));
    EXPECT_EQ(program->Display().Process()->Annotation().substr(0, 1), "P");

    // The picture shows the survey: dark echoes on the white background.
    ASSERT_TRUE(RunUntil([&] { return view.PingsProcessed() >= 100; }));
    // Samples every second pixel in both directions, leaving out the scale strip on the right, and
    // counts gray levels below 128 as echo.
    const QImage picture = program->ViewWidget()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width() - kScaleStripWidth; x += 2) {
            dark += qGray(picture.pixel(x, y)) < 128;
        }
    }
    EXPECT_GT(dark, 100);
    // Only checks that the window picture can be grabbed and saved into the temporary folder.
    EXPECT_TRUE(program->Frame().grab().save(QString::fromStdString(m_dir.file("bathyra_window.png"))));

    // Radio-like submenus of block A and block B.
    struct Choice {
        int id;
        std::function<bool()> inForce;
    };
    // Each choice pairs a command with a test on the sounder's reported blocks. The loop triggers
    // the command, waits until the block shows it, then expects the item checked.
    const std::vector<Choice> choices = {
        {kTvg40LogR, [&] { return sounder.InA(parms_a::TVG) == 2; }},
        {kPrimaryLf, [&] { return sounder.InA(parms_a::PrimaryChannel) == 1; }},
        // (external sync stops the simulated pings: it waits for a strobe)
        {kSyncExternal, [&] { return sounder.InB(parms_b::SyncModeFlag) == 1; }},
        {kDepthLogFirstFormat + 3, [&] { return sounder.InB(parms_b::DepthLogFlag) == 5; }},
    };
    for (const Choice& c : choices) {
        program->Frame().Action(c.id)->trigger();
        ASSERT_TRUE(RunUntil(c.inForce)) << c.id;
        EXPECT_EQ(StateOfAction(*program, c.id), (CommandState{true, true})) << c.id;
    }

    // Blank Screen from the toolbar clears the echogram.
    program->Frame().ToolBarAction(kBlankScreen)->trigger();
    // Read straight after the trigger with no wait, so clearing takes effect inside the trigger
    // call.
    EXPECT_EQ(program->Display().Process()->CurrentColumn(), 0);
    EXPECT_EQ(program->Display().Surfaces().PixelAt(5, 100), echo_colour::kWhite);

    // The status bar hides and shows again; the About box tells the part and version.
    program->Frame().Action(frame_command::kViewStatusBar)->trigger();
    EXPECT_FALSE(StateOfAction(*program, frame_command::kViewStatusBar).checked);
    program->Frame().Action(frame_command::kViewStatusBar)->trigger();
    EXPECT_TRUE(StateOfAction(*program, frame_command::kViewStatusBar).checked);
    program->Frame().ToolBarAction(kAppAbout)->trigger();
    // Message boxes go to the script, not the watcher, so the About box is the only dialog
    // expected here.
    ASSERT_EQ(m_boxes.dialogs.size(), 1u);
    EXPECT_EQ(m_boxes.dialogs[0], "About Bathyra||Bathyra Application|Part #: Q71-58146  Ver. #: 2.01");

    // Exit closes the window, ends with status 0 and writes the profile with all three sections.
    // No message box may have been shown during the run.
    program->Frame().Action(kAppExit)->trigger();
    EXPECT_FALSE(program->Frame().isVisible());
    EXPECT_EQ(program->ExitStatus(), 0);
    const std::string profile = test::ReadFileText(m_dir.file("Bathyra.ini"));
    EXPECT_NE(profile.find("[Display Settings]"), std::string::npos);
    EXPECT_NE(profile.find("[Event Annotation]"), std::string::npos);
    EXPECT_NE(profile.find("[Main Window]"), std::string::npos);
    EXPECT_TRUE(Texts().empty());
}

// With no simulated sounder, the program reports "No echosounder found" through the script. The
// search stays enabled, the block commands stay disabled, and closing gives a non-zero exit
// status.
TEST_F(MainWindowTest, WithoutASounderOnlyTheSearchIsEnabled) {
    auto program = StartProgram(Options(SimModel::None));
    ASSERT_TRUE(RunUntil([&] { return !Texts().empty(); }));
    EXPECT_EQ(Texts()[0], "No echosounder found");
    EXPECT_EQ(StateOfAction(*program, kCheckForSounder), (CommandState{true, false}));
    for (int id : {kUnitsMetres, kTvgOff, kSyncInternal, kPrimaryHf, kDepthLogNone}) {
        EXPECT_FALSE(StateOfAction(*program, id).enabled) << id;
    }
    // A toolbar button of a disabled command does nothing.
    program->Frame().RefreshCommandStates();
    EXPECT_FALSE(program->Frame().ToolBarAction(kFixMark)->isEnabled());
    program->Frame().close();
    EXPECT_NE(program->ExitStatus(), 0);
}

// The profile Rect is left, top, right, bottom: 740-100 gives a width of 640 and 560-80 a height
// of 480. Reverse video from the options applies to this run only, so the profile still says
// Reverse Video=0 afterwards.
TEST_F(MainWindowTest, SettingsFromTheProfileAndTheCommandLine) {
    test::WriteFileText(m_dir.file("Bathyra.ini"),
                        "[Display Settings]\nMode=4\nColour Mode=1\n[Main Window]\nRect=0100 0080 0740 0560\n");
    BathyraOptions options = Options(SimModel::Dual);
    options.display.reverseVideo = true;  // for this run only
    auto program = StartProgram(options);
    EXPECT_EQ(program->Display().Settings().mode, display_mode::kStacked);
    EXPECT_TRUE(program->Display().Settings().colour);
    EXPECT_TRUE(program->Display().Settings().reverseVideo);
    EXPECT_EQ(program->Frame().geometry(), QRect(100, 80, 640, 480));
    ASSERT_TRUE(RunUntil([&] { return program->View().PingsProcessed() >= 5; }));
    program->Frame().close();
    const std::string profile = test::ReadFileText(m_dir.file("Bathyra.ini"));
    EXPECT_NE(profile.find("Mode=4"), std::string::npos);
    EXPECT_NE(profile.find("Reverse Video=0"), std::string::npos);
    EXPECT_NE(profile.find("Rect=0100 0080 0740 0560"), std::string::npos);
}

}  // namespace
}  // namespace velmora
