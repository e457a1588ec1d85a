#pragma once
// Flashor's menu items and their enabling, a pure function of the link state,
// the processor module and whether the firmware is known to be running.

#include "serial/firmware_exchanges.h"

namespace velmora {

enum class FlashorMenuItem {
    Exit, PcPort, DownloadTag, InitializeNvm, ProgramPs, ProgramTx, Identification, HelpContents, HelpSearch, About,
};

struct FlashorMenuState {
    int linkState = -1;
    ProcessorModule module = ProcessorModule::Main;
    // False after a failed download until an identification succeeds: the
    // module may sit in its boot monitor, and programming then would burn
    // whatever half a file left in RAM.
    bool firmwareIdentified = false;
    bool busy = false;
};

bool FlashorMenuEnabled(FlashorMenuItem item, const FlashorMenuState& state);

}  // namespace velmora
