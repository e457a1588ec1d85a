#pragma once
// How vmbtool shows a ping: text columns for people, or one JSON object per
// line for scripts. Event texts are bytes of unknown encoding: JSON gets every
// byte outside printable ASCII as a \u00XX escape (read as Latin-1), the text
// columns show it as "?".

#include "common/vmb_dataset.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::vmbtool {

// Appends `text` as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view text);

// "m", "ft", "fm", or "?" for a code outside 0..2.
std::string_view UnitsName(std::uint8_t units);

// The column titles that FormatPingColumns lines up with.
std::string_view PingColumnsHeader();

// One ping as one line without its newline, replacing `out`. A damaged ping
// shows its data-set number, file, entry and what is wrong instead of values.
void FormatPingColumns(const VmbPing& ping, std::string_view fileName, std::string& out);
void FormatPingJson(const VmbPing& ping, std::string_view fileName, std::string& out);

}  // namespace velmora::vmbtool
