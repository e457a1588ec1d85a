#pragma once
// Taking in a parameter block sent by the PC, or one field changed at the
// front panel: every byte holding the no-change value (0xFF, 0xFFFF for a
// 16-bit field) leaves its field alone; a value out of range is refused and
// the old one kept; the command fields act once and read back neutral.

#include "simulator/field_table.h"
#include "simulator/parameter_blocks.h"
#include "simulator/sounder_traits.h"

#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::sim {

// What the command fields asked for.
struct BlockCommands {
    bool fixMark = false;  // FixMarkRequest written as 0
    int slewSteps = 0;     // PingerSlewUp (+1) and PingerSlewDown (-1) written as 1
};

struct BlockUpdate {
    std::bitset<kFieldCount> changed;  // fields now holding a different value
    std::bitset<kFieldCount> refused;  // fields whose new value was refused
    BlockCommands commands;

    bool Changed(Field f) const { return changed.test(static_cast<std::size_t>(f)); }
    bool Refused(Field f) const { return refused.test(static_cast<std::size_t>(f)); }
};

// Takes in a whole outgoing block (71 bytes for A, 62 for B). Units are taken
// first, so that the block's other lengths are checked in the new units.
// The format words of block B are taken only together with FormatWordsFlag 0.
// A date whose year, month and day together are not a real date is refused whole.
BlockUpdate ApplyOutgoingBlock(Block block, std::span<const std::uint8_t> bytes, ParameterBlocks& blocks,
                               const SounderTraits& traits);

enum class SetOutcome { Accepted, Refused, ReadOnly };

// One numeric field changed as the front panel would; commands act as when
// written by the PC.
SetOutcome ApplyFieldValue(Field field, std::uint32_t value, ParameterBlocks& blocks, const SounderTraits& traits,
                           BlockUpdate& update);
// A text field (PreambleString): at most 16 printable characters.
SetOutcome ApplyFieldText(Field field, std::string_view text, ParameterBlocks& blocks, BlockUpdate& update);

}  // namespace velmora::sim
