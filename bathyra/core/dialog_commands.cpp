/*
 * Decides from the sounder menu context whether each dialog command is enabled; no command is ever
 * checked. Most sounder dialogs need a running sounder with valid parameters, and some also need a
 * capability bit. Identification needs only a found sounder. Display and support dialogs are
 * always enabled. NeedsSounder separately marks the commands that must not open without a found
 * sounder.
 */
#include "bathyra/core/dialog_commands.h"

#include "bathyra/core/command_ids.h"

namespace velmora {

std::optional<CommandState> DialogCommandState(int commandId, const SounderMenuContext& c) {
    using namespace command_id;
    // The sounder must be running and its parameters valid before any sounder dialog is offered.
    const bool sounderMenus = c.running && c.parametersValid;
    const auto low = [&](unsigned bit) { return (c.capabilityFlagsLow & bit) != 0; };
    switch (commandId) {
    case kControls:
    case kHf:
    case kLf:
    case kRangeSetup:
    case kBarCheck:
    case kDepths:
    case kScsiPingRate:
    case kTrackingGate:
    case kEventMarks:
    case kDate:
    case kCom1:
    case kCom2:
    case kCom3:
        return CommandState{sounderMenus, false};
    case kIdentification: return CommandState{c.sounderFound, false};
    case kHfMultiplexer: return CommandState{sounderMenus && low(capability::kHfMultiplexer), false};
    case kLfMultiplexer: return CommandState{sounderMenus && low(capability::kLfMultiplexer), false};
    case kPingerMode: return CommandState{sounderMenus && low(capability::kPingerMode), false};
    // This bit works the other way round: when it is set, COM4 is disabled.
    case kCom4: return CommandState{sounderMenus && !low(capability::kNoCom4), false};
    case kContrast:
    case kDisplaySettings:
    case kEventAnnotation:
    case kTechSupport:
        return CommandState{true, false};
    // Other commands get none, leaving their state to the caller.
    default: return std::nullopt;
    }
}

bool NeedsSounder(int commandId) {
    using namespace command_id;
    switch (commandId) {
    case kPingerMode:
    case kTrackingGate:
    case kEventMarks:
    case kCom1:
    case kCom2:
    case kCom3:
    case kCom4:
        return true;
    default: return false;
    }
}

}  // namespace velmora
