#pragma once
// Every field of parameter blocks A and B: where it lies, how wide it is and
// what kind of value it holds. The names are the ones the PC's configuration
// files use; the control channel accepts them too.

#include "simulator/block_layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora::sim {

enum class Block : std::uint8_t { A, B };

enum class Field : std::uint8_t {
    // Block A
    LfOnFlag, LfPower, LfAgc, LfGain, LfProcessingGain, LfSensitivity, LfTxBlank, LfPulse, LfPulseName,
    HfOnFlag, HfPower, HfAgc, HfGain, HfProcessingGain, HfSensitivity, HfTxBlank, HfPulse, HfPulseName,
    Units, Range, AutoPhase, Phase, MaxDepth, MinDepth, BarCheckFlag, BarCheckDepth, LfDraft, HfDraft,
    SoundSpeed, FixMarkRequest, TimedEventMarks, EventNumber, EventMarkInterval, PingerModeFlag,
    PingerSlewUp, PingerSlewDown, TVG, GateWidth, PrimaryChannel,
    // Block B
    Com1Device, Com1Baud, Com1Parity, Com1DataFormat, Com1Loopthru,
    Com2Device, Com2Baud, Com2Parity, Com2DataFormat, Com2Loopthru,
    Com3Baud, Com3Parity, Com3DataFormat,
    Com4Device, Com4Baud, Com4Parity, Com4DataFormat, Com4Loopthru,
    DepthLogFlag, DepthLogFormatLSW, DepthLogFormatMSW, FormatWordsFlag, PreambleString, TimeOfDay,
    JulianDate, Year, Month, Day, HfMuxCode, LfMuxCode, SyncModeFlag,
    Count
};

inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::Count);

enum class FieldKind : std::uint8_t {
    Flag,          // 0 off, any other value (but the no-change value) on; stored as 0 or 1
    Number,        // an integer within limits (see parameter_rules.h)
    Command,       // acts once when written, reads back neutral
    Text,          // 0-terminated text the PC may write
    ReportedText,  // text the sounder fills in; writes are ignored
};

struct FieldInfo {
    std::string_view name;
    Block block;
    std::uint8_t offset;
    std::uint8_t width;  // 1, 2 or 4 bytes; the field size for texts
    FieldKind kind;
};

const FieldInfo& InfoOf(Field field);
std::span<const Field> FieldsOf(Block block);
// By name, ignoring letter case; "Autophase" and "PingerMode" are accepted
// as the configuration files spell them.
std::optional<Field> FindField(std::string_view name);

// The value a field of this width holds when it is not to change.
constexpr std::uint32_t NoChangeValue(std::uint8_t width) {
    return width == 1 ? 0xFFu : width == 2 ? 0xFFFFu : 0xFFFFFFFFu;
}

inline constexpr std::size_t BlockSize(Block block) { return block == Block::A ? kBlockASize : kBlockBSize; }

}  // namespace velmora::sim
