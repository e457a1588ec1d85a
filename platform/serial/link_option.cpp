/*
 * Parses the serial link's command-line options. SplitLongOption pulls a name and a value out of
 * the arguments. TakeLinkOption then stores a recognised option into the port string or the
 * LineSettings, or reports what a bad value should have been.
 */
#include "platform/serial/link_option.h"

#include "common/option_argument.h"

#include <charconv>

namespace velmora {

LinkOptionResult TakeLinkOption(std::string_view name, std::string_view value, std::string& port,
                                LineSettings& settings, std::string& expected) {
    const auto bad = [&](std::string_view what) {
        expected = std::string(what);
        return LinkOptionResult::BadValue;
    };
    if (name == "port") {
        if (value.empty()) return bad("a COM name or a device path");
        port = std::string(value);
    } else if (name == "baud") {
        int baud = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), baud);
        // The whole value must be digits forming one of the sounder's rates, so "9600x" and
        // "115200" are refused.
        if (ec != std::errc{} || end != value.data() + value.size() || !IsSounderBaudRate(baud)) {
            return bad("300, 600, 1200, 2400, 4800, 9600, 19200 or 38400");
        }
        settings.baud = baud;
    } else if (name == "parity") {
        if (value == "none") settings.parity = 0;
        else if (value == "odd") settings.parity = 1;
        else if (value == "even") settings.parity = 2;
        else return bad("none, odd or even");
    } else if (name == "data") {
        if (value != "7" && value != "8") return bad("7 or 8");
        settings.dataBits = value == "7" ? 7 : 8;
    } else if (name == "stop") {
        if (value != "1" && value != "2") return bad("1 or 2");
        // Stop code 1, one and a half bits, cannot be chosen here; "2" maps straight to code 2.
        settings.stopCode = value == "1" ? 0 : 2;
    } else {
        return LinkOptionResult::NotALinkOption;
    }
    return LinkOptionResult::Taken;
}

bool SplitLongOption(std::span<const std::string_view> args, std::size_t& i, std::string_view& name,
                     std::string_view& value, std::string& error) {
    // args[i] is taken to begin with the two dashes, which substr(2) skips.
    const OptionArgument split = SplitOptionArgument(args[i].substr(2));
    name = split.name;
    value = {};
    if (split.value) {
        value = *split.value;
        return true;
    }
    if (i + 1 < args.size()) {
        // The next argument is taken as the value whatever it looks like, so "--port --baud" takes
        // "--baud" as the port.
        value = args[++i];
        return true;
    }
    error = "option '--" + std::string(name) + "' needs a value";
    return false;
}

}  // namespace velmora
