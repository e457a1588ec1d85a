/*
 * Holds one compile-time table giving each field's name, block, byte offset, width and kind, in
 * the order of the Field enum so that a Field's number indexes its entry. From it the per-block
 * field lists are built at compile time, and a static_assert checks that every entry fits inside
 * its block. The functions after it answer lookups by Field, by block and by name without letter
 * case.
 */
#include "simulator/field_table.h"

#include <array>
#include <cctype>

namespace velmora::sim {

namespace {

using K = FieldKind;

// Keep the entries in the Field enum's order: InfoOf indexes by the enum value and FindField casts
// a table position back to a Field, so a moved entry would give a field another's layout. Offsets
// count bytes from the block's start; TimeOfDay at 45 with width 4 takes bytes 45 to 48, and no
// entry covers bytes 49 to 51 of block B.
constexpr std::array<FieldInfo, kFieldCount> kFields{{
    {"LfOnFlag", Block::A, 0, 1, K::Flag},
    {"LfPower", Block::A, 1, 1, K::Number},
    {"LfAgc", Block::A, 2, 1, K::Flag},
    {"LfGain", Block::A, 3, 2, K::Number},
    {"LfProcessingGain", Block::A, 5, 1, K::Number},
    {"LfSensitivity", Block::A, 6, 1, K::Number},
    {"LfTxBlank", Block::A, 7, 2, K::Number},
    {"LfPulse", Block::A, 9, 1, K::Number},
    {"LfPulseName", Block::A, 10, 11, K::ReportedText},
    {"HfOnFlag", Block::A, 21, 1, K::Flag},
    {"HfPower", Block::A, 22, 1, K::Number},
    {"HfAgc", Block::A, 23, 1, K::Flag},
    {"HfGain", Block::A, 24, 2, K::Number},
    {"HfProcessingGain", Block::A, 26, 1, K::Number},
    {"HfSensitivity", Block::A, 27, 1, K::Number},
    {"HfTxBlank", Block::A, 28, 2, K::Number},
    {"HfPulse", Block::A, 30, 1, K::Number},
    {"HfPulseName", Block::A, 31, 11, K::ReportedText},
    {"Units", Block::A, 42, 1, K::Number},
    {"Range", Block::A, 43, 1, K::Number},
    {"AutoPhase", Block::A, 44, 1, K::Flag},
    {"Phase", Block::A, 45, 1, K::Number},
    {"MaxDepth", Block::A, 46, 2, K::Number},
    {"MinDepth", Block::A, 48, 2, K::Number},
    {"BarCheckFlag", Block::A, 50, 1, K::Flag},
    {"BarCheckDepth", Block::A, 51, 1, K::Number},
    {"LfDraft", Block::A, 52, 2, K::Number},
    {"HfDraft", Block::A, 54, 2, K::Number},
    {"SoundSpeed", Block::A, 56, 2, K::Number},
    {"FixMarkRequest", Block::A, 58, 1, K::Command},
    {"TimedEventMarks", Block::A, 59, 1, K::Flag},
    {"EventNumber", Block::A, 60, 2, K::Number},
    {"EventMarkInterval", Block::A, 62, 2, K::Number},
    {"PingerModeFlag", Block::A, 64, 1, K::Number},
    {"PingerSlewUp", Block::A, 65, 1, K::Command},
    {"PingerSlewDown", Block::A, 66, 1, K::Command},
    {"TVG", Block::A, 67, 1, K::Number},
    {"GateWidth", Block::A, 68, 2, K::Number},
    {"PrimaryChannel", Block::A, 70, 1, K::Number},
    {"Com1Device", Block::B, 0, 1, K::Number},
    {"Com1Baud", Block::B, 1, 2, K::Number},
    {"Com1Parity", Block::B, 3, 1, K::Number},
    {"Com1DataFormat", Block::B, 4, 1, K::Number},
    {"Com1Loopthru", Block::B, 5, 1, K::Flag},
    {"Com2Device", Block::B, 6, 1, K::Number},
    {"Com2Baud", Block::B, 7, 2, K::Number},
    {"Com2Parity", Block::B, 9, 1, K::Number},
    {"Com2DataFormat", Block::B, 10, 1, K::Number},
    {"Com2Loopthru", Block::B, 11, 1, K::Flag},
    {"Com3Baud", Block::B, 12, 2, K::Number},
    {"Com3Parity", Block::B, 14, 1, K::Number},
    {"Com3DataFormat", Block::B, 15, 1, K::Number},
    {"Com4Device", Block::B, 16, 1, K::Number},
    {"Com4Baud", Block::B, 17, 2, K::Number},
    {"Com4Parity", Block::B, 19, 1, K::Number},
    {"Com4DataFormat", Block::B, 20, 1, K::Number},
    {"Com4Loopthru", Block::B, 21, 1, K::Flag},
    {"DepthLogFlag", Block::B, 22, 1, K::Number},
    {"DepthLogFormatLSW", Block::B, 23, 2, K::Number},
    {"DepthLogFormatMSW", Block::B, 25, 2, K::Number},
    {"FormatWordsFlag", Block::B, 27, 1, K::Command},
    {"PreambleString", Block::B, 28, 17, K::Text},
    {"TimeOfDay", Block::B, 45, 4, K::Number},
    {"JulianDate", Block::B, 52, 1, K::Flag},
    {"Year", Block::B, 53, 2, K::Number},
    {"Month", Block::B, 55, 1, K::Number},
    {"Day", Block::B, 56, 1, K::Number},
    {"HfMuxCode", Block::B, 57, 2, K::Number},
    {"LfMuxCode", Block::B, 59, 2, K::Number},
    {"SyncModeFlag", Block::B, 61, 1, K::Number},
}};

// Lists one block's fields in table order. The lambda first counts them so the array can have
// exactly that size, which is 39 for block A with the table as it stands.
template <Block B>
constexpr auto CollectFields() {
    // The count has to be a constant expression to size std::array, so it comes from a lambda that
    // is called on the spot inside the constexpr initializer.
    constexpr std::size_t n = [] {
        std::size_t count = 0;
        for (const auto& f : kFields) count += f.block == B ? 1 : 0;
        return count;
    }();
    std::array<Field, n> out{};
    std::size_t i = 0;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        if (kFields[f].block == B) out[i++] = static_cast<Field>(f);
    }
    return out;
}

// Both arrays are static, so the spans that FieldsOf returns over them stay valid for the whole
// run.
constexpr auto kBlockAFields = CollectFields<Block::A>();
constexpr auto kBlockBFields = CollectFields<Block::B>();

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char keeps tolower defined for bytes with the high bit set. Names
        // of different lengths were already rejected above.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Every field lies inside its block; checked once at compile time.
constexpr bool FieldsInsideBlocks() {
    for (const auto& f : kFields) {
        // offset + width is the first byte after the field. For PreambleString that is 28 + 17 =
        // 45, which may equal the block size but not exceed it.
        if (f.offset + f.width > BlockSize(f.block)) return false;
    }
    return true;
}
// A table entry that overruns its block stops the build rather than letting a write land outside
// the block at run time.
static_assert(FieldsInsideBlocks());

}  // namespace

// There is no bounds check, so field must be a real field and not Field::Count.
const FieldInfo& InfoOf(Field field) { return kFields[static_cast<std::size_t>(field)]; }

std::span<const Field> FieldsOf(Block block) {
    return block == Block::A ? std::span<const Field>(kBlockAFields) : std::span<const Field>(kBlockBFields);
}

std::optional<Field> FindField(std::string_view name) {
    // "PingerMode" is an extra spelling mapped to PingerModeFlag. Every other name must match a
    // table name in full, and "Autophase" finds AutoPhase only because case is ignored.
    if (SameIgnoringCase(name, "PingerMode")) return Field::PingerModeFlag;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        if (SameIgnoringCase(name, kFields[f].name)) return static_cast<Field>(f);
    }
    return std::nullopt;
}

}  // namespace velmora::sim
