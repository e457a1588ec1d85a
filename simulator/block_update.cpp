/*
 * Applies field changes to ParameterBlocks and records in a BlockUpdate which fields changed,
 * which were refused and what the command fields asked for. ApplyOutgoingBlock walks
 * FieldsOf(block) and routes each field: Units before the loop, the preamble through ApplyPreamble
 * and ApplyFieldText, command fields to RunCommand, year, month and day together in ApplyDate
 * after the loop, and the rest through ApplyFieldValue, which range-checks with AcceptedValue.
 * Store marks a field changed only when the value really differs, so rewriting the same value
 * leaves `changed` clear.
 */
#include "simulator/block_update.h"

#include "common/byte_order.h"
#include "simulator/parameter_defaults.h"
#include "simulator/parameter_rules.h"
#include "simulator/working_units.h"

#include <cstring>

namespace velmora::sim {

namespace {

// Reads little-endian; a width other than 1, 2 or 4 reads as 0.
std::uint32_t ReadField(std::span<const std::uint8_t> bytes, const FieldInfo& info) {
    const std::uint8_t* p = bytes.data() + info.offset;
    switch (info.width) {
    case 1: return p[0];
    case 2: return LoadU16LE(p);
    case 4: return LoadU32LE(p);
    default: return 0;
    }
}

void Mark(std::bitset<kFieldCount>& set, Field f) { set.set(static_cast<std::size_t>(f)); }

// Accepts only printable ASCII, 0x20 to 0x7E; any other byte refuses the text.
bool Printable(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// Stores `value` (already accepted) and notes whether it differs.
void Store(Field field, std::uint32_t value, ParameterBlocks& blocks, BlockUpdate& update) {
    if (blocks.Get(field) != value) {
        blocks.Put(field, value);
        Mark(update.changed, field);
    }
}

// Command fields act only on their trigger value; if Up and Down both hold 1 in one block, the
// steps cancel to 0.
void RunCommand(Field field, std::uint32_t value, BlockUpdate& update) {
    switch (field) {
    case Field::FixMarkRequest:
        if (value == 0) update.commands.fixMark = true;
        break;
    case Field::PingerSlewUp:
        if (value == 1) ++update.commands.slewSteps;
        break;
    case Field::PingerSlewDown:
        if (value == 1) --update.commands.slewSteps;
        break;
    default: break;
    }
}

// Year, month and day as the block asks, each falling back to the value held.
void ApplyDate(std::span<const std::uint8_t> bytes, ParameterBlocks& blocks, const SounderTraits& traits,
               BlockUpdate& update) {
    // The three are judged together so that a change valid only as a whole goes through; for
    // example, with 2001-02-10 held, month 1 with day 31 is accepted here, though day 31 alone in
    // February would not be.
    constexpr Field kDate[3] = {Field::Year, Field::Month, Field::Day};
    std::uint32_t wanted[3];
    bool any = false;
    bool refused = false;
    for (int i = 0; i < 3; ++i) {
        const FieldInfo& info = InfoOf(kDate[i]);
        const std::uint32_t raw = ReadField(bytes, info);
        wanted[i] = blocks.Get(kDate[i]);
        // A field left at no-change keeps its held value in `wanted`.
        if (raw == NoChangeValue(info.width)) continue;
        any = true;
        const auto accepted = AcceptedValue(kDate[i], raw, kMetres, traits);
        if (!accepted) {
            Mark(update.refused, kDate[i]);
            refused = true;
        } else {
            wanted[i] = *accepted;
        }
    }
    if (!any) return;
    // When the date fails, every part the block tried to set is marked refused, even one that
    // passed on its own, and nothing is stored.
    if (refused || !ValidDate(wanted[0], wanted[1], wanted[2])) {
        for (int i = 0; i < 3; ++i) {
            if (ReadField(bytes, InfoOf(kDate[i])) != NoChangeValue(InfoOf(kDate[i]).width)) {
                Mark(update.refused, kDate[i]);
            }
        }
        return;
    }
    for (int i = 0; i < 3; ++i) Store(kDate[i], wanted[i], blocks, update);
}

void ApplyPreamble(std::span<const std::uint8_t> bytes, ParameterBlocks& blocks, BlockUpdate& update) {
    const FieldInfo& info = InfoOf(Field::PreambleString);
    const std::uint8_t* p = bytes.data() + info.offset;
    // Only the first byte is tested for the no-change value.
    if (p[0] == kNoChange) return;
    // At most 16 characters up to the first 0; a text that fills all 17 bytes
    // is cut to 16, never read past the field.
    const void* zero = std::memchr(p, 0, info.width);
    // With no 0 in the 17-byte field, the length is 16.
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - p)
                                    : info.width - 1u;
    (void)ApplyFieldText(Field::PreambleString, {reinterpret_cast<const char*>(p), length}, blocks, update);
}

// A single change of year, month or day must leave a real date.
bool DateStaysValid(Field field, std::uint32_t value, const ParameterBlocks& blocks) {
    // Fields other than year, month and day pass unchecked.
    if (field != Field::Year && field != Field::Month && field != Field::Day) return true;
    const std::uint32_t year = field == Field::Year ? value : blocks.Get(Field::Year);
    const std::uint32_t month = field == Field::Month ? value : blocks.Get(Field::Month);
    const std::uint32_t day = field == Field::Day ? value : blocks.Get(Field::Day);
    return ValidDate(year, month, day);
}

}  // namespace

SetOutcome ApplyFieldValue(Field field, std::uint32_t value, ParameterBlocks& blocks, const SounderTraits& traits,
                           BlockUpdate& update) {
    const FieldInfo& info = InfoOf(field);
    // Command fields skip every range check and always report Accepted.
    if (info.kind == FieldKind::Command) {
        RunCommand(field, value, update);
        return SetOutcome::Accepted;
    }
    if (info.kind == FieldKind::Text || info.kind == FieldKind::ReportedText) return SetOutcome::ReadOnly;
    // The range is checked in the units held now; ApplyOutgoingBlock applies Units first, so the
    // rest of a block is checked in its new units.
    const int units = static_cast<int>(blocks.Get(Field::Units));
    const auto accepted = AcceptedValue(field, value, units, traits);
    // For example, with 2000-01-31 held, setting the month to 2 gives 2000-02-31, which is
    // refused.
    if (!accepted || !DateStaysValid(field, *accepted, blocks)) {
        Mark(update.refused, field);
        return SetOutcome::Refused;
    }
    // ConvertDepthSettings rewrites the depth-related settings into the new units, and all of them
    // are marked changed without comparing values.
    if (field == Field::Units && *accepted != blocks.Get(Field::Units)) {
        ConvertDepthSettings(blocks, units, static_cast<int>(*accepted));
        for (const Field f : {Field::LfTxBlank, Field::HfTxBlank, Field::LfDraft, Field::HfDraft, Field::SoundSpeed,
                              Field::MaxDepth, Field::MinDepth, Field::BarCheckDepth, Field::GateWidth}) {
            Mark(update.changed, f);
        }
    }
    Store(field, *accepted, blocks, update);
    // A pulse change also updates the pulse names held in the blocks.
    if (field == Field::HfPulse || field == Field::LfPulse) RefreshPulseNames(blocks, traits);
    return SetOutcome::Accepted;
}

SetOutcome ApplyFieldText(Field field, std::string_view text, ParameterBlocks& blocks, BlockUpdate& update) {
    const FieldInfo& info = InfoOf(field);
    if (info.kind != FieldKind::Text) return SetOutcome::ReadOnly;
    // width - 1 leaves room for the terminating 0.
    if (text.size() > info.width - 1u || !Printable(text)) {
        Mark(update.refused, field);
        return SetOutcome::Refused;
    }
    if (blocks.Text(field) != text) {
        blocks.PutText(field, text);
        Mark(update.changed, field);
    }
    return SetOutcome::Accepted;
}

BlockUpdate ApplyOutgoingBlock(Block block, std::span<const std::uint8_t> bytes, ParameterBlocks& blocks,
                               const SounderTraits& traits) {
    BlockUpdate update;
    // A block of the wrong size changes nothing and returns an empty update.
    if (bytes.size() != BlockSize(block)) return update;
    if (block == Block::A) {
        const std::uint32_t units = ReadField(bytes, InfoOf(Field::Units));
        if (units != kNoChange) (void)ApplyFieldValue(Field::Units, units, blocks, traits, update);
    }
    // The flag is read from the same block, so the format words and their flag must arrive
    // together.
    const bool formatWords = block == Block::B && ReadField(bytes, InfoOf(Field::FormatWordsFlag)) == 0;
    for (const Field field : FieldsOf(block)) {
        const FieldInfo& info = InfoOf(field);
        // The date fields wait for ApplyDate, and ReportedText fields are never taken from the PC.
        if (field == Field::Units || field == Field::Year || field == Field::Month || field == Field::Day ||
            info.kind == FieldKind::ReportedText) {
            continue;
        }
        if (field == Field::PreambleString) {
            ApplyPreamble(bytes, blocks, update);
            continue;
        }
        const std::uint32_t value = ReadField(bytes, info);
        // Command fields go to RunCommand before the no-change test, so a 0xFF there reaches
        // RunCommand, which ignores it.
        if (info.kind == FieldKind::Command) {
            RunCommand(field, value, update);
            continue;
        }
        if (value == NoChangeValue(info.width)) continue;
        // Refused even when the value is in range.
        if ((field == Field::DepthLogFormatLSW || field == Field::DepthLogFormatMSW) && !formatWords) {
            Mark(update.refused, field);
            continue;
        }
        (void)ApplyFieldValue(field, value, blocks, traits, update);
    }
    // Applied after the loop, once the rest of block B has been taken.
    if (block == Block::B) ApplyDate(bytes, blocks, traits, update);
    return update;
}

}  // namespace velmora::sim
