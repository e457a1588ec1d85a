/*
 * Parses velmora-datalink's arguments in one pass over the DatalinkOptions defaults, keeping only
 * the first error and carrying on after it, so a later --help or --version is still set. Words
 * that are not options, or come after "--", name the single item. Words starting with "--" are
 * split by SplitOptionArgument into a name and an optional inline value. Switches refuse a value,
 * while the other options take their value inline or from the next word. A final check demands an
 * item unless help or version was asked for.
 */
#include "datalink_options.h"
#include "common/option_argument.h"
#include "common/version.h"

#include <charconv>

namespace velmora::datalink {

namespace {

// The value must use the whole text and lie in low..high inclusive. For "12ms", from_chars stops
// at 'm', so end differs and the result is empty. Text beyond int's range gives
// result_out_of_range.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ParsedDatalinkOptions ParseDatalinkOptions(std::span<const std::string_view> args) {
    ParsedDatalinkOptions result;
    DatalinkOptions& o = result.options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Only the first "--" ends the options; a later "--" is taken as an item word.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" and single-dash words such as "-x" are item names here, not options.
        if (optionsEnded || arg.size() < 2 || arg.substr(0, 2) != "--") {
            // A second item word leaves the first item in place and records an error naming the
            // extra word, and the loop carries on.
            if (!o.item.empty()) {
                if (result.error.empty()) result.error = "only one item may be named ('" + std::string(arg) + "')";
                continue;
            }
            o.item = std::string(arg);
            continue;
        }
        const OptionArgument split = SplitOptionArgument(arg.substr(2));
        const std::string_view name = split.name;
        const std::optional<std::string_view> inlineValue = split.value;
        // Only the earliest problem on the command line becomes the reported error.
        const auto fail = [&](std::string message) {
            if (result.error.empty()) result.error = std::move(message);
        };
        if (name == "help" || name == "version" || name == "raw") {
            if (inlineValue) {
                fail("option '--" + std::string(name) + "' takes no argument");
                continue;
            }
            (name == "help" ? o.help : name == "version" ? o.version : o.raw) = true;
            continue;
        }
        const bool known = name == "socket" || name == "service" || name == "topic" || name == "count" ||
                           name == "interval-ms" || name == "timeout-ms";
        if (!known) {
            fail("unrecognized option '--" + std::string(name) + "'");
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next word is taken as the value even if it starts with "--", so "--topic --raw"
            // sets the topic to "--raw".
            value = args[++i];
        } else {
            fail("option '--" + std::string(name) + "' requires an argument");
            continue;
        }
        if (name == "socket" || name == "service" || name == "topic") {
            if (value.empty() || value.size() > 255) {
                fail("invalid value for --" + std::string(name) + " (1 to 255 characters)");
                continue;
            }
            (name == "socket" ? o.socket : name == "service" ? o.service : o.topic) = std::string(value);
        } else {
            // --count must be 1..1000000, and both millisecond options must be 0..3600000, so a
            // zero interval or timeout is accepted.
            const auto number = name == "count" ? ParseInt(value, 1, 1000000) : ParseInt(value, 0, 3600000);
            if (!number) {
                fail("invalid value '" + std::string(value) + "' for --" + std::string(name));
                continue;
            }
            (name == "count" ? o.count : name == "interval-ms" ? o.intervalMs : o.timeoutMs) = *number;
        }
    }
    // These checks apply only when no earlier error exists; with --help or --version an empty item
    // is allowed.
    if (result.error.empty() && o.item.empty() && !o.help && !o.version) result.error = "no item named";
    if (result.error.empty() && o.item.size() > 255) result.error = "the item name is longer than 255 characters";
    return result;
}

std::string_view DatalinkUsage() {
    return "Usage: velmora-datalink [OPTION]... ITEM\n"
           "Ask Bathyra's data link for ITEM (\"Depths\" or \"Heave\") and print it decoded:\n"
           "  Depths HF <depth> LF <depth>     (working units; 0 for a channel the ping lacked)\n"
           "  Heave <heave>                    (working units)\n"
           "\n"
           "  --socket PATH       the link's socket (default: VMR740EXE in $XDG_RUNTIME_DIR,\n"
           "                      or in /tmp/velmora-UID when that is not set)\n"
           "  --service NAME      service name sent when connecting (default VMR740EXE)\n"
           "  --topic NAME        topic of the conversation (default HypackData)\n"
           "  --count N           ask N times in one conversation (default 1)\n"
           "  --interval-ms MS    pause between those requests (default 1000)\n"
           "  --timeout-ms MS     longest wait for each answer (default 5000)\n"
           "  --raw               also print the item's 16 bytes in hexadecimal\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "Exit status: 0 the item was printed, 1 no link (no socket, no answer in time,\n"
           "connection lost), 2 usage error, 3 the conversation was refused, 4 no such item.\n"
           "The protocol is described in docs/data-link.md.\n";
}

std::string DatalinkVersion() { return VersionLine("velmora-datalink"); }

}  // namespace velmora::datalink
