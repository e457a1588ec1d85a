#pragma once
// The serial link's options on the serial programs' command lines (Sernak and
// Flashor): --port, --baud, --parity, --data and --stop.

#include "platform/serial/line_settings.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

enum class LinkOptionResult { Taken, NotALinkOption, BadValue };

// Takes option `name` (without its dashes) with `value` into `port` or
// `settings`. For BadValue, `expected` says what the option takes.
LinkOptionResult TakeLinkOption(std::string_view name, std::string_view value, std::string& port,
                                LineSettings& settings, std::string& expected);

// Splits args[i], a "--name=value" or "--name value" option, into its name
// (without the dashes) and value, moving i past a separate value. False, with
// `error` set, when the value is missing.
bool SplitLongOption(std::span<const std::string_view> args, std::size_t& i, std::string_view& name,
                     std::string_view& value, std::string& error);

}  // namespace velmora
