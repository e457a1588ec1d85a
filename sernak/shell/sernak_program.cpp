/*
 * Connects SernakCore, the main frame and the setup dialogs. The constructor gives the frame
 * callbacks that read the core's menu state and current record, route commands to Run, and refuse
 * closing while the core is busy. It then registers the frame and this program with the host and
 * loads the profile. Start and Run drive the exchanges, wrapping the long ones in
 * WithStatusDialog; after each one the menus are refreshed and any close the frame deferred is
 * carried out. The destructor saves the profile and closes the link.
 */
#include "sernak/shell/sernak_program.h"

#include "dialogs/depth_format_dialog.h"
#include "sernak/core/depth_log_items.h"
#include "sernak/shell/alarm_dialog.h"
#include "sernak/shell/bar_check_dialog.h"
#include "sernak/shell/channel_controls_dialog.h"
#include "sernak/shell/com_port_dialog.h"
#include "serial/shell/connection_status_dialog.h"
#include "sernak/shell/date_dialog.h"
#include "sernak/shell/event_marks_dialog.h"
#include "sernak/shell/identification_dialog.h"
#include "sernak/shell/main_settings_dialog.h"
#include "sernak/shell/multiplexer_dialog.h"
#include "sernak/shell/printer_banners_dialog.h"
#include "sernak/shell/printer_overlays_dialog.h"
#include "sernak/shell/printer_setup_dialog.h"
#include "sernak/shell/port_dialogs.h"
#include "serial/shell/status_lines_view.h"

namespace velmora {

SernakProgram::SernakProgram(SernakHost& host, Profile& profile) : m_host(host), m_profile(profile), m_core(host) {
    SernakFrame::Commands commands;
    commands.state = [this] { return m_core.Menu(); };
    commands.current = [this]() -> const SounderSetup& { return m_core.Sounder().Current(); };
    commands.run = [this](MenuItem item) { Run(item); };
    commands.mayClose = [this] { return !m_core.Busy(); };
    // The callbacks capture this. The frame is owned by m_frame, so it never outlives the program
    // it calls back into.
    m_frame = std::make_unique<SernakFrame>(m_core.Status(), std::move(commands));
    m_host.SetWindow(m_frame.get());
    m_host.SetClient(this);
    // The observer ignores its arguments and only schedules a repaint of the status lines view.
    m_core.SetStatusObserver([this](int, const std::string&) { m_frame->View()->update(); });
    m_core.ReadProfile(m_profile);
}

SernakProgram::~SernakProgram() {
    // The core's values go into the profile before Save, and a failed save is only shown as a
    // warning. The link is then closed and the host detached, so later host calls reach neither
    // this client nor the window.
    m_core.WriteProfile(m_profile);
    const FileError error = m_profile.Save();
    if (error) m_host.ShowMessage(std::string(error.text()), MessageIcon::Warning);
    m_core.CloseLink();
    m_host.SetClient(nullptr);
    m_host.SetWindow(nullptr);
}

void SernakProgram::WithStatusDialog(const std::function<void()>& exchange) {
    // The dialog is a local, so it closes when the exchange returns. The progress sink holds it by
    // reference, and the sink is cleared before the dialog is destroyed, so later progress cannot
    // reach a destroyed dialog.
    ConnectionStatusDialog dialog([this] { m_core.Abort(); }, m_frame.get());
    m_core.SetProgressSink([&dialog](std::string_view text) { dialog.SetAttempt(text); });
    // show rather than exec, because the exchange has to run while the dialog is on screen, not
    // after it closes.
    dialog.show();
    exchange();
    m_core.SetProgressSink({});
}

int SernakProgram::Start(const std::string& namedPort, bool askSelection) {
    // The port list is rebuilt for this start, and only a non-empty namedPort replaces the stored
    // port path.
    m_core.BuildPortList(namedPort);
    if (!namedPort.empty()) m_core.SetPortPath(namedPort);
    bool ok = true;
    if (askSelection) {
        InitialPortSelectionDialog dialog(m_core.PortList(), m_core.SelectedIndex(), m_frame.get());
        // A cancel leaves ok false, and that value goes to EstablishLink. When SelectPort rejects
        // the index, -1 included, the path is emptied.
        ok = dialog.exec() == QDialog::Accepted;
        // No selection counts as a port that cannot be opened.
        if (ok && !m_core.SelectPort(dialog.Selected())) m_core.SetPortPath({});
    }
    WithStatusDialog([&] { m_core.EstablishLink(ok); });
    m_frame->RefreshMenus();
    // A close refused during the search is carried out now that the exchange has returned.
    if (m_frame->ClosePending()) m_frame->close();
    return m_core.LinkState();
}

void SernakProgram::PcPort() {
    m_core.ClearLines();
    // The lines are cleared and an open link is closed before the dialog appears, and the port
    // list is rebuilt around the current path.
    if (m_core.LinkState() == kLinkOpen) m_core.CloseLink();
    m_core.BuildPortList(m_core.PortPath());
    PcPortDialog dialog(m_core.PortList(), m_core.PortPath(), m_core.Settings(), m_frame.get());
    // The current path and settings are the defaults, so on Cancel ReconnectPcPort still runs,
    // with what was already in use.
    std::string path = m_core.PortPath();
    LineSettings settings = m_core.Settings();
    if (dialog.exec() == QDialog::Accepted) {
        path = dialog.Path();
        settings = dialog.Settings();
    }
    m_core.ReconnectPcPort(path, settings);
}

namespace {

// The commands whose values come from a setup dialog built here.
bool HasSetupDialog(MenuItem item) {
    // This list has to match the cases of RunDialogCommand: an item listed here but not handled
    // there reaches that switch's default and does nothing.
    switch (item) {
    case MenuItem::MainSettings:
    case MenuItem::HfControls:
    case MenuItem::LfControls:
    case MenuItem::BarCheck:
    case MenuItem::MultiplexerHf:
    case MenuItem::MultiplexerLf:
    case MenuItem::Com1:
    case MenuItem::Com2:
    case MenuItem::Com3:
    case MenuItem::Com4:
    case MenuItem::PrinterBasic:
    case MenuItem::PrinterOverlays:
    case MenuItem::PrinterBanners:
    case MenuItem::AlarmSetup:
    case MenuItem::EventMarks:
    case MenuItem::SetDate:
    case MenuItem::Format1: return true;
    default: return false;
    }
}

}  // namespace

void SernakProgram::RunDialogCommand(MenuItem item) {
    // The desired record starts as the current one, so fields a dialog does not show keep their values.
    SounderSetup& desired = m_core.BeginChange();
    const SounderSetup& current = m_core.Sounder().Current();
    // Shows the dialog; on OK its values go into the desired record and the group is sent and verified.
    const auto run = [&](auto& dialog, ChangeGroup group, auto store) {
        // On Cancel, desired stays as BeginChange returned it and nothing is sent.
        if (dialog.exec() != QDialog::Accepted) return;
        store(dialog);
        m_core.SendAndVerify(group);
    };
    switch (item) {
    case MenuItem::MainSettings: {
        MainSettingsDialog dialog(current, m_core.Menu().flagsLow, m_frame.get());
        run(dialog, ChangeGroup::MainSettings, [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::SetDate: {
        DateDialog dialog(current, m_frame.get());
        run(dialog, ChangeGroup::SetDate, [&](auto& d) { d.Store(desired, m_host.Now()); });
        break;
    }
    case MenuItem::EventMarks: {
        EventMarksDialog dialog(current, m_frame.get());
        run(dialog, ChangeGroup::EventMarks, [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::AlarmSetup: {
        AlarmDialog dialog(current, m_frame.get());
        run(dialog, ChangeGroup::Alarm, [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::HfControls:
    case MenuItem::LfControls: {
        const bool hf = item == MenuItem::HfControls;
        ChannelControlsDialog dialog(hf, current,
                                     hf ? m_core.Sounder().HfPulseTypes() : m_core.Sounder().LfPulseTypes(),
                                     m_frame.get());
        run(dialog, hf ? ChangeGroup::HfControls : ChangeGroup::LfControls, [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::BarCheck: {
        BarCheckDialog dialog(current, m_frame.get());
        run(dialog, ChangeGroup::BarCheck, [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::MultiplexerHf:
    case MenuItem::MultiplexerLf: {
        const bool hf = item == MenuItem::MultiplexerHf;
        MultiplexerDialog dialog(hf, current, m_frame.get());
        run(dialog, hf ? ChangeGroup::MultiplexerHf : ChangeGroup::MultiplexerLf, [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::PrinterBasic: {
        PrinterSetupDialog dialog(current, m_frame.get());
        run(dialog, ChangeGroup::PrinterBasic, [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::PrinterOverlays: {
        PrinterOverlaysDialog dialog(current, m_frame.get());
        run(dialog, ChangeGroup::PrinterOverlays, [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::PrinterBanners: {
        PrinterBannersDialog dialog(current, m_frame.get());
        run(dialog, ChangeGroup::PrinterBanners, [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::Com1:
    case MenuItem::Com2:
    case MenuItem::Com3:
    case MenuItem::Com4: {
        // Com1 to Com4 must be consecutive enum values: Com3 gives 1 + 2 = 3, which selects
        // kGroups[2], ChangeGroup::Com3.
        const int port = 1 + static_cast<int>(item) - static_cast<int>(MenuItem::Com1);
        constexpr ChangeGroup kGroups[] = {ChangeGroup::Com1, ChangeGroup::Com2, ChangeGroup::Com3, ChangeGroup::Com4};
        ComPortDialog dialog(port, current, m_core.Menu().flagsHigh, m_frame.get());
        run(dialog, kGroups[port - 1], [&](auto& d) { d.Store(desired); });
        break;
    }
    case MenuItem::Format1: {
        // Warnings raised by the depth format dialog are shown through the host as warning
        // messages.
        DepthFormatDialog dialog(
            DepthLogItems(current), DepthFormatMode::SerialSounder,
            [this](std::string_view text) { m_host.ShowMessage(std::string(text), MessageIcon::Warning); },
            m_frame.get());
        // The dialog edits a list built from the current record, and StoreDepthLogItems turns the
        // edited list back into desired's fields.
        run(dialog, ChangeGroup::DepthLog, [&](auto& d) { StoreDepthLogItems(d.Model().Items(), desired); });
        break;
    }
    default: break;
    }
}

void SernakProgram::Run(MenuItem item) {
    // Any command is ignored while an exchange runs, because a menu click can arrive through the
    // events pumped during one.
    if (m_core.Busy()) return;
    if (item == MenuItem::Exit) {
        // close goes through closeEvent, whose mayClose check passes here because Busy was just
        // false.
        m_frame->close();
    } else if (item == MenuItem::PcPort) {
        PcPort();
    } else if (item == MenuItem::Rescan) {
        // MenuEnabled is checked again against the core's present state because Run is public and
        // can be reached without an enabled action.
        if (MenuEnabled(item, m_core.Menu())) WithStatusDialog([this] { m_core.Rescan(); });
    } else if (item == MenuItem::Identification) {
        if (MenuEnabled(item, m_core.Menu())) {
            IdentificationDialog dialog(SernakIdentificationRows(m_core.Sounder().Identification()), m_frame.get());
            dialog.exec();
        }
    } else if (HasSetupDialog(item)) {
        if (MenuEnabled(item, m_core.Menu())) RunDialogCommand(item);
    } else if (item == MenuItem::Load || item == MenuItem::Save) {
        if (MenuEnabled(item, m_core.Menu())) {
            if (item == MenuItem::Load) {
                m_setupFile.LoadCommand();
            } else {
                m_setupFile.SaveCommand();
            }
        }
    } else if (IsUpgradeCommand(item)) {
        RunUpgrade(item);
    } else if (const auto direct = DirectCommandFor(item)) {
        m_core.RunDirect(*direct);
    }
    // The about box is not built here yet.
    m_frame->View()->update();
    // Every command that passed the Busy check ends with a repaint and a menu refresh, so a change
    // made by the command shows at once.
    m_frame->RefreshMenus();
    // A close refused while this command's exchange ran is carried out now.
    if (m_frame->ClosePending()) m_frame->close();
}

}  // namespace velmora
