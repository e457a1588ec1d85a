/*
 * Owns the window program and routes the frame's commands. Run sends each command id to the view
 * core, a dialog, a data window, the recorder or printing, and State takes each command's enabling
 * from the core but greys every command while a print job runs. The data windows sit in QPointer
 * slots that empty themselves when a window deletes itself on close, and each close reports the
 * window's rectangle back to the core. Printing sets m_bJobRunning, which also lets CloseGuard
 * refuse the frame's close until the job returns. Shutdown closes the windows and writes the
 * replay, recorder and hardcopy settings into the profile, once.
 */
#include "replotra/shell/replotra_program.h"

#include "replotra/app/headless_export.h"
#include "replotra/core/command_ids.h"
#include "replotra/core/hardcopy_settings.h"
#include "replotra/core/pdf_page_device.h"
#include "replotra/shell/about_box.h"
#include "replotra/shell/annotation_dialog.h"
#include "replotra/shell/contrast_dialog.h"
#include "replotra/shell/print_options_dialog.h"
#include "replotra/shell/settings_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

namespace velmora::replotra_shell {

namespace cmd = replotra_command;

namespace {

// PDF pages are drawn at this resolution (a printer keeps its own).
constexpr int kPdfDotsPerInch = 300;

// Keeps the frame open while a print job runs: only Cancel works then.
class CloseGuard final : public QObject {
public:
    // The guard keeps a reference to the program's flag, so it sees every change without being
    // told; the flag is declared before the guard and so outlives it.
    explicit CloseGuard(const bool& running) : m_running(running) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Ignoring the event and returning true stops the close before the frame sees it; any
        // other event, or a close while no job runs, goes on as usual.
        if (m_running && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const bool& m_running;
};

}  // namespace

ReplotraProgram::ReplotraProgram(Profile profile, int screenWidth) : m_profile(std::move(profile)) {
    runDialog = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    CMainFrame::Commands commands;
    commands.state = [this](int id) { return State(id); };
    commands.run = [this](int id) { Run(id); };
    commands.close = [this] { Shutdown(); };
    m_pCore = std::make_unique<CReplotraView>(m_host, ReadReplayValues(m_profile), screenWidth);
    MakeRecorder();
    m_pCore->PrintJob().SetOptions(ReadHardcopySettings(m_profile));
    m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pFrame = std::make_unique<CMainFrame>(std::move(commands));
    m_pCloseGuard = std::make_unique<CloseGuard>(m_bJobRunning);
    // Installed on the frame so that a close request reaches the guard before the frame handles
    // it.
    m_pFrame->installEventFilter(m_pCloseGuard.get());
    m_host.SetWindow(m_pFrame.get());
    m_pProgress = std::make_unique<ProgressWindow>(m_pFrame.get());
    m_pCore->SetProgress(m_pProgress.get());
    EchoViewWidget::Callbacks callbacks;
    callbacks.image = [this]() -> const QImage& { return m_pCore->Image(); };
    callbacks.resized = [this](int w, int h) { m_pCore->Resize(w, h); };
    callbacks.mouse = [this](int x) { OnMouse(x); };
    // The widget draws the core's current image and passes resizes to the core and mouse x
    // positions to OnMouse.
    m_pView = new EchoViewWidget(std::move(callbacks));
    m_host.SetView(m_pView);
    m_pFrame->SetView(m_pView);
}

ReplotraProgram::~ReplotraProgram() {
    // Shutdown runs first, while the windows, the core and the recorder still exist; if the
    // frame's close has already run it, this call does nothing.
    Shutdown();
    // m_pProgress is destroyed before m_pCore (reverse declaration order), so the core drops its
    // pointer to the progress window first.
    m_pCore->SetProgress(nullptr);
    m_host.SetView(nullptr);
    m_host.SetWindow(nullptr);
    // Windows still open are deleted here; the slot of a window that has already deleted itself
    // reads null, and deleting null does nothing.
    for (auto& window : m_windows) {
        delete window.data();
    }
}

void ReplotraProgram::Show() { m_pFrame->ShowPlaced(m_profile); }

std::optional<CommandEnabling> ReplotraProgram::State(int commandId) const {
    const std::optional<ReplayCommandState> state = m_pCore->CommandState(commandId);
    if (!state) {
        return std::nullopt;
    }
    // While a print job runs no other command (Open, Close, a second job) may start.
    return CommandEnabling{state->enabled && !m_bJobRunning, state->checked};
}

void ReplotraProgram::Run(int commandId) {
    // A command that reaches Run during a job is dropped, in addition to State greying it.
    if (m_bJobRunning) {
        return;
    }
    switch (commandId) {
        case cmd::kPrint: PrintDataSet(); return;
        case cmd::kPrintSetup: PrintSetup(); return;
        case cmd::kFileOpen: OpenDataSet(); return;
        case cmd::kFileClose: m_pCore->FileClose(); return;
        case cmd::kDisplayContrast: {
            ContrastDialog dialog(m_pCore->Values().display.contrast, m_pFrame.get());
            if (runDialog(dialog)) {
                m_pCore->SetContrast(dialog.Contrast());
            }
            return;
        }
        case cmd::kDisplaySettings: {
            SettingsDialog dialog(m_pCore->Values().display, m_pFrame.get());
            if (runDialog(dialog)) {
                m_pCore->SetDisplaySettings(dialog.Settings());
            }
            return;
        }
        case cmd::kEventAnnotation: {
            AnnotationDialog dialog(m_pCore->Values().annotation, m_pFrame.get());
            if (runDialog(dialog)) {
                m_pCore->SetAnnotation(dialog.Items());
            }
            return;
        }
        case cmd::kLineLeft: m_pCore->Scroll(ScrollCommand::LineLeft); return;
        case cmd::kLineRight: m_pCore->Scroll(ScrollCommand::LineRight); return;
        case cmd::kPageLeft: m_pCore->Scroll(ScrollCommand::PageLeft); return;
        case cmd::kPageRight: m_pCore->Scroll(ScrollCommand::PageRight); return;
        case cmd::kHfChannelData: ToggleWindow(DataWindowKind::Hf); return;
        case cmd::kLfChannelData: ToggleWindow(DataWindowKind::Lf); return;
        case cmd::kParameterData: ToggleWindow(DataWindowKind::Parameter); return;
        case cmd::kAbout: ShowAboutBox(m_pFrame.get()); return;
        case cmd::kRecorderSetup: RecorderSetup(); return;
        case cmd::kRecorderSendData: SendData(); return;
        // Help is carried out by its own module; the commands are placed here.
        default: return;
    }
}

bool ReplotraProgram::OpenAtStart(const std::string& line) {
    if (!m_pCore->OpenPath(WithDirectory(line))) {
        return false;
    }
    // Reached only after a successful open; data windows marked active in the core's values are
    // then shown.
    ReopenActiveWindows();
    return true;
}

void ReplotraProgram::OpenDataSet() {
    if (m_pCore->FileOpen()) {
        ReopenActiveWindows();
    }
}

void ReplotraProgram::ReopenActiveWindows() {
    for (int k = 0; k < kDataWindowCount; ++k) {
        const auto kind = static_cast<DataWindowKind>(k);
        // A kind is shown only when it is marked active and its slot is empty, so an open window
        // is never doubled.
        if (m_pCore->Values().windows[static_cast<std::size_t>(k)].active && !m_windows[static_cast<std::size_t>(k)]) {
            ShowWindow(kind);
        }
    }
}

void ReplotraProgram::ShowWindow(DataWindowKind kind) {
    auto& slot = m_windows[static_cast<std::size_t>(kind)];
    if (slot) {
        return;
    }
    auto* window = new DataWindow(kind, m_pFrame.get(),
                                  [this](DataWindowKind k, const ScreenRect& rect) { OnWindowClosed(k, rect); });
    // Closing deletes the window; its QPointer slot then reads null, and OnWindowClosed also
    // clears it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->PlaceAt(m_pCore->Values().windows[static_cast<std::size_t>(kind)].rect);
    slot = window;
    // Marked active in the core's values as it is shown, keeping its stored rectangle.
    DataWindowState state = m_pCore->Values().windows[static_cast<std::size_t>(kind)];
    state.active = true;
    m_pCore->SetDataWindow(kind, state);
    window->show();
}

void ReplotraProgram::OnWindowClosed(DataWindowKind kind, const ScreenRect& rect) {
    DataWindowState state = m_pCore->Values().windows[static_cast<std::size_t>(kind)];
    state.rect = rect;
    // Closing at shutdown keeps the window active for the next start.
    state.active = m_bShutDown ? state.active : false;
    m_pCore->SetDataWindow(kind, state);
    m_windows[static_cast<std::size_t>(kind)] = nullptr;
}

void ReplotraProgram::ToggleWindow(DataWindowKind kind) {
    // A slot is non-null only while its window lives, so toggling again after a close builds a new
    // window.
    if (DataWindow* window = m_windows[static_cast<std::size_t>(kind)]) {
        window->close();
    } else {
        ShowWindow(kind);
    }
}

void ReplotraProgram::FillWindows(int column) {
    for (int k = 0; k < kDataWindowCount; ++k) {
        DataWindow* window = m_windows[static_cast<std::size_t>(k)];
        if (!window) {
            continue;
        }
        const auto kind = static_cast<DataWindowKind>(k);
        // The parameter window gets the parameter texts; the HF and LF windows share the channel
        // texts, with the flag choosing LF.
        if (kind == DataWindowKind::Parameter) {
            const ParameterWindowTexts texts = m_pCore->ParameterTexts(column);
            window->ShowLines(texts);
        } else {
            const ChannelWindowTexts texts = m_pCore->ChannelTexts(column, kind == DataWindowKind::Lf);
            window->ShowLines(texts);
        }
    }
}

void ReplotraProgram::OnMouse(int x) {
    // A mouse event that arrives while the windows are still being filled is dropped instead of
    // starting a nested fill.
    if (m_bFilling) {
        return;
    }
    const std::optional<int> column = m_pCore->ColumnAt(x);
    if (!column) {
        return;
    }
    m_bFilling = true;
    FillWindows(*column);
    m_bFilling = false;
}

void ReplotraProgram::PrintDataSet() {
    CPrintJob& job = m_pCore->PrintJob();
    if (!m_pCore->IsOpen() || job.Running()) {
        return;
    }
    const VmbDataSetReader& reader = m_pCore->Reader().Reader();
    // Record numbers count as present if either the first or the last is nonzero; when both are 0,
    // "Record Numbers" cannot be chosen in the options dialog.
    const bool records = reader.FirstRecordNumber() != 0 || reader.LastRecordNumber() != 0;
    PrintOptionsDialog options(job.DialogOptions(), records, job.HasFixNumbers(), m_host, m_pFrame.get());
    if (!runDialog(options)) {
        return;
    }
    // The options are kept on the job once the options dialog is accepted, even if the system
    // print dialog is then cancelled.
    job.SetOptions(options.Options());
    // The system print dialog, without page ranges or a selection.
    QPrintDialog printDialog(m_pPrinter.get(), m_pFrame.get());
    // setOptions replaces the whole set of options, so PrintToFile is the only one left on.
    printDialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (!runDialog(printDialog)) {
        return;
    }
    // An invalid printer shows the host's warning, and no job starts.
    if (!m_pPrinter->isValid()) {
        m_host.ShowMessage(kNoPrinterMessage, MessageIcon::Warning);
        return;
    }
    if (m_pPrinter->outputFormat() == QPrinter::PdfFormat) {
        m_pPrinter->setResolution(kPdfDotsPerInch);
    }
    // With full page off, drawing coordinates start at the printable area rather than at the
    // paper's edge.
    m_pPrinter->setFullPage(false);
    // A greyscale print keeps its blue grid and labels: the printer prints in colour.
    m_pPrinter->setColorMode(QPrinter::Color);
    m_pPrinter->setDocName(QString::fromLatin1(PrintDocumentName(reader.LineNumberText())));
    PrintStatusWindow status(m_pFrame.get());
    status.show();
    m_bJobRunning = true;
    m_pFrame->RefreshCommandStates();
    // The hook runs before job.Print, so a Cancel pressed from it is already set when the job
    // first checks the flag.
    if (printStatusShown) {
        printStatusShown(status);
    }
    if (m_pPrinter->outputFormat() == QPrinter::PdfFormat) {
        // Print to file: the program's own PDF device writes the same pages
        // far faster than the printer's PDF engine (one byte a sample).
        PdfDocumentSpec spec;
        // The PDF device takes the printer's file name, page layout, title and creator, so its
        // output follows what the print dialog chose, at the same 300 dots per inch.
        spec.path = m_pPrinter->outputFileName();
        spec.layout = m_pPrinter->pageLayout();
        spec.resolution = kPdfDotsPerInch;
        spec.title = m_pPrinter->docName();
        spec.creator = m_pPrinter->creator();
        PdfPageDevice device(spec);
        job.Print(device, status, m_pCore->Values().annotation);
    } else {
        // Print returns only when the job has ended or been cancelled; meanwhile only the status
        // window's event dispatches let input through.
        job.Print(*m_pPrinter, status, m_pCore->Values().annotation);
    }
    // Cleared only after Print returns, so the close guard and State hold for the whole job.
    m_bJobRunning = false;
    status.hide();
    m_pFrame->RefreshCommandStates();
}

void ReplotraProgram::PrintSetup() {
    // Qt's page setup serves system printers only; a PDF printer (a machine
    // without printers) is set up in the print dialog, whose options hold
    // the page size and orientation.
    if (m_pPrinter->outputFormat() == QPrinter::NativeFormat) {
        QPageSetupDialog dialog(m_pPrinter.get(), m_pFrame.get());
        runDialog(dialog);
        return;
    }
    QPrintDialog dialog(m_pPrinter.get(), m_pFrame.get());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    runDialog(dialog);
}

void ReplotraProgram::Shutdown() {
    // Both the frame's close command and the destructor call Shutdown; only the first call closes
    // the windows and writes the settings.
    if (m_bShutDown) {
        return;
    }
    m_bShutDown = true;
    for (auto& window : m_windows) {
        if (window) {
            window->close();
        }
    }
    WriteReplayValues(m_profile, m_pCore->Values());
    WriteRecorderSettings(m_profile, m_pRecorder->Settings(), RecorderProgram::Replotra);
    WriteHardcopySettings(m_profile, m_pCore->PrintJob().Options());
    // A failed save of the profile only shows a warning; Shutdown still completes.
    if (const FileError error = m_profile.Save(); error.cause != FileErrorCause::None) {
        m_host.ShowMessage(FileErrorText(error.cause), MessageIcon::Warning);
    }
}

int RunReplotraWindow(int argc, char** argv, const std::string& line) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kReplotraTitle);
    QScreen* screen = QApplication::primaryScreen();
    // The width is in device pixels, the logical width times the pixel ratio (for example 1440 × 2
    // = 2880); with no primary screen, 1920 is used.
    const int screenWidth =
        screen ? static_cast<int>(screen->geometry().width() * screen->devicePixelRatio()) : 1920;
    ReplotraProgram program(Profile(Profile::PathFor(kReplotraProgram)), screenWidth);
    program.Show();
    program.StartRecorder();
    // An empty line opens nothing, and if the open fails the window still runs with no data set.
    if (!line.empty()) {
        program.OpenAtStart(line);
    }
    return app.exec();
}

}  // namespace velmora::replotra_shell
