// Replotra's thermal recorder in the window: Thermal Recorder Setup (the
// recorder setup dialog shared with Bathyra), Send Data (the options dialog,
// then the job under the status window with Cancel), the "Thermal Recorder"
// keys, and the port: the ppdev device of the port address (0378h
// /dev/parport0, 0278h /dev/parport1), or the device the profile's
// "Thermal Recorder" key "Device" names, unless another port was given.

#include "recorder/dialogs/recorder_setup_dialog.h"
#include "replotra/shell/recorder_options_dialog.h"
#include "replotra/shell/replotra_program.h"

namespace velmora::replotra_shell {

namespace {

// The job's status line and progress in the progress window.
class JobWindow final : public RecorderJobProgress {
public:
    explicit JobWindow(ProgressWindow& window) : m_window(window) {}
    void Begin(int totalPings) override { m_window.Begin(totalPings); }
    bool Status(std::string_view text, int done) override {
        m_window.SetLabel(text);
        return m_window.Step(done);
    }
    void End() override { m_window.End(); }

private:
    ProgressWindow& m_window;
};

}  // namespace

void ReplotraProgram::MakeRecorder() {
    m_pRecorder = std::make_unique<CReplotraRecorder>(m_host, m_recorderClock);
    m_pRecorder->ApplySettings(ReadRecorderSettings(m_profile, RecorderProgram::Replotra));
    m_pRecorder->SetPort(RecorderPort());
}

ParallelPort* ReplotraProgram::RecorderPort() {
    if (m_pRecorderPort) return m_pRecorderPort;
    // Only a device path is taken from the profile (no other file is opened as a port).
    std::string named = m_profile.GetString(kRecorderSection, kRecorderDeviceKey, {}, 255);
    if (named.rfind("/dev/", 0) != 0) named.clear();
    const std::string device =
        ParportDeviceForBase(m_pRecorder->Recorder().PortFlag() == 1 ? 0x278 : 0x378, named);
    if (!m_pRecorderDevice || m_pRecorderDevice->DevicePath() != device) {
        m_pRecorder->SetPort(nullptr);
        m_pRecorderDevice = std::make_unique<PpdevPort>(device);
    }
    return m_pRecorderDevice.get();
}

void ReplotraProgram::UseRecorderPort(ParallelPort* port) {
    m_pRecorderPort = port;
    m_pRecorder->SetPort(RecorderPort());
}

void ReplotraProgram::RecorderSetup() {
    CRecorder& recorder = m_pRecorder->Recorder();
    RecorderSetupDialog dialog(recorder.UnitType(), recorder.PortFlag(), m_pFrame.get());
    if (!runDialog(dialog)) return;
    const RecorderSetupChoice choice = dialog.Choice();
    recorder.SetPortFlag(choice.portFlag);
    m_pRecorder->SetPort(RecorderPort());
    m_bJobRunning = true;
    m_pRecorder->Setup(choice.unitType, choice.portFlag, choice.printTestBlock);
    m_bJobRunning = false;
}

void ReplotraProgram::SendData() {
    if (!m_pCore->IsOpen()) return;
    const RecorderSettings settings = m_pRecorder->Settings();
    RecorderOptionsDialog dialog(settings.displayMode, settings.contrast, settings.gridSize, m_pFrame.get());
    if (!runDialog(dialog)) return;
    m_pRecorder->SetOptions(dialog.DisplayMode(), dialog.Contrast(), dialog.GridSize());
    m_pRecorder->SetPort(RecorderPort());
    JobWindow window(*m_pProgress);
    m_bJobRunning = true;
    m_pRecorder->RecorderJob(m_pCore->Reader(), m_pCore->JobPlanes(), m_pCore->Values().annotation, &window);
    m_bJobRunning = false;
}

}  // namespace velmora::replotra_shell
