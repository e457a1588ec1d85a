#include "flashor/core/flashor_menu.h"

namespace velmora {

bool FlashorMenuEnabled(FlashorMenuItem item, const FlashorMenuState& state) {
    const bool linked = state.linkState == 0 && !state.busy;
    const bool main = state.module == ProcessorModule::Main;
    switch (item) {
    case FlashorMenuItem::Exit:
    case FlashorMenuItem::About: return true;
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
