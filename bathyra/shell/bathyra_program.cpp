/*
 * Builds and takes down the windowed program. Start opens the SCSI backend and wraps it in an
 * AspiManager. It then makes the frame, whose callbacks lead back into StateOf, RunCommand and
 * Shutdown, followed by the dialogs, the view, the recorder, the line files and the echogram
 * widget. The view's OnCreate is deferred to the event loop. Commands pass through a fixed chain:
 * blank screen, then line files, recorder, dialogs and finally the view. Many members keep raw
 * pointers or references into each other, so the order of creation and of reset must be kept.
 * Shutdown runs once, guarded by m_ShutDown.
 */
#include "bathyra/shell/bathyra_program.h"

#include "bathyra/core/command_ids.h"
#include "bathyra/core/parameter_blocks.h"
#include "bathyra/dialogs/line_file_setup_dialog.h"
#include "bathyra/shell/echogram_widget.h"
#include "bathyra/shell/host_description.h"
#include "platform/scsi/scsi_backend.h"

#include <QTimer>

namespace velmora {

// Members are built in declaration order, so m_Host and m_Profile already exist when
// m_RecentDepths and m_Display take them.
BathyraProgram::BathyraProgram(const BathyraOptions& options, std::string profilePath)
    : m_options(options),
      m_Profile(std::move(profilePath)),
      m_RecentDepths(m_Host),
      m_Display(&m_Profile, options.display) {}

// Shutdown returns at once if it already ran, so a caller that shut down explicitly pays nothing
// here.
BathyraProgram::~BathyraProgram() { Shutdown(); }

bool BathyraProgram::Start(const SimulatedBusFactory& makeSimulator, const char* scsiEnvironment,
                           std::string& error) {
    // A non-empty scsi option replaces the environment text. `selection` stays a named local
    // because `environment` may point into its buffer.
    const std::string selection = ScsiSelectionFromOption(m_options.scsi);
    const char* environment = m_options.scsi.empty() ? scsiEnvironment : selection.c_str();
    // On failure ChooseScsiBackend leaves its message in `error`, and Start just passes the false
    // on.
    const std::optional<ScsiBackendChoice> choice = ChooseScsiBackend(m_options.simulate, environment, error);
    if (!choice) {
        return false;
    }
    // With no simulator factory the lambda yields null. A null bus from the backend is reported as
    // the simulator failing to start.
    m_pBus = OpenScsiBackend(*choice, [&]() -> std::unique_ptr<ScsiBusModel> {
        return makeSimulator ? makeSimulator(m_options) : nullptr;
    });
    if (!m_pBus) {
        error = "the sounder simulator could not be started";
        return false;
    }
    // The manager keeps a reference to the bus; m_pBus is declared first, so it outlives the
    // manager.
    m_pManager = std::make_unique<AspiManager>(*m_pBus);

    // Frame: placement, toolbar, status bar (with the host description).
    CMainFrame::Commands commands;
    // These callbacks capture `this`; the frame calls them for menu state, menu commands and
    // closing.
    commands.state = [this](int id) { return StateOf(id); };
    commands.run = [this](int id) { RunCommand(id); };
    commands.close = [this] { Shutdown(); };
    m_pFrame = std::make_unique<CMainFrame>(m_Profile, commands);
    m_pFrame->SetHostText(DescribeHost(ReadHostFacts()).statusText);
    // The host learns its window only once the frame exists.
    m_Host.SetWindow(m_pFrame.get());

    // View: the core's objects and settings, then the echogram over its sounder model.
    CBathyraView::HandOver handOver;
    handOver.echo = &m_Display;
    handOver.settings = &m_Display;
    handOver.profile = &m_Profile;
    handOver.recentDepths = &m_RecentDepths;
    // The dialogs: opened by the menus, refreshed after exchanges and pings.
    m_pDialogs = std::make_unique<ViewDialogs>(m_pFrame.get(), m_Host);
    handOver.dialogs = m_pDialogs.get();
    handOver.observer = m_pDialogs.get();
    m_SurveyOutputs.nmeaForRun = m_options.nmeaUdp;
    handOver.surveyOutputs = &m_SurveyOutputs;
    // The display and the dialogs attach only to a finished view. MakeRecorder follows because it
    // hands the new recorder to the display.
    m_pView = std::make_unique<CBathyraView>(m_Host, *m_pManager, handOver);
    m_Display.Attach(*m_pView);
    m_pDialogs->Attach(*m_pView, m_Display);
    MakeRecorder();
    // The line files, with their settings ("Line Files", "Depth Format"); each ping reaches them through the echogram.
    m_pLineFiles = std::make_unique<LineFileRecording>(m_Host, *m_pView);
    m_pLineFiles->ReadSettings(m_Profile);
    m_Display.SetLineFiles(m_pLineFiles.get());

    // The widget reads the display's surfaces by reference, and each resize goes back to
    // m_Display.OnSize. The repaint lambda keeps only the widget pointer.
    m_pViewWidget = new EchogramWidget(m_Display.Surfaces(), [this](int w, int h) { m_Display.OnSize(w, h); });
    m_Display.SetRepaint([widget = m_pViewWidget] { widget->update(); });
    MeasurementLink measurement;
    // Every link checks m_pView because Shutdown resets the view while the widget may still get
    // events. Pinger mode counts only when the flag equals 1; speed and units fall back to 0.
    measurement.pingerMode = [this] { return m_pView && m_pView->Sounder().InA(parms_a::PingerModeFlag) == 1; };
    measurement.soundSpeed = [this] { return m_pView ? m_pView->Sounder().InA(parms_a::SoundSpeed) : 0u; };
    measurement.units = [this] { return m_pView ? m_pView->Sounder().InA(parms_a::Units) : 0u; };
    measurement.showText = [this](const std::string& text) { m_pFrame->SetMeasurementText(text); };
    m_pViewWidget->SetMeasurementLink(std::move(measurement));
    m_Host.SetView(m_pViewWidget);
    m_pFrame->SetView(m_pViewWidget);
    m_pFrame->ShowPlaced();

    // Window creation of the view: timers and the first dispatcher pass,
    // from the event loop so that the window is up while the bus is searched.
    QTimer::singleShot(0, m_pFrame.get(), [this] {
        if (m_pView && !m_ShutDown) {
            m_pView->OnCreate();
            if (m_pRecorder) m_pRecorder->Init();
        }
    });
    return true;
}

std::optional<CommandState> BathyraProgram::StateOf(int commandId) const {
    // Blank screen is always enabled and unchecked, even before the view exists or after shutdown.
    if (commandId == command_id::kBlankScreen) {
        return CommandState{true, false};
    }
    if (!m_pView || m_ShutDown) {
        return std::nullopt;
    }
    // The first handler that answers decides the state: line files, recorder, dialogs, then the
    // view.
    if (const std::optional<CommandState> line = m_pLineFiles->StateOf(commandId)) {
        return line;
    }
    if (const std::optional<CommandState> recorder = RecorderStateOf(commandId)) {
        return recorder;
    }
    if (const std::optional<CommandState> dialog = m_pDialogs->StateOf(commandId)) {
        return dialog;
    }
    return m_pView->StateOf(commandId);
}

void BathyraProgram::RunCommand(int commandId) {
    // Blank screen is handled before the shutdown check, so it still works without a view.
    if (commandId == command_id::kBlankScreen) {
        m_Display.BlankScreen();
        return;
    }
    if (!m_pView || m_ShutDown) {
        return;
    }
    if (commandId == command_id::kStartLine || commandId == command_id::kEndLine) {
        m_pLineFiles->OnCommand(commandId, [this](LineFileSettings& settings, std::string& folder, bool segY) {
            // "Modify ASCII output format" edits the ASCII files' items.
            CFileSubs& files = m_pLineFiles->Writers().FileSubs();
            // The depth items are copied out, edited by the dialog and written back whatever the
            // outcome. The returned flag tells the line files whether the user confirmed.
            DepthStringItems items = files.DepthItems();
            const bool confirmed = RunLineFileSetupDialog(m_pFrame.get(), settings, folder, segY, &items);
            files.SetDepthStringItems(items);
            return confirmed;
        });
        return;
    }
    if (RecorderCommand(commandId)) {
        return;
    }
    if (m_pDialogs->OnCommand(commandId)) {
        return;
    }
    m_pView->OnCommand(commandId);
}

void BathyraProgram::Shutdown() {
    // The flag is set before any teardown, so a call that re-enters through the frame's close
    // returns at once.
    if (m_ShutDown) {
        return;
    }
    m_ShutDown = true;
    if (m_pView) {
        // A line still recorded ends first; the line-file choices go to the profile.
        m_pLineFiles->EndLine();
        m_pLineFiles->WriteSettings(m_Profile);
        m_pView->OnDestroy();
        EndRecorder();
        m_pDialogs->Detach();
        // The sounder check must come before m_pView.reset(), which destroys the object queried.
        if (!m_pView->EchoScsi().SounderFound()) {
            m_ExitStatus = kExitNoSounder;
        }
        m_Display.Detach();
        // The display forgets the line files before they are freed, so it never holds a dangling
        // pointer.
        m_Display.SetLineFiles(nullptr);
        m_pLineFiles.reset();
        m_pView.reset();
    }
    if (m_pFrame) {
        m_pFrame->SavePlacement();
    }
    // The profile is saved last, after the line-file and recorder settings have been written into
    // it.
    m_Profile.Save();
}

}  // namespace velmora
