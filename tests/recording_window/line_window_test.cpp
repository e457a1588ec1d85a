// Bathyra's window on the in-process simulator: Record, Start Line with the
// Line File Setup dialog, pings, then End Line, leave a complete line.
#include "bathyra/app/simulated_bus.h"
#include "bathyra/core/command_ids.h"
#include "bathyra/dialogs/line_file_setup_dialog.h"
#include "bathyra/shell/bathyra_program.h"
#include "common/vmb_verify.h"
#include "platform/host/scripted_host.h"
#include "support/modal_answerer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

// Every wait in this file uses the shared helper with the same limit of 120000.
bool RunUntil(const std::function<bool()>& done) { return test::RunUntil(done, 120000); }

bool ReadOnly(const std::string& path) {
    struct stat st {};
    // A file counts as read-only only if stat succeeds and no write bit is set for owner, group or
    // others.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

std::vector<std::string> LogNames(const std::string& path) {
    const std::string bytes = test::ReadFileText(path);
    std::vector<std::string> names;
    // A line log is read as 13-byte records, each taken as a NUL-terminated file name. A trailing
    // part shorter than 13 bytes is ignored.
    for (std::size_t at = 0; at + 13 <= bytes.size(); at += 13) names.emplace_back(bytes.c_str() + at);
    return names;
}

// Fills in the Line File Setup dialog when it comes up: line 7, folder "lines"
// under the current one, every format, compressed.
class DialogDriver {
public:
    DialogDriver()
        : m_answerer([this](QWidget* modal) {
              auto* dialog = qobject_cast<LineFileSetupDialog*>(modal);
              // Returning false leaves any other modal window unanswered by this driver.
              if (dialog == nullptr) return false;
              ++dialogs;
              dialog->findChild<QLineEdit*>("lineNumber")->setText("7");
              auto* list = dialog->findChild<QListWidget*>("folderList");
              // Double-clicking the "[lines]" entry enters that folder; if the entry is missing,
              // the folder stays where it is.
              const auto found = list->findItems("[lines]", Qt::MatchExactly);
              if (!found.isEmpty()) emit list->itemDoubleClicked(found.front());
              for (const char* name : {"binary", "ascii", "segY", "compress"}) {
                  auto* check = dialog->findChild<QCheckBox*>(name);
                  // A click toggles the box, so it is clicked only when unchecked, which leaves
                  // every box checked.
                  if (!check->isChecked()) check->click();
              }
              // This is read before accept, while the dialog is still up.
              segYEnabled = dialog->findChild<QCheckBox*>("segY")->isEnabled();
              dialog->accept();
              return true;
          }) {}
    int dialogs = 0;
    bool segYEnabled = false;
    const std::vector<std::string>& Unexpected() const { return m_answerer.Unexpected(); }

private:
    test::ModalAnswerer m_answerer;
};

TEST(LineWindow, StartLineWithTheDialogThenEndLineLeaveACompleteLine) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("lines"));
    const auto cwd = std::filesystem::current_path();
    // The working folder is restored after the program exits.
    std::filesystem::current_path(dir.path());  // the view's line-file folder starts as the current folder

    DialogDriver driver;
    BathyraOptions options;
    options.simulate = true;
    options.fast = true;
    ScriptedHost answers;  // message boxes; made before the program, which may still show one as it goes
    auto program = std::make_unique<BathyraProgram>(options, dir.file("Bathyra.ini"));
    program->Host().SetAnswers(&answers);
    std::string error;
    ASSERT_TRUE(program->Start(MakeSimulatedBus, nullptr, error)) << error;
    CBathyraView& view = program->View();
    // Start Line is tried only once the view runs with valid parameters and has processed some
    // pings.
    ASSERT_TRUE(RunUntil([&] { return view.Running() && view.ParametersValid() && view.PingsProcessed() >= 5; }));

    QAction* start = program->Frame().Action(command_id::kStartLine);
    QAction* end = program->Frame().Action(command_id::kEndLine);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    program->Frame().RefreshCommandStates();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(end->isEnabled());

    // The dialog is answered within the trigger call, so the line is already recording when
    // trigger returns.
    start->trigger();
    EXPECT_EQ(driver.dialogs, 1);
    EXPECT_TRUE(driver.segYEnabled);
    ASSERT_TRUE(program->LineFiles()->Recording());
    program->Frame().RefreshCommandStates();
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(end->isEnabled());

    const std::uint64_t first = view.PingsProcessed();
    // Waiting for 1100 more pings makes the line hold more than the 1024 pings checked below.
    ASSERT_TRUE(RunUntil([&] { return view.PingsProcessed() >= first + 1100; }));
    end->trigger();
    EXPECT_FALSE(program->LineFiles()->Recording());
    program->Frame().Action(command_id::kAppExit)->trigger();
    std::filesystem::current_path(cwd);
    // No message box came up, and no modal window went unanswered.
    EXPECT_TRUE(answers.MessageTexts().empty());
    EXPECT_TRUE(driver.Unexpected().empty());

    // Every file of the line is finished read-only.
    const std::string lines = dir.file("lines");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(lines)) {
        names.push_back(entry.path().filename().string());
        EXPECT_TRUE(ReadOnly(entry.path().string())) << names.back();
    }
    // VMB: three files of one sound data set.
    const auto vmb = LogNames(lines + "/007_vmb.log");
    ASSERT_EQ(vmb.size(), 3u);
    // The VMB log names three files, and the data set is verified starting from the first.
    const VmbVerifyReport report = VerifyVmbDataSet(lines + "/" + vmb[0]);
    EXPECT_TRUE(report.sound()) << (report.problems.empty() ? "" : FormatVmbProblem(report.problems[0]));
    EXPECT_TRUE(report.huffman);
    const int pings = report.pings;
    EXPECT_GT(pings, 1024);
    // VMA: one line per ping.
    const auto vma = LogNames(lines + "/007_vma.log");
    ASSERT_EQ(vma.size(), 1u);
    const std::string text = test::ReadFileText(lines + "/" + vma[0]);
    // The VMA file has one newline per ping counted in the VMB data set.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), pings);
    // SEG-Y: one trace per ping and channel, each file whole traces.
    for (const char* log : {"/L007_sgy.log", "/H007_sgy.log"}) {
        int traces = 0;
        for (const auto& name : LogNames(lines + log)) {
            const std::string bytes = test::ReadFileText(lines + "/" + name);
            ASSERT_GT(bytes.size(), 3600u);
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
            // Samples per trace come from the big-endian 16-bit value at file offset 3220. Each
            // trace is a 240-byte header plus 2 bytes per sample after the first 3600 bytes; for
            // example, 2000 samples give 4240-byte traces.
            const std::size_t samples = (p[3220] << 8) | p[3221];
            const std::size_t trace = 240 + 2 * samples;
            EXPECT_EQ((bytes.size() - 3600) % trace, 0u) << name;
            traces += static_cast<int>((bytes.size() - 3600) / trace);
        }
        // Traces summed across every file of one channel must equal the VMB ping count.
        EXPECT_EQ(traces, pings) << log;
    }
    const std::string profile = test::ReadFileText(dir.file("Bathyra.ini"));
    // Exiting leaves the Line Files and Depth Format sections in the profile, with the compress
    // choice saved.
    EXPECT_NE(profile.find("[Line Files]"), std::string::npos);
    EXPECT_NE(profile.find("Compress=1"), std::string::npos);
    EXPECT_NE(profile.find("[Depth Format]"), std::string::npos);
}

}  // namespace
}  // namespace velmora
