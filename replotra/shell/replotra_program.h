#pragma once
// Replotra in its window: the Qt host, the profile, the view core, the frame
// with the echogram view and the three data windows, and the commands that
// join them. Modal dialogs run through a replaceable runner, so tests answer
// them without racing a modal loop.

#include "common/profile.h"
#include "platform/qt/qt_host.h"
#include "recorder/monotonic_clock.h"
#include "replotra/core/replotra_recorder.h"
#include "replotra/core/replotra_view.h"
#include "replotra/shell/data_window.h"
#include "replotra/shell/echo_view_widget.h"
#include "replotra/shell/main_frame.h"
#include "replotra/shell/print_status_window.h"
#include "replotra/shell/progress_window.h"
#include "platform/parport/ppdev_port.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QDialog;
class QPrinter;

namespace velmora::replotra_shell {

class ReplotraProgram {
public:
    // `screenWidth` in device pixels fixes the ping-buffer width.
    ReplotraProgram(Profile profile, int screenWidth);
    ~ReplotraProgram();

    void Show();
    // Opens the line named on the command line (a bare name in the current
    // folder), then the data windows that were active.
    bool OpenAtStart(const std::string& line);
    void Run(int commandId);
    std::optional<CommandEnabling> State(int commandId) const;
    // A left-button press or drag at device-pixel x of the view.
    void OnMouse(int x);
    // Closes the data windows, keeping their rectangles, and writes the settings.
    void Shutdown();

    // Runs a modal dialog; true for OK. Replaced by tests.
    std::function<bool(QDialog&)> runDialog;
    // Called with the print job's status window as the job starts (tests press Cancel through it).
    std::function<void(PrintStatusWindow&)> printStatusShown;

    // The thermal recorder and the port it prints on: by default the ppdev
    // device of its port address; UseRecorderPort names another (an emulated
    // recorder), null going back to the device.
    CReplotraRecorder& Recorder() { return *m_pRecorder; }
    void UseRecorderPort(ParallelPort* port);
    // The recorder's set-up when the window is up, if the profile chose a
    // model (its messages then have a window to belong to).
    void StartRecorder() { m_pRecorder->Init(); }

    CMainFrame& Frame() { return *m_pFrame; }
    EchoViewWidget& View() { return *m_pView; }
    CReplotraView& Core() { return *m_pCore; }
    QtHost& Host() { return m_host; }
    // The printer of File Print and Print Setup, kept between jobs.
    QPrinter& Printer() { return *m_pPrinter; }
    bool JobRunning() const { return m_bJobRunning; }
    const Profile& Settings() const { return m_profile; }
    DataWindow* Window(DataWindowKind kind) const { return m_windows[static_cast<std::size_t>(kind)]; }

private:
    void OpenDataSet();
    void ReopenActiveWindows();
    void ToggleWindow(DataWindowKind kind);
    void ShowWindow(DataWindowKind kind);
    void OnWindowClosed(DataWindowKind kind, const ScreenRect& rect);
    void FillWindows(int column);
    // Thermal Recorder: Setup and Send Data (replotra_program_recorder.cpp).
    void MakeRecorder();
    ParallelPort* RecorderPort();
    void RecorderSetup();
    void SendData();
    void PrintDataSet();
    void PrintSetup();

    QtHost m_host{kReplotraTitle};
    Profile m_profile;
    std::unique_ptr<CReplotraView> m_pCore;
    std::unique_ptr<CMainFrame> m_pFrame;
    EchoViewWidget* m_pView = nullptr;
    std::unique_ptr<ProgressWindow> m_pProgress;
    SteadyClock m_recorderClock;
    // Declared before the recorder, which gives the port back when it goes.
    std::unique_ptr<PpdevPort> m_pRecorderDevice;
    ParallelPort* m_pRecorderPort = nullptr;
    std::unique_ptr<CReplotraRecorder> m_pRecorder;
    // A job runs: every command waits (only the status window's Cancel works).
    bool m_bJobRunning = false;
    std::array<QPointer<DataWindow>, kDataWindowCount> m_windows{};
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<QObject> m_pCloseGuard;
    bool m_bFilling = false;
    bool m_bShutDown = false;
};

// Runs the window program; `line` (may be empty) is opened at start.
int RunReplotraWindow(int argc, char** argv, const std::string& line);

}  // namespace velmora::replotra_shell
