/*
 * Maps menu command identifiers to the one block field each writes, and derives menu enabled and
 * checked states from a SounderMenuContext snapshot, keeping no state of its own. Depth-log items
 * are matched by their identifier range rather than by case labels. BlockCommandFor and
 * SounderCommandState therefore both fall through to DepthLogCodeFor after their switch.
 */
#include "bathyra/core/sounder_commands.h"

#include "bathyra/core/command_ids.h"

#include <array>

namespace velmora {

namespace {

// Indexed by depth-log code; codes 12 and 13 are the ones gated by kFirstBcdDepthLogCode and the
// capability bit.
constexpr std::array<std::string_view, 14> kDepthLogNames = {
    "None",
    "Configure",
    "ISAH: Velmora",
    "ISAH: Elac",
    "Echotrac Format",
    "Digitrace Format [dm]",
    "Digitrace Format [cm]",
    "Simrad EA200 (6 byte)",
    "Simrad EA200 (7 byte)",
    "Deso 20",
    "NMEA: SDDBT (HF)",
    "NMEA: SDDBT (LF)",
    "Serial to BCD (HF)",
    "Serial to BCD (LF)",
};

// Block A commands built here never set setsDepthLogSelection.
BlockCommand InA(const BlockField& field, std::uint32_t value, bool skip) {
    return BlockCommand{ParameterBlock::A, field, value, skip, false};
}

}  // namespace

std::optional<std::uint32_t> DepthLogCodeFor(int commandId) {
    // The code is the offset from kDepthLogNone: kDepthLogNone gives 0, the next identifier 1, and
    // so on up to kDepthLogLastFormat; identifiers outside that range give none.
    if (commandId < command_id::kDepthLogNone || commandId > command_id::kDepthLogLastFormat) return std::nullopt;
    return static_cast<std::uint32_t>(commandId - command_id::kDepthLogNone);
}

std::string_view DepthLogName(std::uint32_t code) {
    return code < kDepthLogNames.size() ? kDepthLogNames[code] : std::string_view();
}

std::optional<BlockCommand> BlockCommandFor(int commandId) {
    using namespace command_id;
    switch (commandId) {
    case kUnitsMetres: return InA(parms_a::Units, 0, true);
    case kUnitsFeet: return InA(parms_a::Units, 1, true);
    case kUnitsFathoms: return InA(parms_a::Units, 2, true);
    case kTvgOff: return InA(parms_a::TVG, 0, true);
    case kTvg20LogR: return InA(parms_a::TVG, 1, true);
    case kTvg40LogR: return InA(parms_a::TVG, 2, true);
    case kTvgBottomReferenced: return InA(parms_a::TVG, 3, true);
    case kPrimaryHf: return InA(parms_a::PrimaryChannel, 0, true);
    case kPrimaryLf: return InA(parms_a::PrimaryChannel, 1, true);
    // Fix mark does not skip, so it is sent even when the incoming field already holds 0.
    case kFixMark: return InA(parms_a::FixMarkRequest, 0, false);
    case kSyncInternal: return BlockCommand{ParameterBlock::B, parms_b::SyncModeFlag, 0, true, false};
    case kSyncExternal: return BlockCommand{ParameterBlock::B, parms_b::SyncModeFlag, 1, true, false};
    default: break;
    }
    const auto code = DepthLogCodeFor(commandId);
    // Depth-log commands never skip, and they mark the view's selection as the thing the menu
    // checks.
    if (code && commandId != kDepthLogConfigure) {
        return BlockCommand{ParameterBlock::B, parms_b::DepthLogFlag, *code, false, true};
    }
    return std::nullopt;
}

std::optional<CommandState> SounderCommandState(int commandId, const SounderMenuContext& c) {
    using namespace command_id;
    const bool sounderMenus = c.running && c.parametersValid;
    // Every radio item shares one enabled state and is checked when the incoming value equals its
    // own value.
    const auto radio = [&](std::uint32_t current, std::uint32_t value) {
        return CommandState{sounderMenus, current == value};
    };
    switch (commandId) {
    case kUnitsMetres: return radio(c.units, 0);
    case kUnitsFeet: return radio(c.units, 1);
    case kUnitsFathoms: return radio(c.units, 2);
    case kTvgOff: return radio(c.tvg, 0);
    case kTvg20LogR: return radio(c.tvg, 1);
    case kTvg40LogR: return radio(c.tvg, 2);
    case kTvgBottomReferenced: return radio(c.tvg, 3);
    case kPrimaryHf: return radio(c.primaryChannel, 0);
    case kPrimaryLf: return radio(c.primaryChannel, 1);
    case kSyncInternal: return radio(c.syncMode, 0);
    case kSyncExternal: return radio(c.syncMode, 1);
    case kFixMark: return CommandState{sounderMenus, false};
    // Enabled only until a sounder has been found, whether or not it runs.
    case kCheckForSounder: return CommandState{!c.sounderFound, false};
    default: break;
    }
    if (const auto code = DepthLogCodeFor(commandId)) {
        // Example: code 12 with capabilityFlagsHigh 0 is not offered, but it is offered once the
        // kSerialToBcd bit is set. The Configure item also reaches this branch and is checked when
        // the selection equals its code.
        const bool offered = *code < kFirstBcdDepthLogCode || (c.capabilityFlagsHigh & capability::kSerialToBcd) != 0;
        return CommandState{sounderMenus && offered, c.depthLogSelection == *code};
    }
    return std::nullopt;
}

std::optional<CommandState> ConfigCommandState(int commandId, const SounderMenuContext& c, bool remoteControlActive) {
    const bool sounderMenus = c.running && c.parametersValid;
    switch (commandId) {
    case command_id::kLoadConfig:
    case command_id::kSaveConfig: return CommandState{sounderMenus, false};
    // A running mode can always be stopped.
    case command_id::kThreeMinuteCheck: return CommandState{sounderMenus || remoteControlActive, remoteControlActive};
    default: return std::nullopt;
    }
}

}  // namespace velmora
