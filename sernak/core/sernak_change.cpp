// SernakCore: the send-and-verify change flows, the commands without a
// dialog, the identification and the menu state.

#include "sernak/core/sernak_core.h"
#include "sernak/core/identification_rows.h"
#include "serial/firmware_identification.h"
#include "serial/link_search.h"

namespace velmora {

// The status lines are cleared first so that only this change's result shows. Desired is filled
// from current so that fields the caller leaves alone are sent back with the sounder's own values.
// The caller edits the returned record before SendAndVerify.
SounderSetup& SernakCore::BeginChange() {
    ClearLines();
    m_sounder->Desired() = m_sounder->Current();
    return m_sounder->Desired();
}

// Returns false only when the link was lost; by then CheckLinkLost has already set link state -1
// and shown its message.
bool SernakCore::SendSet(int number) {
    // A failed write is not reported here: the verifying query tells.
    m_sounder->Set(number);
    return !CheckLinkLost();
}

bool SernakCore::FollowCom3() {
    const SounderSetup& d = m_sounder->Desired();
    // These settings come from the desired record, the values just sent in sentence 19, not from
    // any reply.
    const LineSettings moved = Com3LineSettings(d.Com3Baud, d.Com3Parity, d.Com3DataFormat);
    if (!m_port.ChangeSettingsAfterOutput(moved)) {
        // Sentence 19 has gone: the sounder runs at settings this port cannot
        // take, so the link is closed rather than left talking to nothing.
        m_port.Close();
        m_linkState = kLinkNotEstablished;
        SetLine(1, kPortCannotFollowText);
        m_host.ShowMessage(kPortCannotFollowText, MessageIcon::Error);
        return false;
    }
    // Settings() then reports the settings the port now uses.
    m_settings = moved;
    return true;
}

ChangeOutcome SernakCore::SendAndVerify(ChangeGroup group) {
    // NotRun means nothing was sent and no status line changed.
    if (m_busy || m_linkState != kLinkOpen) return ChangeOutcome::NotRun;
    // BusyScope restores the previous busy flag on every return path, including the early Failed
    // returns.
    BusyScope busy(*this);
    WaitScope wait(m_host);
    const ChangeSpec& spec = ChangeFor(group);
    // Every set is sent before any query. A lost link ends the flow at once with Failed, and no
    // warning line is set.
    for (int number : spec.sets) {
        if (!SendSet(number)) return ChangeOutcome::Failed;
    }
    // For COM3 the port moves after the sets and before the queries, so the verifying queries go
    // out at the new settings.
    if (group == ChangeGroup::Com3 && !FollowCom3()) return ChangeOutcome::Failed;
    bool verified = true;
    // Verification stops at the first unanswered query.
    for (int number : spec.queries) {
        const bool answered = m_sounder->Query(number);
        if (CheckLinkLost()) return ChangeOutcome::Failed;
        if (!answered) {
            verified = false;
            break;
        }
    }
    // The sounder reports the drafts, the sound speed and the blanking in the
    // new unit: read them again (their results are not reported).
    if (group == ChangeGroup::Units && verified) {
        // These results do not change verified; a lost link only ends this loop, and the success
        // line still follows.
        for (int number : {12, 13, 15}) {
            m_sounder->Query(number);
            if (CheckLinkLost()) break;
        }
    }
    SetLine(1, verified ? spec.success : spec.warning);
    m_host.Repaint();
    return verified ? ChangeOutcome::Verified : ChangeOutcome::Failed;
}

// Sounding groups are sent only with the sounding-setup flag, and channel groups only when that
// channel is fitted. Sentence 19 is always last because the port must follow COM3 afterwards. For
// example, flags 0 with no channels fitted give {1, 17, 18, 30, 31, 20, 19}.
std::vector<int> SernakCore::WholeSetupOrder(std::int32_t low, bool hfFitted, bool lfFitted) {
    namespace flag = setup_flag;
    std::vector<int> order = {1, 17, 18, 30, 31};
    if ((low & flag::kLowNoCom4) == 0) order.push_back(20);
    if (low & flag::kLowPrinter) order.insert(order.end(), {21, 26, 27});
    if (low & flag::kLowSoundingSetup) {
        order.insert(order.end(), {4, 5, 12, 13, 14, 15, 16, 33, 34, 35, 36, 40, 41, 42});
        if (low & flag::kLowPingerMode) order.push_back(37);
        if (low & (flag::kLowHfMultiplexer | flag::kLowLfMultiplexer)) order.push_back(32);
        if (hfFitted) order.insert(order.end(), {6, 7, 8});
        if (lfFitted) order.insert(order.end(), {9, 10, 11});
        if (low & flag::kLowPrinter) order.insert(order.end(), {22, 23, 24, 25});
    }
    order.push_back(19);
    return order;
}

bool SernakCore::SendWholeSetup() {
    if (m_busy || m_linkState != kLinkOpen) return false;
    BusyScope busy(*this);
    bool written = true;
    for (int number : WholeSetupOrder(m_flagsLow, m_hfFitted, m_lfFitted)) {
        // Set is called before reading written, so every sentence is tried; one failed write makes
        // the result false without stopping the loop.
        written = m_sounder->Set(number) && written;
        if (CheckLinkLost()) return false;
    }
    // The port follows COM3 even after a failed write; nothing is queried here.
    return FollowCom3() && written;
}

ChangeOutcome SernakCore::RunDirect(const DirectCommand& command) {
    // A busy core or a disabled menu item gives NotRun; the menu state is rebuilt from the current
    // fields.
    if (m_busy || !MenuEnabled(command.item, Menu())) return ChangeOutcome::NotRun;
    if (command.kind == DirectKind::Rescan) return Rescan() ? ChangeOutcome::Verified : ChangeOutcome::Failed;
    // Nothing is sent for Identification; the caller shows IdentificationLines.
    if (command.kind == DirectKind::Identification) return ChangeOutcome::Verified;
    if (command.item == MenuItem::SyncExternal &&
        !m_host.AskOkCancel("Are you sure?",
                            "Warning: If you switch to external sync mode the sounder will not perform a "
                            "transmit/acquire cycle until it receives an external trigger signal (not available "
                            "on all models).  Click OK if you wish to continue; Cancel to abort.")) {
        return ChangeOutcome::NotRun;
    }
    if (command.item == MenuItem::SetTime &&
        !m_host.AskOkCancel("Sernak", "This action will synchronize the echosounder time to PC time.\n"
                                      "Do you wish to continue?")) {
        return ChangeOutcome::NotRun;
    }
    // The change begins only after the confirmations, so Cancel leaves the status lines and the
    // desired record untouched.
    SounderSetup& d = BeginChange();
    switch (command.group) {
    case ChangeGroup::DepthLog: d.DepthLogFlag = command.value; break;
    case ChangeGroup::LogRate: d.LogRate = command.value; break;
    case ChangeGroup::PrimaryChannel: d.PrimaryChannel = command.value; break;
    case ChangeGroup::Units: d.Units = command.value; break;
    case ChangeGroup::SyncMode: d.SyncModeFlag = command.value; break;
    case ChangeGroup::PingerMode: d.PingerModeFlag = command.value; break;
    case ChangeGroup::Tvg: d.TVG = command.value; break;
    default: break;  // Set Time takes the PC clock, Print Setup has no value
    }
    return SendAndVerify(command.group);
}

std::vector<std::string> SernakCore::IdentificationLines() const {
    // The rows of the identification box, "label value".
    std::vector<std::string> lines;
    for (const IdentificationRowText& row : SernakIdentificationRows(m_sounder->Identification())) {
        // Label and value are joined by a single space.
        lines.push_back(std::string(row.label) + " " + row.value);
    }
    return lines;
}

// This is a snapshot taken by value; later changes to the core do not reach it.
MenuState SernakCore::Menu() const {
    MenuState s;
    s.linkState = m_linkState;
    s.firmwareFlag = m_firmwareFlag;
    s.flagsHigh = m_flagsHigh;
    s.flagsLow = m_flagsLow;
    s.lfFitted = m_lfFitted;
    s.hfFitted = m_hfFitted;
    s.busy = m_busy;
    s.upgradeBlocked = m_upgradeBlocked;
    return s;
}

}  // namespace velmora
