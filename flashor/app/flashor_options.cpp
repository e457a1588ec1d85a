/*
 * Holds the usage text and turns Flashor's arguments into FlashorOptions. A single pass handles
 * them: help and version return at once, flags are set, words without a leading dash are collected
 * as the command, and long options with values go first to the shared link-option parser and then
 * to --module. After the pass, leaving out --headless selects the window and forbids command
 * words. Headless needs --port and exactly one known command, which is then checked against the
 * module.
 */
#include "flashor/app/flashor_options.h"

#include "platform/serial/link_option.h"

#include <vector>

namespace velmora {

std::string FlashorUsage() {
    return "usage: flashor --headless --port DEV [--module mpm|printer] [--baud N] [--parity none|odd|even]\n"
           "               [--autodetect] COMMAND\n"
           "       flashor [--port DEV [--module mpm|printer] [--autodetect]]   (the window)\n"
           "commands:\n"
           "  download FILE.tag   load a tag file into the module and start it\n"
           "  init-nvm            initialise the main module's non-volatile memory\n"
           "  program-ps          make the firmware in RAM permanent\n"
           "  program-tx          program the transmitter memory (main module)\n"
           "  identify            print the module's identification (also: version)\n"
           "The printer module always runs at 38400 baud, no parity, 8 data bits, 1 stop bit;\n"
           "the main module is tried at --baud (default 19200), 8 data bits, 1 stop bit, and with\n"
           "--autodetect (also: --search) at every rate and parity after that.\n"
           "Exit status: 0 success, 1 failure, 2 usage.\n"
           "Without --headless the window opens; with --port it connects there without asking for\n"
           "the port, the module and --autodetect coming from the options, else from the profile.\n";
}

FlashorParse ParseFlashorOptions(std::span<const std::string_view> args, FlashorOptions& o, std::string& error) {
    bool headless = false;
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help and version return as soon as they are seen, so an earlier bad option still wins
        // with Error, while any later arguments are never checked.
        if (arg == "-h" || arg == "--help") return FlashorParse::Help;
        if (arg == "-V" || arg == "--version") return FlashorParse::Version;
        if (arg == "--headless") {
            headless = true;
            continue;
        }
        if (arg == "--search" || arg == "--autodetect") {
            o.search = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            words.push_back(arg);
            continue;
        }
        std::string_view name;
        std::string_view value;
        // A failure to split the option ends parsing with the error text the splitter left.
        if (!SplitLongOption(args, i, name, value, error)) return FlashorParse::Error;
        // Builds the value error, e.g. "--module usb" gives "invalid value 'usb' for --module: mpm
        // or printer".
        const auto bad = [&](std::string_view what) {
            error = "invalid value '" + std::string(value) + "' for --" + std::string(name) + ": " + std::string(what);
            return FlashorParse::Error;
        };
        std::string expected;
        // The link options shared with other programs are tried first. Taken means the option was
        // consumed, BadValue supplies the expected form, and anything else falls through to the
        // Flashor-only options below.
        const LinkOptionResult link = TakeLinkOption(name, value, o.port, o.settings, expected);
        if (link == LinkOptionResult::BadValue) return bad(expected);
        if (link == LinkOptionResult::Taken) continue;
        if (name == "module") {
            if (value == "mpm") o.module = ProcessorModule::Main;
            else if (value == "printer") o.module = ProcessorModule::Printer;
            else return bad("mpm or printer");
            o.moduleNamed = true;
        } else {
            error = "unknown option '--" + std::string(name) + "'";
            return FlashorParse::Error;
        }
    }
    // Without --headless no command words are allowed; port, module and auto-detect may still be
    // given, and the window applies them.
    if (!headless) {
        if (!words.empty()) {
            error = "a command needs --headless";
            return FlashorParse::Error;
        }
        o.window = true;
        return FlashorParse::Run;
    }
    if (o.port.empty()) {
        error = "--port is required";
        return FlashorParse::Error;
    }
    // "download" needs exactly two words and every other command exactly one, so "download a.tag
    // extra" and "identify now" are both rejected. "version" is another name for identify.
    const bool one = words.size() == 1;
    if (words.size() == 2 && words[0] == "download") {
        o.action = FlashorAction::Download;
        o.file = std::string(words[1]);
    } else if (one && words[0] == "init-nvm") {
        o.action = FlashorAction::InitNvm;
    } else if (one && words[0] == "program-ps") {
        o.action = FlashorAction::ProgramPs;
    } else if (one && words[0] == "program-tx") {
        o.action = FlashorAction::ProgramTx;
    } else if (one && (words[0] == "identify" || words[0] == "version")) {
        o.action = FlashorAction::Version;
    } else {
        error = "expected 'download FILE.tag', 'init-nvm', 'program-ps', 'program-tx' or 'identify'";
        return FlashorParse::Error;
    }
    // Checked only after the action is known, e.g. "--module printer init-nvm" is refused.
    if (o.module == ProcessorModule::Printer &&
        (o.action == FlashorAction::InitNvm || o.action == FlashorAction::ProgramTx)) {
        error = "init-nvm and program-tx are for the main processor module only";
        return FlashorParse::Error;
    }
    return FlashorParse::Run;
}

}  // namespace velmora
