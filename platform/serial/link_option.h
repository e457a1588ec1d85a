#pragma once
// The serial link's options on the serial programs' command lines (Sernak and
// Flashor): --port, --baud, --parity, --data and --stop.

#include "platform/serial/line_settings.h"

#include <string>
#include <string_view>

namespace velmora {

enum class LinkOptionResult { Taken, NotALinkOption, BadValue };

// Takes option `name` (without its dashes) with `value` into `port` or
// `settings`. For BadValue, `expected` says what the option takes.
LinkOptionResult TakeLinkOption(std::string_view name, std::string_view value, std::string& port,
                                LineSettings& settings, std::string& expected);

}  // namespace velmora
