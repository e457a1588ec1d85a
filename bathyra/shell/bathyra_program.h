#pragma once
// Bathyra with its window: the SCSI bus (the sounder simulator or real
// devices), the Qt host, the control core's view, the echogram and the
// frame, made in the program's start-up order and taken down in its
// shutdown order when the window closes.

#include "bathyra/app/command_line.h"
#include "bathyra/app/echo_display.h"
#include "bathyra/app/headless_run.h"
#include "bathyra/app/live_recorder.h"
#include "bathyra/core/bathyra_view.h"
#include "bathyra/recording/plug/line_file_recording.h"
#include "bathyra/recording/plug/recent_depths_log.h"
#include "bathyra/shell/main_frame.h"
#include "bathyra/shell/view_dialogs.h"
#include "common/profile.h"
#include "platform/qt/qt_host.h"
#include "platform/parport/emulated_recorder.h"
#include "platform/parport/ppdev_port.h"
#include "platform/scsi/aspi_manager.h"

#include <memory>
#include <string>

namespace velmora {

class EchogramWidget;

class BathyraProgram {
public:
    // `profilePath` is the program's profile file.
    BathyraProgram(const BathyraOptions& options, std::string profilePath);
    ~BathyraProgram();
    BathyraProgram(const BathyraProgram&) = delete;
    BathyraProgram& operator=(const BathyraProgram&) = delete;

    // Opens the bus, makes the view and the frame and shows the window; the
    // view's window creation (timers, the search for the sounder) follows
    // from the event loop. False with `error` when the bus cannot be opened.
    bool Start(const SimulatedBusFactory& makeSimulator, const char* scsiEnvironment, std::string& error);
    // The window closed: restore control to the sounder, write the settings,
    // stop the timers, delete the view's objects, save the window placement
    // and the profile. Runs once; the frame's close calls it.
    void Shutdown();

    CMainFrame& Frame() { return *m_pFrame; }
    CBathyraView& View() { return *m_pView; }
    bool HasView() const { return m_pView != nullptr; }
    EchoDisplay& Display() { return m_Display; }
    ViewDialogs& Dialogs() { return *m_pDialogs; }
    LineFileRecording* LineFiles() { return m_pLineFiles.get(); }
    QtHost& Host() { return m_Host; }
    EchogramWidget* ViewWidget() { return m_pViewWidget; }
    // 0 after a normal run, nonzero when no sounder had been found by the end.
    int ExitStatus() const { return m_ExitStatus; }

    LiveRecorder* Recorder() { return m_pRecorder.get(); }
    // The emulated recorder named with --recorder emulated:...; null otherwise.
    const EmulatedRecorder* Emulated() const { return m_pEmulatedRecorder.get(); }

private:
    std::optional<CommandState> StateOf(int commandId) const;
    void RunCommand(int commandId);
    // The thermal recorder (bathyra_program_recorder.cpp): made at start from the
    // profile (or --recorder), set up by "Recorder Setup...", toggled by
    // "&Hardcopy", its keys written at shutdown.
    void MakeRecorder();
    ParallelPort* RecorderPort(int portFlag);
    std::optional<CommandState> RecorderStateOf(int commandId) const;
    bool RecorderCommand(int commandId);
    void EndRecorder();

    BathyraOptions m_options;
    Profile m_Profile;
    std::unique_ptr<ScsiBusModel> m_pBus;
    std::unique_ptr<AspiManager> m_pManager;
    QtHost m_Host{kBathyraTitle};
    RecentDepthsLogFile m_RecentDepths;  // before the view, which writes into it
    SurveyOutputOptions m_SurveyOutputs;  // the data link and NMEA output the view starts
    EchoDisplay m_Display;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<ViewDialogs> m_pDialogs;  // after the frame (their parent), before the view
    std::unique_ptr<CBathyraView> m_pView;
    std::unique_ptr<LineFileRecording> m_pLineFiles;  // after the view, before it goes
    std::unique_ptr<MonotonicClock> m_pRecorderClock;
    std::unique_ptr<EmulatedRecorder> m_pEmulatedRecorder;
    std::unique_ptr<PpdevPort> m_pRecorderPort;
    std::unique_ptr<LiveRecorder> m_pRecorder;
    EchogramWidget* m_pViewWidget = nullptr;
    bool m_ShutDown = false;
    int m_ExitStatus = 0;
};

}  // namespace velmora
