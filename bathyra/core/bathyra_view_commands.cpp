// The view's sounder menu commands: their state and what each one does.

#include "bathyra/core/bathyra_view.h"
#include "bathyra/core/command_ids.h"

namespace velmora {

SounderMenuContext CBathyraView::MenuContext() const {
    // Read fresh from the incoming blocks on every call, so the menu state follows the latest
    // exchange.
    SounderMenuContext c;
    c.sounderFound = m_pEchoScsi->SounderFound();
    c.running = m_Running;
    c.parametersValid = m_ParametersValid;
    c.units = m_pSounder->InA(parms_a::Units);
    c.tvg = m_pSounder->InA(parms_a::TVG);
    c.primaryChannel = m_pSounder->InA(parms_a::PrimaryChannel);
    c.syncMode = m_pSounder->InB(parms_b::SyncModeFlag);
    c.depthLogSelection = m_DepthLogSelection;
    c.capabilityFlagsHigh = m_pSounder->CapabilityFlagsHigh();
    c.capabilityFlagsLow = m_pSounder->CapabilityFlagsLow();
    return c;
}

std::optional<CommandState> CBathyraView::StateOf(int commandId) const {
    switch (commandId) {
    case command_id::kLoadTag:
    case command_id::kInitializeNvm:
    case command_id::kProgramPs:
    case command_id::kProgramTx:
        // The firmware commands are always reported enabled. OnCommand still turns them away when
        // no sounder is found.
        return CommandState{true, false};
    case command_id::kLoadConfig:
    case command_id::kSaveConfig:
    case command_id::kThreeMinuteCheck:
        return ConfigCommandState(commandId, MenuContext(), m_pRemoteControl->Active());
    case command_id::kSyncTime:
        // Disabled while a sync runs, so SyncTime's silent refusal cannot come from the menu.
        return CommandState{m_Running && m_ParametersValid && !m_TimeSyncInProgress, false};
    case command_id::kDate:
    case command_id::kEventMarks:
        return CommandState{m_Running && m_ParametersValid, false};
    case command_id::kIdentification:
        return CommandState{m_pEchoScsi->SounderFound(), false};
    default:
        // Every other id is decided by SounderCommandState from the same context.
        return SounderCommandState(commandId, MenuContext());
    }
}

// Sets only the given block's exchange request, then runs the dispatcher at once.
void CBathyraView::ExchangeAfterCommand(ParameterBlock block) {
    if (block == ParameterBlock::A) {
        m_pEchoScsi->Requests().exchangeA = true;
    } else {
        m_pEchoScsi->Requests().exchangeB = true;
    }
    RunDispatcher();
}

bool CBathyraView::FirmwareCommand(int commandId) {
    SounderRequests& requests = m_pEchoScsi->Requests();
    if (commandId == command_id::kLoadTag) {
        // A cancelled file or confirmation still returns true: the command was recognised, and
        // nothing is requested.
        if (!m_handOver.tagLines->OpenTagFile()) return true;
        requests.loadTag = true;
    } else {
        if (!m_host.AskOkCancel(kConfirmCaption, kConfirmText)) return true;
        if (commandId == command_id::kInitializeNvm) requests.initializeNvm = true;
        if (commandId == command_id::kProgramPs) requests.programPs = true;
        if (commandId == command_id::kProgramTx) requests.programTx = true;
    }
    RunDispatcher();
    return true;
}

// Returns false only for ids other than the three configuration commands. A cancelled file choice
// counts as handled.
bool CBathyraView::ConfigCommand(int commandId) {
    switch (commandId) {
    case command_id::kLoadConfig:
        if (m_pConfigFiles->ChooseLoadConfigFile()) m_pConfigFiles->ReadConfigFile();
        return true;
    case command_id::kSaveConfig:
        if (m_pConfigFiles->ChooseSaveConfigFile()) m_pConfigFiles->WriteConfigFile();
        return true;
    case command_id::kThreeMinuteCheck:
        m_pRemoteControl->Toggle(*m_pConfigFiles);
        return true;
    default:
        return false;
    }
}

// The order matters. Unknown ids return false. Check for Sounder needs no sounder. Every other
// known command warns and returns true when no sounder is found, even if disabled. Only after that
// do disabled commands return false.
bool CBathyraView::OnCommand(int commandId) {
    const std::optional<CommandState> state = StateOf(commandId);
    if (!state) return false;
    if (commandId == command_id::kCheckForSounder) {
        if (!state->enabled) return false;
        RunDispatcher();
        return true;
    }
    if (!m_pEchoScsi->SounderFound()) {
        m_host.ShowMessage(kNoSounderDetected, MessageIcon::Warning);
        return true;
    }
    if (!state->enabled) return false;
    switch (commandId) {
    case command_id::kLoadTag:
    case command_id::kInitializeNvm:
    case command_id::kProgramPs:
    case command_id::kProgramTx:
        return FirmwareCommand(commandId);
    case command_id::kDepthLogConfigure:
        m_handOver.dialogs->OpenDepthLogConfigure();
        return true;
    case command_id::kLoadConfig:
    case command_id::kSaveConfig:
    case command_id::kThreeMinuteCheck:
        return ConfigCommand(commandId);
    case command_id::kSyncTime:
        SyncTime();
        return true;
    default:
        break;
    }
    // The remaining commands each set one field of block A or B to a fixed value.
    const std::optional<BlockCommand> command = BlockCommandFor(commandId);
    if (!command) return false;
    CSounder& s = *m_pSounder;
    const bool isA = command->block == ParameterBlock::A;
    // skipWhenInForce avoids an exchange when the incoming block already holds that value.
    if (command->skipWhenInForce && (isA ? s.InA(command->field) : s.InB(command->field)) == command->value) {
        return true;
    }
    if (isA) {
        s.SetOutA(command->field, command->value);
    } else {
        s.SetOutB(command->field, command->value);
    }
    // Remembers the chosen depth-log code, because MenuContext reports it from here rather than
    // from a block.
    if (command->setsDepthLogSelection) m_DepthLogSelection = command->value;
    ExchangeAfterCommand(command->block);
    return true;
}

void CBathyraView::ConfigureDepthLog(std::string_view preamble, std::uint32_t fieldFlags) {
    if (!m_pEchoScsi->SounderFound()) {
        m_host.ShowMessage(kNoSounderDetected, MessageIcon::Warning);
        return;
    }
    CSounder& s = *m_pSounder;
    s.SetOutBText(parms_b::PreambleString, preamble);
    // Splits the 32-bit flags into two 16-bit words. For example, 0x00012345 goes out as LSW
    // 0x2345 and MSW 0x0001.
    s.SetOutB(parms_b::DepthLogFormatLSW, fieldFlags & 0xFFFFu);
    s.SetOutB(parms_b::DepthLogFormatMSW, fieldFlags >> 16);
    s.SetOutB(parms_b::FormatWordsFlag, 0);
    s.SetOutB(parms_b::DepthLogFlag, 1);
    // Code 1 is the Configure entry, so the menu marks Configure as selected.
    m_DepthLogSelection = 1;
    ExchangeAfterCommand(ParameterBlock::B);
}

}  // namespace velmora
