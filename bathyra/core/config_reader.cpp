/*
 * Maps each known key name to where its value goes and how it is read, and applies one line of a
 * configuration file. ApplyConfigLine splits the line, looks up its key in kKeys with case
 * ignored, and converts the value through ReadValue by the key's reading. It then stores the
 * result in the sounder's outgoing blocks or the remote-control settings, or records it in the
 * destination for the ping interval.
 */
#include "bathyra/core/config_reader.h"

#include "bathyra/core/config_line.h"
#include "bathyra/core/sounder.h"

#include <array>

namespace velmora {

namespace {

using R = ConfigReading;
using T = ConfigTarget;
// The field of the non-block keys. ApplyConfigLine reads key->field only for the BlockA and BlockB
// targets.
constexpr BlockField kNoField{0, 0};

constexpr ConfigKey A(std::string_view name, BlockField field, ConfigReading reading) {
    return ConfigKey{name, T::BlockA, field, reading};
}
constexpr ConfigKey B(std::string_view name, BlockField field, ConfigReading reading) {
    return ConfigKey{name, T::BlockB, field, reading};
}

// FindConfigKey returns the first entry whose name matches with case ignored, so names must stay
// distinct under case folding. A file line "Autophase" still finds "AutoPhase".
constexpr std::array kKeys{
    ConfigKey{"RecentDepths", T::RecentDepths, kNoField, R::On},
    ConfigKey{"Ascii", T::Ascii, kNoField, R::On},
    ConfigKey{"Binary", T::Binary, kNoField, R::On},
    ConfigKey{"Path", T::Path, kNoField, R::Text},
    A("LfOnFlag", parms_a::LfOnFlag, R::On),
    A("LfPower", parms_a::LfPower, R::Number),
    A("LfAgc", parms_a::LfAgc, R::On),
    A("LfGain", parms_a::LfGain, R::LowByte),
    A("LfProcessingGain", parms_a::LfProcessingGain, R::Number),
    A("LfSensitivity", parms_a::LfSensitivity, R::Number),
    A("LfTxBlank", parms_a::LfTxBlank, R::Number),
    A("LfPulse", parms_a::LfPulse, R::Number),
    A("HfOnFlag", parms_a::HfOnFlag, R::On),
    A("HfPower", parms_a::HfPower, R::Number),
    A("HfAgc", parms_a::HfAgc, R::On),
    A("HfGain", parms_a::HfGain, R::LowByte),
    A("HfProcessingGain", parms_a::HfProcessingGain, R::Number),
    A("HfSensitivity", parms_a::HfSensitivity, R::Number),
    A("HfTxBlank", parms_a::HfTxBlank, R::Number),
    A("HfPulse", parms_a::HfPulse, R::Number),
    A("Range", parms_a::Range, R::Number),
    A("Phase", parms_a::Phase, R::Number),
    A("AutoPhase", parms_a::AutoPhase, R::On),
    A("MinDepth", parms_a::MinDepth, R::Number),
    A("MaxDepth", parms_a::MaxDepth, R::Number),
    A("LfDraft", parms_a::LfDraft, R::Number),
    A("HfDraft", parms_a::HfDraft, R::Number),
    A("SoundSpeed", parms_a::SoundSpeed, R::Number),
    A("TimedEventMarks", parms_a::TimedEventMarks, R::On),
    A("EventMarkInterval", parms_a::EventMarkInterval, R::Number),
    A("Units", parms_a::Units, R::Number),
    A("TVG", parms_a::TVG, R::Number),
    A("GateWidth", parms_a::GateWidth, R::Number),
    A("PrimaryChannel", parms_a::PrimaryChannel, R::HfIsZero),
    A("PingerMode", parms_a::PingerModeFlag, R::OffIsZero),
    B("Com1Device", parms_b::Com1Device, R::Number),
    B("Com1Baud", parms_b::Com1Baud, R::Number),
    B("Com1Parity", parms_b::Com1Parity, R::Parity),
    B("Com1DataFormat", parms_b::Com1DataFormat, R::Number),
    B("Com1Loopthru", parms_b::Com1Loopthru, R::On),
    B("Com2Device", parms_b::Com2Device, R::Number),
    B("Com2Baud", parms_b::Com2Baud, R::Number),
    B("Com2Parity", parms_b::Com2Parity, R::Parity),
    B("Com2DataFormat", parms_b::Com2DataFormat, R::Number),
    B("Com2Loopthru", parms_b::Com2Loopthru, R::On),
    B("Com3Baud", parms_b::Com3Baud, R::Number),
    B("Com3Parity", parms_b::Com3Parity, R::Parity),
    B("Com3DataFormat", parms_b::Com3DataFormat, R::Number),
    B("Com4Device", parms_b::Com4Device, R::Number),
    B("Com4Baud", parms_b::Com4Baud, R::Number),
    B("Com4Parity", parms_b::Com4Parity, R::Parity),
    B("Com4DataFormat", parms_b::Com4DataFormat, R::Number),
    B("Com4Loopthru", parms_b::Com4Loopthru, R::On),
    B("DepthLogFlag", parms_b::DepthLogFlag, R::Number),
    B("DepthLogFormatLSW", parms_b::DepthLogFormatLSW, R::FormatWord),
    B("DepthLogFormatMSW", parms_b::DepthLogFormatMSW, R::FormatWord),
    B("PreambleString", parms_b::PreambleString, R::Text),
    B("LfMuxCode", parms_b::LfMuxCode, R::Number),
    B("HfMuxCode", parms_b::HfMuxCode, R::Number),
    B("SyncModeFlag", parms_b::SyncModeFlag, R::InternalIsZero),
    ConfigKey{"PingInterval", T::PingInterval, kNoField, R::LowWord},
};

// The value a reading gives, for everything but texts.
std::uint32_t ReadValue(ConfigReading reading, std::string_view value) {
    // Word readings compare with case ignored, so "ON" and "On" give 1. Every word other than the
    // one named gives the other value, so Parity reads "even", "EVEN" or "xyz" as 2.
    switch (reading) {
    case R::On: return SameConfigWord(value, "on") ? 1u : 0u;
    case R::HfIsZero: return SameConfigWord(value, "HF") ? 0u : 1u;
    case R::OffIsZero: return SameConfigWord(value, "off") ? 0u : 1u;
    case R::Parity:
        if (SameConfigWord(value, "none")) return 0;
        if (SameConfigWord(value, "odd")) return 1;
        return 2;
    case R::InternalIsZero: return SameConfigWord(value, "internal") ? 0u : 1u;
    // The signed result of ConfigNumber is taken as unsigned before masking: "300" gives 300 &
    // 0xFF = 44, and "-1" gives 255.
    case R::LowByte: return static_cast<std::uint32_t>(ConfigNumber(value)) & 0xFFu;
    // "70000" keeps 70000 - 65536 = 4464.
    case R::LowWord: return static_cast<std::uint32_t>(ConfigNumber(value)) & 0xFFFFu;
    case R::Number:
    case R::FormatWord:
    case R::Text: break;
    }
    // Number and FormatWord land here with no mask, so "-1" becomes 4294967295. With the keys in
    // kKeys, ApplyConfigLine never passes Text to this function.
    return static_cast<std::uint32_t>(ConfigNumber(value));
}

}  // namespace

std::span<const ConfigKey> ConfigKeys() { return kKeys; }

// Linear search over the whole table for each line; the first match wins.
const ConfigKey* FindConfigKey(std::string_view name) {
    for (const ConfigKey& key : kKeys) {
        if (SameConfigWord(key.name, name)) return &key;
    }
    return nullptr;
}

void ApplyConfigLine(std::string_view line, ConfigDestination& destination) {
    const ConfigLineParts parts = SplitConfigLine(line);
    // Section headers such as "[LF Channel]" (key "[LF") and lines beginning with ";" come out as
    // keys that no entry matches, so they are dropped at the lookup below.
    if (parts.key.empty() || SameConfigWord(parts.key, "rem")) return;
    if (parts.value.empty() || parts.value.front() == ';') return;
    const ConfigKey* key = FindConfigKey(parts.key);
    if (!key) return;
    CSounder& sounder = destination.sounder;
    RemoteControlSettings& remote = destination.remote;
    switch (key->target) {
    case T::RecentDepths: remote.recentDepths = ReadValue(key->reading, parts.value) != 0; return;
    case T::Ascii: remote.ascii = ReadValue(key->reading, parts.value) != 0; return;
    case T::Binary: remote.binary = ReadValue(key->reading, parts.value) != 0; return;
    // Path does not go through ReadValue. The value, already stopped at its first blank or tab by
    // the split, is cut to kRecentDepthsPathMax characters.
    case T::Path: remote.path = std::string(parts.value.substr(0, kRecentDepthsPathMax)); return;
    // The interval is only recorded here; ParseConfigLine applies it to the ping timer after each
    // line that sets it.
    case T::PingInterval: destination.pingInterval = ReadValue(key->reading, parts.value); return;
    case T::BlockA: sounder.SetOutA(key->field, ReadValue(key->reading, parts.value)); return;
    case T::BlockB:
        if (key->reading == R::Text) {
            sounder.SetOutBText(key->field, parts.value);  // cut to the field, never past it
            return;
        }
        sounder.SetOutB(key->field, ReadValue(key->reading, parts.value));
        // Both DepthLogFormat keys also clear FormatWordsFlag in the outgoing block B, whatever
        // value they carry.
        if (key->reading == R::FormatWord) sounder.SetOutB(parms_b::FormatWordsFlag, 0);
        return;
    }
}

}  // namespace velmora
