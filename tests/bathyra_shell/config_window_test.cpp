// Configuration files and program settings in Bathyra's window, on the
// in-process simulator and the offscreen platform: the "Load Config", "Save
// Config" and "3 Minute Check" items with their enabling and check mark, and
// the settings a run writes and the next one reads.
#include "bathyra/app/simulated_bus.h"
#include "bathyra/core/command_ids.h"
#include "bathyra/core/parameter_blocks.h"
#include "bathyra/shell/bathyra_program.h"
#include "platform/host/scripted_host.h"
#include "support/modal_answerer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace command_id;

using test::RunUntil;

class ConfigWindowTest : public testing::Test {
protected:
    std::unique_ptr<BathyraProgram> StartProgram() {
        BathyraOptions options;
        options.simulate = true;
        options.fast = true;
        auto program = std::make_unique<BathyraProgram>(options, m_dir.file("Bathyra.ini"));
        // File choosers and message boxes are answered by the script, never as modal windows.
        program->Host().SetAnswers(&m_answers);
        std::string error;
        EXPECT_TRUE(program->Start(MakeSimulatedBus, nullptr, error)) << error;
        return program;
    }

    static CommandState StateOf(BathyraProgram& program, int id) {
        program.Frame().RefreshCommandStates();
        QAction* action = program.Frame().Action(id);
        EXPECT_NE(action, nullptr) << id;
        return action ? CommandState{action->isEnabled(), action->isChecked()} : CommandState{};
    }

    std::string Profile() const { return test::ReadFileText(m_dir.file("Bathyra.ini")); }

    test::TempDir m_dir;
    ScriptedHost m_answers;
};

TEST_F(ConfigWindowTest, SaveLoadAndTheThreeMinuteCheckFromTheMenus) {
    auto program = StartProgram();
    CBathyraView& view = program->View();
    EXPECT_FALSE(StateOf(*program, kLoadConfig).enabled);  // before the sounder is found
    ASSERT_TRUE(RunUntil([&] { return view.Running() && view.ParametersValid() && view.PingsProcessed() >= 3; }));
    for (int id : {kLoadConfig, kSaveConfig, kThreeMinuteCheck}) {
        EXPECT_EQ(StateOf(*program, id), (CommandState{true, false})) << id;
    }

    // Save Config: the sounder's setup as the sounder reported it.
    const std::string saved = m_dir.file("setup.cfg");
    m_answers.QueueFile(saved);
    program->Frame().Action(kSaveConfig)->trigger();
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(saved); }));
    const std::string text = test::ReadFileText(saved);
    EXPECT_EQ(text.rfind("[File Recording: remote Control Mode only]\n", 0), 0u);
    EXPECT_NE(text.find("\nRange=" + std::to_string(view.Sounder().InA(parms_a::Range)) + "\t"), std::string::npos);

    // Load Config: the sounder takes the file's values.
    const std::string changed = m_dir.file("changed.cfg");
    test::WriteFileText(changed, "Range=6\r\nTVG=3\r\n");
    m_answers.QueueFile(changed);
    program->Frame().Action(kLoadConfig)->trigger();
    ASSERT_TRUE(RunUntil([&] { return view.Sounder().InA(parms_a::Range) == 6 && view.Sounder().InA(parms_a::TVG) == 3; }));
    EXPECT_EQ(StateOf(*program, kTvgBottomReferenced), (CommandState{true, true}));

    // Load the saved file: the setup is back.
    m_answers.QueueFile(saved);
    program->Frame().Action(kLoadConfig)->trigger();
    ASSERT_TRUE(RunUntil([&] { return view.Sounder().InA(parms_a::TVG) != 3; }));

    // 3 Minute Check, checked while it runs, from the menu and the toolbar.
    m_answers.QueueFile(changed);
    program->Frame().Action(kThreeMinuteCheck)->trigger();
    ASSERT_TRUE(RunUntil([&] { return view.RemoteControl().Active(); }));
    EXPECT_EQ(StateOf(*program, kThreeMinuteCheck), (CommandState{true, true}));
    EXPECT_TRUE(program->Frame().ToolBarAction(kThreeMinuteCheck)->isChecked());
    ASSERT_TRUE(RunUntil([&] { return view.Sounder().InA(parms_a::TVG) == 3; }));
    program->Frame().ToolBarAction(kThreeMinuteCheck)->trigger();
    EXPECT_FALSE(view.RemoteControl().Active());
    EXPECT_EQ(StateOf(*program, kThreeMinuteCheck), (CommandState{true, false}));

    // A cancelled chooser does nothing.
    m_answers.QueueFile(std::nullopt);
    program->Frame().Action(kLoadConfig)->trigger();
    EXPECT_EQ(m_answers.FileDialogs().size(), 5u);
    EXPECT_TRUE(m_answers.MessageTexts().empty());
    program->Frame().close();
    EXPECT_EQ(program->ExitStatus(), 0);
}

// The 3 Minute Check with "RecentDepths" on: a file in the configured folder
// with a line for every ping taken while the mode runs.
TEST_F(ConfigWindowTest, TheThreeMinuteCheckWritesEveryPingToARecentDepthsFile) {
    std::filesystem::create_directory(m_dir.file("recent"));
    const std::string watched = m_dir.file("watched.cfg");
    test::WriteFileText(watched, "RecentDepths=on\nPath=" + m_dir.file("recent") + "\n");
    auto program = StartProgram();
    CBathyraView& view = program->View();
    ASSERT_TRUE(RunUntil([&] { return view.Running() && view.ParametersValid() && view.PingsProcessed() >= 3; }));

    m_answers.QueueFile(watched);
    ASSERT_TRUE(StateOf(*program, kThreeMinuteCheck).enabled);
    program->Frame().Action(kThreeMinuteCheck)->trigger();
    ASSERT_TRUE(view.RemoteControl().Active()) << ::testing::PrintToString(m_answers.MessageTexts());
    const std::uint64_t first = view.PingsProcessed();
    ASSERT_TRUE(RunUntil([&] { return view.PingsProcessed() >= first + 40; }));
    program->Frame().Action(kThreeMinuteCheck)->trigger();
    ASSERT_FALSE(view.RemoteControl().Active());
    const std::uint64_t pings = view.PingsProcessed() - first;

    std::size_t lines = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.file("recent"))) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.size() == 17 && name[0] == 's' && name.ends_with(".dat")) << name;
        const std::string text = test::ReadFileText(entry.path().string());
        for (char c : text) lines += c == '\n';
        ++files;
    }
    // A rotation comes only every three minutes: one file.
    EXPECT_EQ(files, 1);
    EXPECT_EQ(lines, pings);
    EXPECT_TRUE(m_answers.MessageTexts().empty());
    program->Frame().close();
}

TEST_F(ConfigWindowTest, AFirstRunWritesTheDefaultsAndTheNextRunReadsWhatWasLeft) {
    {
        auto program = StartProgram();
        EXPECT_EQ(program->View().PingInterval(), 50u);
        EXPECT_TRUE(program->View().Dialogs().ToReopen(true, true).empty());
        ASSERT_TRUE(RunUntil([&] { return program->View().PingsProcessed() >= 2; }));
        program->Frame().close();
    }
    const std::string first = Profile();
    for (const char* expected :
         {"[Display Settings]\nMode=3\nScroll=0\nContrast=0\nEchoGram On=1\nColour Mode=0\nReverse Video=0\n"
          "Heave Overlay=0\nCorrected Overlay=0\nUncorrected Overlay=0\nEmbedded Grid Text=0\n",
          "[Event Annotation]\nSource Code=1\nEvent Number=1\nTime Stamp=1\nHF Depth=1\nLF Depth=1\n"
          "GPS Position=0\nHeave=0\n",
          "[PC Sync]\nPing Interval=50\n", "[BarCheck]\nBox Active=0\nRect=0035 0040 0210 0270\n",
          "[DepthsDisplay]\nBox Active=0\nRect=0025 0060 0265 0195\n", "[Main Window]\nRect="}) {
        EXPECT_NE(first.find(expected), std::string::npos) << expected;
    }

    // The palette test (mode 99) is kept as the mode it stands in for.
    {
        auto program = StartProgram();
        ASSERT_TRUE(RunUntil([&] { return program->View().Running(); }));
        program->Display().Settings().paletteTestMode = display_mode::kScopeDual;
        program->Display().Settings().mode = display_mode::kPaletteTest;
        program->View().ApplyPingInterval(80);
        program->View().Dialogs().Opened(ControlDialog::Controls);
        program->View().Dialogs().Closed(ControlDialog::Controls, {100, 120, 420, 450}, DialogClose::AtShutdown);
        program->Frame().close();
    }
    EXPECT_NE(Profile().find("[Display Settings]\nMode=7\n"), std::string::npos);
    {
        auto program = StartProgram();
        EXPECT_EQ(program->Display().Settings().mode, display_mode::kScopeDual);
        EXPECT_EQ(program->View().PingInterval(), 80u);
        EXPECT_EQ(program->View().Dialogs().ToReopen(true, true), std::vector<ControlDialog>{ControlDialog::Controls});
        EXPECT_EQ(program->View().Dialogs().Rect(ControlDialog::Controls), (ScreenRect{100, 120, 420, 450}));
        program->Frame().close();
    }
}

}  // namespace
}  // namespace velmora
