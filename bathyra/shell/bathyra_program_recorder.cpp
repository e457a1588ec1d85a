// Bathyra's thermal recorder in the window: "Recorder Setup..." and
// "&Hardcopy", the "Thermal Recorder" keys, and the port the recorder is on:
// a ppdev device for the port address (0378h /dev/parport0, 0278h
// /dev/parport1), the device or the emulated recorder named with --recorder.

#include "bathyra/core/command_ids.h"
#include "bathyra/shell/bathyra_program.h"
#include "recorder/dialogs/recorder_setup_dialog.h"

namespace velmora {

// The profile gives the settings. A --recorder option overrides the unit type and forces
// enableFlag to 1.
void BathyraProgram::MakeRecorder() {
    RecorderSettings settings = ReadRecorderSettings(m_Profile, RecorderProgram::Bathyra);
    if (m_options.recorder) {
        settings.unitType = m_options.recorder->unitType;
        settings.enableFlag = 1;
    }
    // The clock is declared before m_pRecorder, so it outlives the recorder that keeps it.
    m_pRecorderClock = std::make_unique<SteadyClock>();
    m_pRecorder = std::make_unique<LiveRecorder>(m_Host, *m_pRecorderClock, RecorderPort(settings.portFlag), settings);
    m_Display.SetRecorder(m_pRecorder.get());
}

// An emulated recorder is made on first use and then reused, whatever portFlag says.
ParallelPort* BathyraProgram::RecorderPort(int portFlag) {
    if (m_options.recorder && m_options.recorder->emulated) {
        if (!m_pEmulatedRecorder) {
            m_pEmulatedRecorder =
                std::make_unique<EmulatedRecorder>(static_cast<RecorderModel>(m_options.recorder->unitType));
        }
        return m_pEmulatedRecorder.get();
    }
    // portFlag 1 selects base 0x278 and any other value selects 0x378. The --recorder device text
    // goes along to ParportDeviceForBase.
    const std::string device = ParportDeviceForBase(portFlag == 1 ? 0x278 : 0x378,
                                                    m_options.recorder ? m_options.recorder->device : std::string());
    // The port is reopened only when the device path changes. The recorder drops its port first,
    // so it never points at the port being freed.
    if (!m_pRecorderPort || m_pRecorderPort->DevicePath() != device) {
        if (m_pRecorder) m_pRecorder->Recorder().SetPort(nullptr);
        m_pRecorderPort = std::make_unique<PpdevPort>(device);
    }
    return m_pRecorderPort.get();
}

std::optional<CommandState> BathyraProgram::RecorderStateOf(int commandId) const {
    // Without a recorder, nullopt lets the dialogs and the view answer.
    if (!m_pRecorder) return std::nullopt;
    if (commandId == command_id::kRecorderSetup) return CommandState{true, false};
    // The Hardcopy menu check mark mirrors the recorder's current hardcopy flag.
    if (commandId == command_id::kHardcopy) return CommandState{true, m_pRecorder->Hardcopy()};
    return std::nullopt;
}

bool BathyraProgram::RecorderCommand(int commandId) {
    if (!m_pRecorder) return false;
    if (commandId == command_id::kHardcopy) {
        m_pRecorder->SetHardcopy(!m_pRecorder->Hardcopy());
        return true;
    }
    if (commandId != command_id::kRecorderSetup) return false;
    CRecorder& recorder = m_pRecorder->Recorder();
    RecorderSetupDialog dialog(recorder.UnitType(), recorder.PortFlag(), m_pFrame.get());
    // A cancelled setup still counts as handled, so the command goes no further.
    if (dialog.exec() != QDialog::Accepted) return true;
    const RecorderSetupChoice choice = dialog.Choice();
    recorder.SetUnitType(choice.unitType);
    recorder.SetPortFlag(choice.portFlag);
    // The port is replaced after the new flag is set. Init then restarts the recorder with the new
    // unit, port and any test block requested.
    recorder.SetPort(RecorderPort(choice.portFlag));
    if (choice.printTestBlock) recorder.RequestTestBlock();
    m_pRecorder->Init();
    return true;
}

void BathyraProgram::EndRecorder() {
    if (!m_pRecorder) return;
    // The port is released before the settings go into the profile.
    m_pRecorder->Recorder().ReleasePort();
    WriteRecorderSettings(m_Profile, m_pRecorder->Settings(), RecorderProgram::Bathyra);
    // Paper is saved only for an emulated recorder given a paper path, and the result is ignored.
    if (m_pEmulatedRecorder && m_options.recorder && !m_options.recorder->paper.empty()) {
        (void)m_pEmulatedRecorder->SavePaper(m_options.recorder->paper);
    }
    m_Display.SetRecorder(nullptr);
}

}  // namespace velmora
