// File Print and Print Setup in Replotra's window: the options dialog as it
// opens and its refusal of a backward range, the system print dialog and
// the printer (set to a PDF file here), the status window whose Cancel ends
// the job between pages while nothing else can start, and the "Hardcopy
// Settings" written at shutdown.
#include "replotra/shell/replotra_program.h"

#include "pdf_pages.h"
#include "replay_rig.h"
#include "platform/host/scripted_host.h"
#include "replotra/core/command_ids.h"
#include "replotra/shell/print_options_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace velmora::replotra_shell {
namespace {

namespace cmd = replotra_command;

struct PrintRig {
    test::TempDir config;
    test::RecordedLine line;
    ScriptedHost answers;
    std::unique_ptr<ReplotraProgram> program;

    PrintRig() {
        line.Make({60, 40}, false);
        program = std::make_unique<ReplotraProgram>(Profile(config.file("Replotra.ini")), 200);
        program->Host().SetAnswers(&answers);
        program->Frame().resize(400, 300);
        program->Frame().show();
        program->Core().Resize(120, 150);
        EXPECT_TRUE(program->OpenAtStart(line.File(0)));
        // The printer writes a PDF file; a page 100 x 400 points leaves the
        // echogram about 400 pixels wide at 300 dots per inch.
        QPrinter& printer = program->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Pdf()));
        printer.setPageSize(QPageSize(QSizeF(100, 400), QPageSize::Point));
    }
    std::string Pdf() const { return config.file("printed.pdf"); }
};

TEST(ReplotraPrintWindow, FilePrintAsksForOptionsAndAPrinterAndPrintsThePages) {
    PrintRig rig;
    std::vector<std::string> dialogs;
    rig.program->runDialog = [&](QDialog& dialog) {
        dialogs.push_back(dialog.objectName().isEmpty() ? dialog.metaObject()->className()
                                                        : dialog.objectName().toStdString());
        if (auto* options = dynamic_cast<PrintOptionsDialog*>(&dialog)) {
            // The range starts at All, From and To at the line's first and last records.
            EXPECT_TRUE(options->RangeButton(print_range::kAll)->isChecked());
            EXPECT_EQ(options->From(print_range::kRecords)->value(), 1);
            EXPECT_EQ(options->To(print_range::kRecords)->value(), 100);
            EXPECT_FALSE(options->From(print_range::kRecords)->isEnabled());
            EXPECT_TRUE(options->RangeButton(print_range::kRecords)->isEnabled());
            EXPECT_FALSE(options->RangeButton(print_range::kFixes)->isEnabled());  // the line has no fixes
            EXPECT_FALSE(options->GridButton(2)->isEnabled());
            EXPECT_TRUE(options->GridButton(2)->isChecked());
            options->RangeButton(print_range::kRecords)->setChecked(true);
            EXPECT_TRUE(options->From(print_range::kRecords)->isEnabled());
            options->From(print_range::kRecords)->setValue(11);
            options->To(print_range::kRecords)->setValue(90);
            options->ModeButton(4)->setChecked(true);
            options->StretchBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);  // to 5
            EXPECT_EQ(options->StretchValue()->text(), "5");
        }
        return true;
    };
    rig.program->Run(cmd::kPrint);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"PrintOptionsDialog", "QPrintDialog"}));
    EXPECT_TRUE(rig.answers.MessageTexts().empty());
    // Records 11 to 90: 80 pings at stretch 5 on a page about 400 pixels wide.
    const test::PdfInfo info = test::ReadPdfInfo(rig.Pdf());
    const int width = rig.program->Printer().width();
    EXPECT_EQ(info.pages, PageTotal(80, 5, width)) << "page width " << width;
    EXPECT_GE(info.pages, 2);
    EXPECT_NEAR(info.width, 100, 0.5);
    const std::string text = test::PdfText(rig.Pdf(), 1);
    EXPECT_NE(text.find("Line #: 001"), std::string::npos) << text;
    EXPECT_EQ(rig.program->Printer().resolution(), 300);

    rig.program->Shutdown();
    const Profile saved(rig.config.file("Replotra.ini"));
    EXPECT_EQ(saved.GetInt("Hardcopy Settings", "Display Mode", 0), 4);
    EXPECT_EQ(saved.GetInt("Hardcopy Settings", "Grid Text", 0), 1);
}

TEST(ReplotraPrintWindow, CancelEndsTheJobBetweenPagesAndNothingElseStartsMeanwhile) {
    PrintRig rig;
    rig.program->runDialog = [](QDialog& dialog) {
        if (auto* options = dynamic_cast<PrintOptionsDialog*>(&dialog)) {
            options->StretchBar()->setValue(5);
        }
        return true;
    };
    std::vector<QString> seen;
    bool enabledDuringJob = true;
    bool closedDuringJob = true;
    rig.program->printStatusShown = [&](PrintStatusWindow& status) {
        EXPECT_TRUE(status.isModal());
        status.onStatus = [&](const QString& text) {
            seen.push_back(text);
            if (text.startsWith("Page 1 of")) {
                enabledDuringJob = rig.program->State(cmd::kFileClose)->enabled ||
                                   rig.program->State(cmd::kFileOpen)->enabled ||
                                   rig.program->State(cmd::kPrint)->enabled;
                closedDuringJob = rig.program->Frame().close();
                status.CancelButton()->click();
            }
        };
    };
    rig.program->Run(cmd::kPrint);
    EXPECT_FALSE(enabledDuringJob);
    EXPECT_FALSE(closedDuringJob);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Setting up .....");
    EXPECT_EQ(seen.size(), 2u);  // no second page was started
    EXPECT_EQ(test::ReadPdfInfo(rig.Pdf()).pages, 1);
    EXPECT_TRUE(rig.program->State(cmd::kPrint)->enabled);
    EXPECT_FALSE(rig.program->JobRunning());
}

TEST(ReplotraPrintWindow, TheOptionsDialogRefusesAToBelowItsFromAndPrintSetupShowsAPrinterSetup) {
    PrintRig rig;
    bool accepted = true;
    rig.program->runDialog = [&](QDialog& dialog) {
        if (auto* options = dynamic_cast<PrintOptionsDialog*>(&dialog)) {
            options->RangeButton(print_range::kRecords)->setChecked(true);
            options->From(print_range::kRecords)->setValue(50);
            options->To(print_range::kRecords)->setValue(40);
            options->accept();
            accepted = options->result() == QDialog::Accepted;
        }
        return false;
    };
    rig.program->Run(cmd::kPrint);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(rig.answers.MessageTexts(), (std::vector<std::string>{std::string(kToBelowFromMessage)}));

    std::string shown;
    rig.program->runDialog = [&](QDialog& dialog) {
        shown = dialog.metaObject()->className();
        return false;
    };
    // A PDF printer is set up in the print dialog (Qt's page setup takes system printers only).
    rig.program->Run(cmd::kPrintSetup);
    EXPECT_EQ(shown, "QPrintDialog");
}

}  // namespace
}  // namespace velmora::replotra_shell
