/*
 * Parses the command line in one pass: the first word that is not an option names the command,
 * later words become operands, and options set flags or the dump numbers. Only the first error is
 * kept. After the pass, the operand count and the dump-only options are checked against the
 * command. The usage and version texts are built here too.
 */
#include "tools/vmbtool/tool_options.h"
#include "common/version.h"

#include <charconv>

namespace velmora::vmbtool {

namespace {

// An unknown name gives nothing, so the caller can report it.
std::optional<Command> CommandNamed(std::string_view name) {
    if (name == "info") return Command::Info;
    if (name == "dump") return Command::Dump;
    if (name == "verify") return Command::Verify;
    if (name == "export-records") return Command::ExportRecords;
    return std::nullopt;
}

// Accepts only a whole non-negative decimal: "12" gives 12, while "", "12x", "+3", "-3" and values
// beyond int range give nothing, because from_chars fails, stops early or yields a negative value.
std::optional<int> NonNegativeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// export-records takes the file and OUTDIR; every other command takes just the file.
std::size_t OperandsNeeded(Command command) { return command == Command::ExportRecords ? 2 : 1; }

}  // namespace

std::string_view UsageText() {
    return "Usage: vmbtool COMMAND FILE.vmb [OPTIONS]\n"
           "Reads the binary line files (VMB) of a recorded line through the line's log file.\n"
           "\n"
           "Commands:\n"
           "  info FILE.vmb                  files in log order, pings per file, coding,\n"
           "                                 record and fix number ranges, total pings\n"
           "  dump FILE.vmb [--from N] [--count K] [--json]\n"
           "                                 decoded pings, as text columns or one JSON\n"
           "                                 object per line\n"
           "  verify FILE.vmb                checks every file, index entry and record of\n"
           "                                 the data set; one line per problem\n"
           "  export-records FILE.vmb OUTDIR each ping record (expanded) as a raw file\n"
           "                                 named NNNNNN_rRRRRR.bin (data-set number,\n"
           "                                 record number)\n"
           "\n"
           "Options:\n"
           "  --from N     first ping to dump (data-set number, from 0)\n"
           "  --count K    number of pings to dump (default: all from N on)\n"
           "  --json       dump one JSON object per line\n"
           "  --help       show this text and exit\n"
           "  --version    show the version and exit\n"
           "\n"
           "Exit status: 0 success (verify: data set sound), 1 failure or problems found,\n"
           "2 usage error. Messages go to standard error.\n";
}

std::string VersionText() { return VersionLine("vmbtool"); }

ParsedOptions ParseToolOptions(std::span<const std::string> args) {
    ParsedOptions parsed;
    ToolOptions& o = parsed.options;
    // Only the first error is kept, so the message names the earliest problem and later ones are
    // dropped.
    auto fail = [&](std::string text) {
        if (parsed.error.empty()) parsed.error = std::move(text);
    };
    bool optionsEnded = false;
    bool dumpOptionSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and every word after "--" are treated as words, not options.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // The command is tried only while no command and no operand has been taken; an unknown
            // first word leaves the command None, so "foo info a.vmb" still sets info but keeps
            // the error for 'foo'.
            if (o.command == Command::None && o.operands.empty()) {
                if (const auto command = CommandNamed(arg)) {
                    o.command = *command;
                } else {
                    fail("unknown command '" + arg + "'");
                }
            } else {
                o.operands.push_back(arg);
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        if (arg == "--json") {
            o.json = true;
            dumpOptionSeen = true;
            continue;
        }
        // "--from=5" splits at '='; with no '=', the next argument is taken as the value even if
        // it starts with '-', so "--count --json" reports an invalid number '--json'.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (name == "--from" || name == "--count") {
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                fail("option '" + name + "' requires an argument");
                continue;
            }
            const auto number = NonNegativeNumber(value);
            if (!number) {
                fail("invalid number '" + value + "' for " + name);
                continue;
            }
            (name == "--from" ? o.from : o.count) = *number;
            dumpOptionSeen = true;
            continue;
        }
        fail("unrecognized option '" + arg + "'");
    }
    // Help and version override any earlier error and skip the command checks below.
    if (o.help || o.version) {
        parsed.error.clear();
        return parsed;
    }
    if (o.command == Command::None) {
        fail("no command given");
    } else if (o.operands.size() != OperandsNeeded(o.command)) {
        // With too many operands the last one is named: "info a b c" reports extra operand 'c'.
        fail(o.operands.size() < OperandsNeeded(o.command) ? "missing operand" : "extra operand '" + o.operands.back() + "'");
    }
    // This check is skipped when there is no command, because that case has already failed above.
    if (dumpOptionSeen && o.command != Command::Dump && o.command != Command::None) {
        fail("--from, --count and --json apply to dump only");
    }
    return parsed;
}

}  // namespace velmora::vmbtool
