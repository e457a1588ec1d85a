#include "flashor/core/flashor_menu.h"

namespace velmora {

bool FlashorMenuEnabled(FlashorMenuItem item, const FlashorMenuState& state) {
    const bool linked = state.linkState == 0 && !state.busy;
    const bool main = state.module == ProcessorModule::Main;
    switch (item) {
    // Exit stays: a close asked for while an exchange runs waits for its end.
    case FlashorMenuItem::Exit: return true;
    // No modal box may open in the middle of an exchange.
    case FlashorMenuItem::About: return !state.busy;
    case FlashorMenuItem::PcPort: return !state.busy;
    case FlashorMenuItem::DownloadTag:
    case FlashorMenuItem::Identification: return linked;
    case FlashorMenuItem::ProgramPs: return linked && state.firmwareIdentified;
    case FlashorMenuItem::InitializeNvm:
    case FlashorMenuItem::ProgramTx: return linked && main && state.firmwareIdentified;
    case FlashorMenuItem::HelpContents:
    case FlashorMenuItem::HelpSearch: return false;
    }
    return false;
}

}  // namespace velmora
