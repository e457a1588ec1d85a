// Flashor's window program offscreen against the simulated sounder's COM3 on
// a pty: the start-up and handshake, the menus' enabling for both modules, a
// tag file downloaded from the menu under the Tag File Download dialog (its
// progress to 100, the new version in the sounder and in the identification
// box), Cancel in that dialog, the port selection at start and the window's
// placement from the profile.

#include "common/window_placement.h"
#include "flashor/shell/flashor_port_dialogs.h"
#include "flashor/shell/flashor_program.h"
#include "flashor/shell/module_identification_dialog.h"
#include "platform/host/scripted_host.h"
#include "serial/shell/tag_download_dialog.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "support/download_watcher.h"
#include "support/modal_answerer.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora::test {
namespace {

using Item = FlashorMenuItem;

// A tag file whose first line names the version the simulated firmware reports.
std::string Tag(const std::string& version, int lines, int width = 50) {
    std::string text = ";VERSION " + version + "\r\n";
    for (int i = 0; i < lines; ++i) text += std::string(static_cast<std::size_t>(width - 2), 'A' + (i % 26)) + "\r\n";
    return text;
}

class FlashorWindow : public testing::Test {
protected:
    void Open(sim::ProcessorModule module = sim::ProcessorModule::Main) {
        sim::PtyCom3Options options;
        options.module = module;
        m_com3 = std::make_unique<sim::PtyCom3>(m_sounder, options);
        std::string error;
        ASSERT_TRUE(m_com3->Start(error)) << error;
        m_host.SetAnswers(&m_answers);
        m_profile = std::make_unique<Profile>(m_dir.file("Flashor.ini"));
        m_program = std::make_unique<FlashorProgram>(m_host, *m_profile);
        FlashorCore& core = m_program->Core();
        core.SetPortPath(m_com3->DevicePath());
        core.SetModule(module == sim::ProcessorModule::Main ? ProcessorModule::Main : ProcessorModule::Printer);
        core.SetSettings({9600, 8, 0, 0});
        core.SetAutoDetect(false);
        core.Link().Transport().SetSilenceBoundMs(1000);
        core.Link().Firmware().SetPromptBoundMs(1500);
        core.Link().Firmware().SetPauseScale(0.02);
    }
    void TearDown() override {
        m_program.reset();
        m_host.SetAnswers(nullptr);
    }

    FlashorCore& Core() { return m_program->Core(); }
    QAction* Action(Item item) { return m_program->Frame().Action(item); }
    // Triggers a menu item as a click does (only an enabled one runs).
    void Trigger(Item item) {
        ASSERT_TRUE(Action(item)->isEnabled()) << static_cast<int>(item);
        Action(item)->trigger();
    }

    sim::SteadySimClock m_clock;
    sim::SimulatedSounder m_sounder{sim::SounderConfig{}, m_clock};
    std::unique_ptr<sim::PtyCom3> m_com3;
    TempDir m_dir;
    ScriptedHost m_answers;
    QtHost m_host{"Flashor"};
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<FlashorProgram> m_program;
};

TEST_F(FlashorWindow, MainModuleDownloadFromTheMenuReachesTheNewFirmware) {
    Open();
    ASSERT_TRUE(m_program->Start(false));
    ASSERT_EQ(Core().LinkState(), 0);
    EXPECT_EQ(Core().Status().Line(3), kHandshakeOkText);
    for (Item item : {Item::PcPort, Item::DownloadTag, Item::InitializeNvm, Item::ProgramPs, Item::ProgramTx,
                      Item::Identification, Item::Exit, Item::About}) {
        EXPECT_TRUE(Action(item)->isEnabled()) << static_cast<int>(item);
    }
    EXPECT_FALSE(Action(Item::HelpContents)->isEnabled());
    EXPECT_FALSE(Action(Item::HelpSearch)->isEnabled());
    EXPECT_EQ(Action(Item::Exit)->statusTip().toStdString(), kExitPrompt);

    DownloadWatcher watcher;
    m_answers.QueueFile(m_dir.file("new.tag"));
    WriteFileText(m_dir.file("new.tag"), Tag("4.55", 20));
    m_sounder.SetParameter(sim::Field::HfOnFlag, 1);
    m_sounder.SetParameter(sim::Field::LfOnFlag, 1);
    Trigger(Item::DownloadTag);
    EXPECT_EQ(watcher.shown, 1);
    ASSERT_FALSE(watcher.values.empty());
    EXPECT_TRUE(std::is_sorted(watcher.values.begin(), watcher.values.end()));
    EXPECT_EQ(watcher.values.back(), 100);
    EXPECT_EQ(watcher.lastText, "Download 100% complete...");
    EXPECT_EQ(m_program->Frame().findChild<TagDownloadDialog*>(), nullptr);  // gone with the download
    EXPECT_EQ(Core().Status().Line(1), kDownloadOkText);
    EXPECT_EQ(Core().Status().Line(3), kHandshakeOkText);
    EXPECT_EQ(m_sounder.RunningVersion(), "4.55");
    // The handshake after the download switched both transmitters off
    // ("$pvmr06,0," then "$pvmr09,0,", the last bytes it sends).
    const auto off = [&] {
        return m_sounder.Parameter(sim::Field::HfOnFlag) == 0 && m_sounder.Parameter(sim::Field::LfOnFlag) == 0;
    };
    EXPECT_TRUE(RunUntil(off, 5000)) << "the transmitters were not switched off after the download";
    EXPECT_TRUE(Action(Item::ProgramPs)->isEnabled());

    // The identification box shows what the handshake after the download read.
    std::vector<QString> shown;
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* box = dynamic_cast<ModuleIdentificationDialog*>(modal);
        if (box == nullptr) return false;
        for (int i = 0; i < 3; ++i) shown.push_back(box->Line(i));
        box->accept();
        return true;
    });
    Trigger(Item::Identification);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Main Processor Module Q71-50500");
    EXPECT_EQ(shown[1], "Firmware Version 4.55");
    EXPECT_TRUE(answerer.Unexpected().empty());

    // A picture of the window after the download (flashor_window.png in the
    // build folder), for the docs and a look by eye.
    m_program->Frame().resize(640, 220);
    const QImage picture = m_program->Frame().grab().toImage();
    EXPECT_EQ(picture.width(), 640);
    const QByteArray folder = qgetenv("VELMORA_BINARY_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + "/flashor_window.png"));
    }
}

TEST_F(FlashorWindow, PrinterModuleDownloadAndProgramPs) {
    Open(sim::ProcessorModule::Printer);
    ASSERT_TRUE(m_program->Start(false));
    ASSERT_EQ(Core().LinkState(), 0);
    EXPECT_EQ(Core().Settings(), (LineSettings{38400, 8, 0, 0}));
    EXPECT_FALSE(Action(Item::InitializeNvm)->isEnabled());
    EXPECT_FALSE(Action(Item::ProgramTx)->isEnabled());
    EXPECT_TRUE(Action(Item::ProgramPs)->isEnabled());

    DownloadWatcher watcher;
    // The printer module confirms the file at its ";END" line.
    WriteFileText(m_dir.file("printer.tag"), Tag("2.35", 30, 60) + ";END\r\n");
    m_answers.QueueFile(m_dir.file("printer.tag"));
    Trigger(Item::DownloadTag);
    ASSERT_FALSE(watcher.values.empty());
    EXPECT_EQ(watcher.values.back(), 100);
    EXPECT_EQ(Core().Status().Line(1), kDownloadOkText);
    EXPECT_EQ(m_com3->PrinterVersion(), "2.35");
    EXPECT_EQ(Core().IdentificationLines()[1], "Firmware Version 2.35");
    EXPECT_EQ(Core().IdentificationLines()[2], "");

    Trigger(Item::ProgramPs);  // "/PROG"
    EXPECT_EQ(Core().Status().Line(1), "Programming zeroes, erasing, Programming, done.");
}

TEST_F(FlashorWindow, CancelInTheDownloadDialogSendsNoGt) {
    Open();
    m_program->Show();
    ASSERT_TRUE(m_program->Start(false));
    DownloadWatcher watcher;
    bool visibleAfterClose = false;
    // A close asked for while the download runs waits for its end; the click
    // on Cancel is seen before the next chunk goes out.
    watcher.onValue = [&](TagDownloadDialog& dialog, int value) {
        if (watcher.values.size() == 1) {
            m_program->Frame().close();
            visibleAfterClose = m_program->Frame().isVisible();
        }
        if (value >= 10) dialog.CancelButton()->click();
    };
    WriteFileText(m_dir.file("long.tag"), Tag("4.66", 40));
    m_answers.QueueFile(m_dir.file("long.tag"));
    Trigger(Item::DownloadTag);
    ASSERT_FALSE(watcher.values.empty());
    EXPECT_LT(watcher.values.back(), 20);
    EXPECT_EQ(Core().Status().Line(1), kFlashorDownloadFailed1);
    EXPECT_EQ(Core().Status().Line(2), kFlashorDownloadFailed2);
    // No "/GT": the monitor still receives and the old firmware is the one known.
    EXPECT_TRUE(m_com3->InBootMonitor());
    EXPECT_EQ(m_sounder.RunningVersion(), "4.20");
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_FALSE(m_program->Frame().isVisible());  // closed once the download ended
    EXPECT_TRUE(Action(Item::DownloadTag)->isEnabled());
    for (Item item : {Item::InitializeNvm, Item::ProgramPs, Item::ProgramTx}) {
        EXPECT_FALSE(Action(item)->isEnabled()) << static_cast<int>(item);
    }
    // A chooser cancelled sends nothing and changes nothing.
    const auto bytesBefore = m_com3->Counters().bytesIn;
    m_answers.QueueFile(std::nullopt);
    Trigger(Item::DownloadTag);
    EXPECT_EQ(m_com3->Counters().bytesIn, bytesBefore);
    EXPECT_EQ(watcher.shown, 1);
}

TEST_F(FlashorWindow, PortSelectionAsksAgainForAMissingPortAndItsCancelEndsTheProgram) {
    Open(sim::ProcessorModule::Printer);
    Core().SetModule(ProcessorModule::Main);
    int asked = 0;
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* dialog = dynamic_cast<FlashorPortSelectionDialog*>(modal);
        if (dialog == nullptr) return false;
        ++asked;
        if (asked == 1) {
            EXPECT_EQ(dialog->Path(), m_com3->DevicePath());  // preset from the core's port
            dialog->Ports()->setEditText(QString::fromStdString(m_dir.file("no-such-tty")));
            dialog->accept();
        } else if (asked == 2) {
            dialog->Modules()->setCurrentIndex(1);
            dialog->Ports()->setEditText(QString::fromStdString(m_com3->DevicePath()));
            dialog->accept();
        } else {
            dialog->reject();
        }
        return true;
    });
    ASSERT_TRUE(m_program->Start(true));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(m_answers.MessageTexts().size(), 1u);
    EXPECT_EQ(m_answers.MessageTexts()[0], kFlashorPortNotAvailableText);
    EXPECT_EQ(Core().Module(), ProcessorModule::Printer);
    EXPECT_EQ(Core().LinkState(), 0);
    EXPECT_TRUE(answerer.Unexpected().empty());
    // A second start whose selection is cancelled tells the program to end.
    EXPECT_FALSE(m_program->Start(true));
}

TEST_F(FlashorWindow, PlacementIsReadFromAWellFormedRectAndNeverWritten) {
    struct Case {
        const char* rect;
        QSize size;
        bool maximized = false;  // "Maximized" 1 in the profile
        bool iconic = false;     // "Iconic" 1 in the profile
    };
    const Case cases[] = {
        {"0010 0020 0510 0320", QSize(500, 300)},
        {"0010 0020", QSize(640, 220)},             // short: read at fixed positions it would run past its end
        {"0010 0020 05x0 0320", QSize(640, 220)},   // not a number
        {"0510 0020 0010 0320", QSize(640, 220)},   // right left of left
        {"0010 0020 0510 0320", QSize(), true},
        {"0010 0020 0510 0320", QSize(500, 300), false, true},
        {"0010 0020", QSize(640, 220), true, true},  // no rectangle: the flags alone place nothing
    };
    for (const Case& c : cases) {
        TempDir dir;
        {
            Profile profile(dir.file("Flashor.ini"));
            profile.WriteString(kMainWindowSection, "Rect", c.rect);
            if (c.maximized) profile.WriteInt(kMainWindowSection, "Maximized", 1);
            if (c.iconic) profile.WriteInt(kMainWindowSection, "Iconic", 1);
            ASSERT_FALSE(profile.Save());
        }
        ScriptedHost answers;
        QtHost host("Flashor");
        host.SetAnswers(&answers);
        {
            Profile profile(dir.file("Flashor.ini"));
            FlashorProgram program(host, profile);
            program.Show();
            const bool placed = ReadWindowPlacement(Profile(dir.file("Flashor.ini"))).has_value();
            if (c.size.isValid()) {
                EXPECT_EQ(program.Frame().size(), c.size) << c.rect;
            }
            EXPECT_EQ(program.Frame().isMaximized(), placed && c.maximized && !c.iconic) << c.rect;
            EXPECT_EQ(program.Frame().isMinimized(), placed && c.iconic) << c.rect;
            program.Frame().close();
        }
        // The program writes its own keys but leaves the placement as it was.
        Profile saved(dir.file("Flashor.ini"));
        EXPECT_EQ(saved.GetString(kMainWindowSection, "Rect"), c.rect);
        EXPECT_EQ(saved.HasValue(kMainWindowSection, "Maximized"), c.maximized);
        EXPECT_TRUE(saved.HasValue("Upgrade", "Firmware Code"));
    }
}

}  // namespace
}  // namespace velmora::test
