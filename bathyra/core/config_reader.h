#pragma once
// What each key of a configuration file sets, and applying one line. A value
// goes into the outgoing parameter blocks (sent with the next exchange), the
// remote-control settings or the PC ping interval. Unknown keys, section
// headers, comments, "rem" lines, keys without a value and values that begin
// with ";" change nothing.

#include "bathyra/core/parameter_blocks.h"
#include "bathyra/core/remote_control_settings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

class CSounder;

enum class ConfigTarget { BlockA, BlockB, RecentDepths, Ascii, Binary, Path, PingInterval };

// How a value is read.
enum class ConfigReading {
    On,              // "on" gives 1, anything else 0
    Number,          // decimal, stored in the field's width
    LowByte,         // decimal, low 8 bits kept (the gains)
    HfIsZero,        // "HF" gives 0, anything else 1
    OffIsZero,       // "off" gives 0, anything else 1
    Parity,          // "none" 0, "odd" 1, anything else 2
    InternalIsZero,  // "internal" gives 0, anything else 1
    FormatWord,      // decimal, and FormatWordsFlag = 0
    Text,            // the value as it stands (PreambleString: at most 16 characters)
    LowWord,         // decimal, low 16 bits kept (PingInterval)
};

struct ConfigKey {
    std::string_view name;
    ConfigTarget target;
    BlockField field;  // for the block targets
    ConfigReading reading;
};

// Every key the reader knows, in the order the writer writes them.
std::span<const ConfigKey> ConfigKeys();
// The key of that name, letter case ignored; null when unknown.
const ConfigKey* FindConfigKey(std::string_view name);

// Where the values of a file go.
struct ConfigDestination {
    CSounder& sounder;  // its outgoing blocks
    RemoteControlSettings& remote;
    // Set when the file names "PingInterval".
    std::optional<std::uint32_t> pingInterval;
};

// Applies one line (without or with its line end).
void ApplyConfigLine(std::string_view line, ConfigDestination& destination);

}  // namespace velmora
