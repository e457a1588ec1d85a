#pragma once
// The menu commands that change parameter blocks A and B directly (working
// units, TVG, primary channel, sync mode, depth-log format, fix mark) and
// "Check for Sounder": what each writes, and whether its menu item is enabled
// and checked. Pure functions, so that any menu just asks.

#include "bathyra/core/parameter_blocks.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

struct CommandState {
    bool enabled = false;
    bool checked = false;
    bool operator==(const CommandState&) const = default;
};

// What the menu state depends on.
struct SounderMenuContext {
    bool sounderFound = false;
    bool running = false;
    bool parametersValid = false;
    // Incoming block values.
    std::uint32_t units = 0;
    std::uint32_t tvg = 0;
    std::uint32_t primaryChannel = 0;
    std::uint32_t syncMode = 0;
    // The view's depth-log selection (a DepthLogFlag code).
    std::uint32_t depthLogSelection = 0;
    std::uint16_t capabilityFlagsHigh = 0;
    std::uint16_t capabilityFlagsLow = 0;
};

enum class ParameterBlock { A, B };

// A command that writes one field of an outgoing block.
struct BlockCommand {
    ParameterBlock block = ParameterBlock::A;
    BlockField field{0, 0};
    std::uint32_t value = 0;
    // Nothing is sent when the incoming field already holds the value.
    bool skipWhenInForce = false;
    // The depth-log menu checks the view's selection rather than the block.
    bool setsDepthLogSelection = false;
};

// The block command behind a menu identifier; none for other commands
// (including "Configure" of the depth log, which goes through its dialog).
std::optional<BlockCommand> BlockCommandFor(int commandId);

// Enabled and checked state of the commands above, of "Configure" and of
// "Check for Sounder"; none for other identifiers.
std::optional<CommandState> SounderCommandState(int commandId, const SounderMenuContext& context);

// "Load Config", "Save Config" and "3 Minute Check": enabled while the sounder
// runs with valid parameters; "3 Minute Check" is checked while the
// remote-control mode is active. None for other identifiers.
std::optional<CommandState> ConfigCommandState(int commandId, const SounderMenuContext& context,
                                               bool remoteControlActive);

// The depth-log code a menu identifier selects; none when it is not a depth-log item.
std::optional<std::uint32_t> DepthLogCodeFor(int commandId);
// The menu name of a depth-log code ("None", "Configure", "ISAH: Velmora", ...); empty for codes above 13.
std::string_view DepthLogName(std::uint32_t code);

// Depth-log codes offered only with capability bit 0x0001 of the high word.
inline constexpr std::uint32_t kFirstBcdDepthLogCode = 12;
inline constexpr std::uint32_t kLastDepthLogCode = 13;

}  // namespace velmora
