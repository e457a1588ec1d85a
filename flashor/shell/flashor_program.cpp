/*
 * Joins FlashorCore to FlashorFrame on the Qt host. The frame's callbacks read the core's menu
 * state, run items through Run, and refuse to close while the core reports busy. Start and the
 * menu commands show their dialogs and call the core. Afterwards they redraw the view, refresh the
 * menus, and carry out any close the user asked for during the exchange. The constructor loads the
 * core from the profile. The destructor writes the core back, saves the profile, closes the link
 * and detaches the window and view from the host.
 */
#include "flashor/shell/flashor_program.h"

#include "flashor/shell/flashor_port_dialogs.h"
#include "flashor/shell/module_identification_dialog.h"
#include "platform/qt/placed_window.h"
#include "platform/serial/serial_devices.h"
#include "serial/shell/connection_status_dialog.h"
#include "serial/shell/status_lines_view.h"
#include "serial/shell/tag_download_dialog.h"

#include <QCoreApplication>

#include <algorithm>

namespace velmora {

namespace {

constexpr QSize kDefaultSize(640, 220);

}  // namespace

FlashorProgram::FlashorProgram(QtHost& host, Profile& profile) : m_host(host), m_profile(profile), m_core(host) {
    FlashorFrame::Commands commands;
    commands.state = [this] { return m_core.Menu(); };
    commands.run = [this](FlashorMenuItem item) { Run(item); };
    // While the core is busy, the frame records a close request instead of closing.
    commands.mayClose = [this] { return !m_core.Menu().busy; };
    // The frame shows the core's status lines. m_frame is declared after m_core, so the frame is
    // destroyed first and never outlives those lines.
    m_frame = std::make_unique<FlashorFrame>(m_core.Status(), std::move(commands));
    m_host.SetWindow(m_frame.get());
    m_host.SetView(m_frame->View());
    // Any status change repaints the whole view. The line number and the text are ignored.
    m_core.SetStatusObserver([this](int, const std::string&) { m_frame->View()->update(); });
    m_core.ReadProfile(m_profile);
}

FlashorProgram::~FlashorProgram() {
    // A failed save only shows a warning. Closing the link and detaching the host still happen.
    m_core.WriteProfile(m_profile);
    const FileError error = m_profile.Save();
    if (error) m_host.ShowMessage(std::string(error.text()), MessageIcon::Warning);
    m_core.CloseLink();
    // The host is detached here, in the destructor body, which runs before the member m_frame is
    // destroyed.
    m_host.SetView(nullptr);
    m_host.SetWindow(nullptr);
}

void FlashorProgram::Show() { ShowWindowPlaced(*m_frame, ReadWindowPlacement(m_profile), kDefaultSize); }

std::vector<std::string> FlashorProgram::PortList() const {
    std::vector<std::string> ports = ListSerialDevices();
    const std::string& path = m_core.PortPath();
    // A typed path that is not among the found devices is added, so the dialogs can still show it.
    if (!path.empty() && std::find(ports.begin(), ports.end(), path) == ports.end()) ports.push_back(path);
    return ports;
}

void FlashorProgram::WithStatusDialog(const std::function<void()>& exchange) {
    // Cancel in the dialog calls Abort on the core.
    ConnectionStatusDialog dialog([this] { m_core.Abort(); }, m_frame.get());
    // Each attempt lets Qt handle the input waiting, so Cancel is seen
    // before the next one.
    m_core.SetProgressSink([&dialog](std::string_view text) {
        dialog.SetAttempt(text);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
    dialog.show();
    exchange();
    // The sink is cleared so the core does not call the dialog after it is destroyed at the end of
    // this scope.
    m_core.SetProgressSink({});
}

bool FlashorProgram::Start(bool askSelection) {
    if (askSelection) {
        // The dialog repeats until the chosen port is available or the user cancels. The choices
        // are stored before the check, so the next dialog is preset with them.
        for (;;) {
            FlashorPortSelectionDialog dialog(PortList(), m_core.PortPath(), m_core.Module(), m_core.AutoDetect(),
                                              m_frame.get());
            if (dialog.exec() != QDialog::Accepted) return false;
            m_core.SetModule(dialog.Module());
            m_core.SetPortPath(dialog.Path());
            m_core.SetAutoDetect(dialog.AutoDetect());
            if (FlashorCore::PortAvailable(m_core.PortPath())) break;
            m_host.ShowMessage(kFlashorPortNotAvailableText, MessageIcon::Error);
        }
        // Only the main module without auto-detect asks for line settings. If this dialog is
        // cancelled, the current settings are kept and the link is still attempted.
        if (m_core.Module() == ProcessorModule::Main && !m_core.AutoDetect()) {
            // Without auto-detect the settings are the user's before the one test.
            FlashorPcPortDialog dialog(PortList(), m_core.PortPath(), m_core.Settings(), m_frame.get());
            if (dialog.exec() == QDialog::Accepted) {
                m_core.SetPortPath(dialog.Path());
                m_core.SetSettings(dialog.Settings());
            }
        }
    }
    WithStatusDialog([this] { m_core.EstablishLink(); });
    m_frame->View()->update();
    m_frame->RefreshMenus();
    // A close asked for during the exchange was deferred by mayClose and is carried out now.
    if (m_frame->ClosePending()) m_frame->close();
    return true;
}

void FlashorProgram::PcPort() {
    FlashorPcPortDialog dialog(PortList(), m_core.PortPath(), m_core.Settings(), m_frame.get());
    // Cancel still reconnects, using the current path and settings.
    std::string path = m_core.PortPath();
    LineSettings settings = m_core.Settings();
    if (dialog.exec() == QDialog::Accepted) {
        path = dialog.Path();
        settings = dialog.Settings();
    }
    m_host.BeginWait();
    m_core.ReconnectPcPort(path, settings);
    m_host.EndWait();
}

void FlashorProgram::DownloadTag() {
    const std::optional<std::string> path = m_host.ChooseOpenFile(TagFileDialogSpec());
    // If no file is chosen, nothing runs.
    if (!path) return;
    RunTagDownload(m_host, m_frame.get(), [this] { m_core.CancelDownload(); },
                   [this, &path](const DownloadProgressFn& progress) {
                       // The progress callback is set only for the length of the download and is
                       // cleared afterwards.
                       m_core.SetDownloadProgress(progress);
                       const bool ok = m_core.DownloadTag(*path);
                       m_core.SetDownloadProgress({});
                       return ok;
                   });
}

void FlashorProgram::ShowIdentification() {
    ModuleIdentificationDialog dialog(m_core.IdentificationLines(), m_frame.get());
    dialog.exec();
}

void FlashorProgram::About() {
    m_host.ShowMessage(std::string(kFlashorTitle) + "\nFirmware upgrade program for the Velmora 740\nVersion " +
                           std::string(VELMORA_VERSION),
                       MessageIcon::Information);
}

void FlashorProgram::Run(FlashorMenuItem item) {
    // The core checks the item again, so a command whose action was still enabled is refused when
    // the core's state no longer allows it.
    if (!m_core.Enabled(item)) return;
    // The programming commands hold the mouse and show the wait cursor.
    const auto waiting = [this](const std::function<void()>& command) {
        m_host.BeginWait();
        command();
        m_host.EndWait();
    };
    switch (item) {
    // Exit goes through close, so closeEvent's mayClose check also applies to it.
    case FlashorMenuItem::Exit: m_frame->close(); break;
    case FlashorMenuItem::PcPort: PcPort(); break;
    case FlashorMenuItem::DownloadTag: DownloadTag(); break;
    case FlashorMenuItem::InitializeNvm: waiting([this] { m_core.InitNvm(); }); break;
    case FlashorMenuItem::ProgramPs: waiting([this] { m_core.ProgramPs(); }); break;
    case FlashorMenuItem::ProgramTx: waiting([this] { m_core.ProgramTx(); }); break;
    case FlashorMenuItem::Identification: ShowIdentification(); break;
    case FlashorMenuItem::About: About(); break;
    case FlashorMenuItem::HelpContents:
    case FlashorMenuItem::HelpSearch: break;
    }
    // Every command, even a refused help item, ends with a repaint, a menu refresh and a retry of
    // any pending close.
    m_frame->View()->update();
    m_frame->RefreshMenus();
    if (m_frame->ClosePending()) m_frame->close();
}

}  // namespace velmora
