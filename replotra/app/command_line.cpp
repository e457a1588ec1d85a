/*
 * Parses Replotra's command line into an action and options. A single pass separates long options
 * from operands, and the combination is then checked for either the window run or the headless
 * export. The first problem found returns an Error action with its message. --help and --version
 * return at once, so later arguments are not examined.
 */
#include "replotra/app/command_line.h"
#include "common/option_argument.h"
#include "common/version.h"

#include <charconv>
#include <vector>

namespace velmora {

namespace {

// Accepts only a whole non-negative decimal int; "+5", "5k", "-3" and values beyond int range all
// give nullopt.
std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Splits at the first 'x', so "800x600" gives 800 and 600, while "800x" or "0x600" fails. On
// failure, width and height are left untouched.
bool ParseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    const auto w = ParseCount(text.substr(0, x));
    const auto h = ParseCount(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kExportMaxSide || *h > kExportMaxSide) {
        return false;
    }
    width = *w;
    height = *h;
    return true;
}

// The Error result carries the message, and its options stay at their defaults.
ParsedReplotraCommandLine Error(std::string text) {
    ParsedReplotraCommandLine parsed;
    parsed.action = ReplotraAction::Error;
    parsed.error = std::move(text);
    return parsed;
}

}  // namespace

ParsedReplotraCommandLine ParseReplotraCommandLine(std::span<const std::string_view> args) {
    ParsedReplotraCommandLine parsed;
    ReplotraOptions& o = parsed.options;
    std::vector<std::string_view> operands;
    bool sizeGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Operands are arguments not starting with "--", plus every argument after a bare "--". A
        // lone "-" counts as an operand, but "-x" before "--" is refused.
        if (optionsEnded || arg.size() < 2 || arg.substr(0, 2) != "--") {
            if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
                return Error("unrecognized option '" + std::string(arg) + "'");
            }
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A value attached with '=' is used directly; otherwise takeValue consumes the next
        // argument by advancing i, whatever it holds, so "--png --csv" takes "--csv" as the PNG
        // file name.
        auto [name, value] = SplitOptionArgument(arg);
        const auto takeValue = [&]() -> std::optional<std::string_view> {
            if (value) {
                return value;
            }
            if (i + 1 < args.size()) {
                return args[++i];
            }
            return std::nullopt;
        };
        // These three flags take no value, so an attached "=..." is an error.
        if (name == "--help" || name == "--version" || name == "--headless") {
            if (value) {
                return Error("option '" + std::string(name) + "' doesn't allow an argument");
            }
            if (name == "--help") {
                parsed.action = ReplotraAction::Help;
                return parsed;
            }
            if (name == "--version") {
                parsed.action = ReplotraAction::Version;
                return parsed;
            }
            // --headless only sets a flag and parsing continues, so it may come before or after
            // the command.
            o.headless = true;
            continue;
        }
        if (name != "--png" && name != "--csv" && name != "--from" && name != "--count" && name != "--size") {
            return Error("unrecognized option '" + std::string(name) + "'");
        }
        const auto v = takeValue();
        if (!v) {
            return Error("option '" + std::string(name) + "' requires an argument");
        }
        if (name == "--png") {
            o.png = std::string(*v);
        } else if (name == "--csv") {
            o.csv = std::string(*v);
        } else if (name == "--size") {
            if (!ParseSize(*v, o.width, o.height)) {
                return Error("invalid size '" + std::string(*v) + "' (WxH, each 1 to 16384)");
            }
            sizeGiven = true;
        } else {
            // --from and --count share the count parser, with the target field chosen by name; a
            // repeated option overwrites the earlier value.
            const auto n = ParseCount(*v);
            if (!n) {
                return Error("invalid number '" + std::string(*v) + "' for " + std::string(name));
            }
            (name == "--from" ? o.from : o.count) = *n;
        }
    }
    // The window run takes at most one operand, the line to open, and refuses every export option.
    // From and count count as given when non-negative, which holds for any value ParseCount
    // accepted.
    if (!o.headless) {
        if (!o.png.empty() || !o.csv.empty() || o.from >= 0 || o.count >= 0 || sizeGiven) {
            return Error("--png, --csv, --from, --count and --size need --headless export");
        }
        if (operands.size() > 1) {
            return Error("too many operands");
        }
        if (!operands.empty()) {
            o.line = std::string(operands.front());
        }
        return parsed;
    }
    // Headless needs exactly two operands, "export" and the line file, as in "export a.vmb".
    if (operands.empty() || operands.front() != "export") {
        return Error("--headless needs the command 'export'");
    }
    if (operands.size() != 2) {
        return Error(operands.size() < 2 ? "export needs a line file" : "too many operands");
    }
    o.line = std::string(operands[1]);
    if (o.png.empty() && o.csv.empty()) {
        return Error("export needs --png FILE or --csv FILE");
    }
    // An explicit --count 0 is refused; ParseCount has already ruled out negatives.
    if (o.count == 0) {
        return Error("--count must be at least 1");
    }
    // The count is the picture width in pings, so it is held to the side limit only when a PNG is
    // written; a CSV-only export takes any count.
    if (!o.png.empty() && o.count > kExportMaxSide) {
        return Error("--count above 16384 makes too wide a picture");
    }
    return parsed;
}

// The help text is not generated from the parser, so its option names and limits have to be
// changed separately.
std::string ReplotraUsage() {
    return "Usage: replotra [LINE.vmb]\n"
           "       replotra --headless export LINE.vmb [--png FILE] [--csv FILE]\n"
           "                [--from N] [--count K] [--size WxH]\n"
           "       replotra --headless send LINE.vmb --recorder SPEC [--mode M] [--contrast C]\n"
           "       replotra --headless print LINE.vmb --pdf FILE [--records FROM-TO | --fixes FROM-TO]\n"
           "                [--stretch N] [--mode hf|lf|overlayed|stacked] [--colour]\n"
           "Replays a line recorded by Bathyra: the window opens LINE.vmb's data set (any\n"
           "file of the line) at start; the headless export writes it without a window.\n"
           "\n"
           "  --headless    no window; the command 'export' follows\n"
           "  --png FILE    the echogram as Replotra draws it, K pings wide (one pixel\n"
           "                column per ping) and H pixels high\n"
           "  --csv FILE    one row per ping, with a header row\n"
           "  --from N      start at data-set ping N (PNG: default the first ping of the\n"
           "                picked file; CSV: default 0)\n"
           "  --count K     K pings (PNG: default the width of --size; CSV: to the end)\n"
           "  --size WxH    picture size (default 1024x600); --count sets the width\n"
           "  --recorder SPEC  send: the thermal recorder, emulated:PAPER.png[,model=9800|\n"
           "                1086|850][,stall=N] or /dev/parportN[,model=...]; --mode hf, lf,\n"
           "                overlayed or stacked and --contrast 0 to 6 (default: the profile)\n"
           "  --help        show this help and exit\n"
           "  --version     show the version and exit\n"
           "\n"
           "Exit status: 0 success, 1 failure (a message says why), 2 wrong usage.\n"
           "The display settings and event annotation come from Replotra's profile.\n";
}

// The package version, then the version the about box shows.
std::string ReplotraVersionText() { return VersionLine("replotra") + "Replotra version 2.00\n"; }

}  // namespace velmora
