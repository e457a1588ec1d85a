/*
 * Turns the program's arguments into a ParsedCommandLine without side effects.
 * ParseBathyraCommandLine walks the arguments once, splits each into a name and an optional inline
 * value, takes a value inline or from the next argument, and stores each checked value in
 * BathyraOptions. The first bad argument ends the parse with an Error result built by Fail. After
 * the loop, checks between options run in a fixed order, and only the first one that fails is
 * reported. The number, version and size helpers in the anonymous namespace do the value checks.
 */
#include "bathyra/app/command_line.h"
#include "common/option_argument.h"
#include "common/version.h"

#include <charconv>

namespace velmora {

namespace {

// Accepts only a non-empty run of decimal digits that fits in 64 bits. "12a", "-3", "+3" and an
// out-of-range number give nullopt, because from_chars either fails or stops before the end.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A firmware version the identification block can hold: digits, a point,
// digits, at most 4 characters (the field keeps a terminating 0).
bool IsVersionText(std::string_view text) {
    // Only the first point counts: any second '.' fails the digit loop, since every other index
    // must hold a digit. "4.20" and "10.5" pass; "420", ".5", "4." and "4.205" (5 characters)
    // fail.
    const std::size_t point = text.find('.');
    if (text.size() > 4 || point == std::string_view::npos || point == 0 || point + 1 == text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != point && (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

// "WxH" with both sides from 1 to kMaxSnapshotSide.
bool ParseSize(std::string_view text, int& width, int& height) {
    // The split is at the first 'x', so "1280x720" gives 1280 and 720, while "12x3x4" fails
    // because "3x4" is not all digits. Zero and sides above kMaxSnapshotSide are refused before
    // the cast, so the int conversion cannot overflow; width and height are written only on
    // success.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto w = ParseUnsigned(text.substr(0, x));
    const auto h = ParseUnsigned(text.substr(x + 1));
    if (!w || !h || *w == 0 || *h == 0 || *w > kMaxSnapshotSide || *h > kMaxSnapshotSide) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

// An Error result with default options. Callers return it at once, so options already set in the
// partial result are dropped.
ParsedCommandLine Fail(std::string message) {
    ParsedCommandLine r;
    r.action = CommandLineAction::Error;
    r.error = std::move(message);
    return r;
}

}  // namespace

ParsedCommandLine ParseBathyraCommandLine(std::span<const std::string_view> args) {
    ParsedCommandLine result;
    BathyraOptions& o = result.options;
    // simOptionGiven and firstSimOption remember the first --sim-* option so the check after the
    // loop can name it. sizeGiven separates an explicit --size from the default size.
    // firstSimOption views the caller's argument storage.
    bool simOptionGiven = false;
    bool sizeGiven = false;
    std::string_view firstSimOption;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // No operands are accepted, so "--" is allowed only as the last argument.
        if (arg == "--") {
            if (i + 1 < args.size()) return Fail("unexpected argument '" + std::string(args[i + 1]) + "'");
            break;
        }
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            return Fail("unexpected argument '" + std::string(arg) + "'");
        }
        const OptionArgument split = SplitOptionArgument(arg.substr(2));
        const std::string_view name = split.name;
        const std::optional<std::string_view> inlineValue = split.value;
        // For boolean options the field is set either way, but an inline "=value" makes it an
        // error, and Fail then discards the partial result.
        const auto flag = [&](bool& target) -> bool {
            target = true;
            return !inlineValue.has_value();
        };
        std::string_view value;
        // The value comes from "=value" when one is present, even if it is empty; otherwise the
        // next argument is consumed by advancing i. So "--pings --fast" takes "--fast" as the
        // value of --pings and fails as a bad number. An option given as the last argument fails
        // with needsValue.
        const auto take = [&]() -> bool {
            if (inlineValue) {
                value = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        const auto needsValue = [&] { return Fail("option '--" + std::string(name) + "' requires an argument"); };
        // The message quotes the value and, in parentheses, what was expected, e.g. invalid value
        // 'abc' for --pings (a whole number from 1).
        const auto badValue = [&](std::string_view expected) {
            return Fail("invalid value '" + std::string(value) + "' for --" + std::string(name) + " (" +
                        std::string(expected) + ")");
        };
        const auto noValue = [&] { return Fail("option '--" + std::string(name) + "' takes no argument"); };

        // --help and --version return at once, so options after them are never checked, while an
        // error before them has already ended the parse.
        if (name == "help") {
            if (inlineValue) return noValue();
            result.action = CommandLineAction::Help;
            return result;
        }
        if (name == "version") {
            if (inlineValue) return noValue();
            result.action = CommandLineAction::Version;
            return result;
        }
        if (name == "headless") {
            if (!flag(o.headless)) return noValue();
        } else if (name == "simulate") {
            if (!flag(o.simulate)) return noValue();
        } else if (name == "fast") {
            if (!flag(o.fast)) return noValue();
        } else if (name == "print-pings") {
            if (!flag(o.printPings)) return noValue();
        } else if (name == "sync-time") {
            if (!flag(o.syncTime)) return noValue();
        } else if (name == "load-tag") {
            if (!take()) return needsValue();
            // An empty inline value such as "--load-tag=" is refused here, as it is for the other
            // file-name options.
            if (value.empty()) return badValue("a tag file");
            o.loadTag = std::string(value);
        } else if (name == "recorder") {
            if (!take()) return needsValue();
            std::string recorderError;
            // ParseRecorderOption writes its own reason into recorderError, and that reason
            // becomes the expected text of the message.
            o.recorder = ParseRecorderOption(value, recorderError);
            if (!o.recorder) return badValue(recorderError);
        } else if (name == "sim-model") {
            if (!take()) return needsValue();
            if (value == "dual") o.simModel = SimModel::Dual;
            else if (value == "hf") o.simModel = SimModel::HfOnly;
            else if (value == "lf") o.simModel = SimModel::LfOnly;
            else if (value == "none") o.simModel = SimModel::None;
            else return badValue("dual, hf, lf or none");
        } else if (name == "sim-firmware") {
            if (!take()) return needsValue();
            if (!IsVersionText(value)) return badValue("a version such as 4.20");
            o.simFirmware = std::string(value);
        } else if (name == "sim-seed") {
            if (!take()) return needsValue();
            o.simSeed = ParseUnsigned(value);
            if (!o.simSeed) return badValue("a whole number");
        } else if (name == "sim-carrier") {
            if (!take()) return needsValue();
            if (value == "on") o.simCarrier = true;
            else if (value == "off") o.simCarrier = false;
            else return badValue("on or off");
        } else if (name == "scsi") {
            if (!take()) return needsValue();
            // "sim:" and "sg:" need something after the prefix; plain "sg" is accepted, "sg:"
            // alone is not. The value is kept as given and translated later by
            // ScsiSelectionFromOption.
            const bool socket = value.substr(0, 4) == "sim:" && value.size() > 4;
            const bool sg = value == "sg" || (value.substr(0, 3) == "sg:" && value.size() > 3);
            if (!socket && !sg) return badValue("sim:SOCKET or sg");
            o.scsi = std::string(value);
        } else if (name == "config" || name == "save-config" || name == "remote-control") {
            if (!take()) return needsValue();
            if (value.empty()) return badValue("a file name");
            // One branch serves three file options; the option name picks the field that receives
            // the value.
            std::string& target = name == "config" ? o.config : name == "save-config" ? o.saveConfig : o.remoteControl;
            target = std::string(value);
        } else if (name == "rc-tick-ms") {
            if (!take()) return needsValue();
            o.rcTickMs = ParseUnsigned(value);
            // A missing number, 0 and anything above 30000 all get the same message.
            if (!o.rcTickMs || *o.rcTickMs == 0 || *o.rcTickMs > 30000) return badValue("milliseconds from 1 to 30000");
        } else if (name == "nmea-udp") {
            if (!take()) return needsValue();
            o.nmeaUdp = ParseNmeaTarget(value);
            if (!o.nmeaUdp) return badValue("HOST:PORT, e.g. 127.0.0.1:10110");
        } else if (name == "pings") {
            if (!take()) return needsValue();
            o.pings = ParseUnsigned(value);
            // No upper limit: any count from 1 up to the 64-bit maximum is accepted.
            if (!o.pings || *o.pings == 0) return badValue("a whole number from 1");
        } else if (name == "snapshot") {
            if (!take()) return needsValue();
            if (value.empty()) return badValue("a file name");
            o.snapshot = std::string(value);
        } else if (name == "size") {
            if (!take()) return needsValue();
            if (!ParseSize(value, o.snapshotWidth, o.snapshotHeight)) return badValue("WIDTHxHEIGHT, e.g. 1280x720");
            sizeGiven = true;
        } else if (IsDisplayOptionName(name)) {
            if (!take()) return needsValue();
            std::string error;
            // Only a BadValue result is an error here, reported with ParseDisplayOption's own
            // message.
            if (ParseDisplayOption(name, value, o.display, error) == DisplayOptionResult::BadValue) return Fail(error);
        } else if (IsLineFlag(name)) {
            if (inlineValue) return noValue();
            // Line flags take no value, so an empty value and no error sink are passed, and the
            // result is not checked.
            TakeLineOption(name, {}, o.line, nullptr);
        } else if (IsLineOptionWithValue(name)) {
            if (!take()) return needsValue();
            std::string lineError;
            // Any result other than Taken is an error, reported with the text TakeLineOption
            // wrote.
            if (TakeLineOption(name, value, o.line, &lineError) != LineOptionResult::Taken) return Fail(lineError);
        } else {
            return Fail("unrecognized option '--" + std::string(name) + "'");
        }
        // Reached only after the option was accepted, so only valid --sim-* options are recorded;
        // "simulate" itself does not start with "sim-".
        if (name.substr(0, 4) == "sim-" && !simOptionGiven) {
            simOptionGiven = true;
            firstSimOption = name;
        }
    }
    // These checks run after all arguments were read, so options may come in any order. Example:
    // "--sim-seed 5 --simulate" passes, while "--sim-seed 5" alone fails and names --sim-seed.
    if (simOptionGiven && !o.simulate) return Fail("--" + std::string(firstSimOption) + " needs --simulate");
    if (o.simulate && !o.scsi.empty()) return Fail("--simulate and --scsi exclude each other");
    // CheckLineOptions returns an empty string when the line options agree with each other.
    if (const std::string lineError = CheckLineOptions(o.line); !lineError.empty()) return Fail(lineError);
    if (o.line.given && !o.headless) return Fail("--line needs --headless (in the window, use Record, Start Line)");
    if (!o.snapshot.empty() && !o.headless) return Fail("--snapshot needs --headless");
    // sizeGiven is needed because a --size equal to the default 1280x720 cannot be told apart from
    // the default by its values.
    if (sizeGiven && o.snapshot.empty()) return Fail("--size needs --snapshot");
    if (o.rcTickMs && o.remoteControl.empty()) return Fail("--rc-tick-ms needs --remote-control");
    if (o.syncTime && !o.headless) return Fail("--sync-time needs --headless (in the window, use Setup, Sync Time)");
    if (!o.loadTag.empty() && !o.headless) return Fail("--load-tag needs --headless (in the window, use Upgrades, Load Tag)");
    return result;
}

// "sim:/tmp/sock" becomes "socket:/tmp/sock"; "sg" and "sg:0,1" pass unchanged, and an empty
// option stays empty.
std::string ScsiSelectionFromOption(std::string_view scsi) {
    if (scsi.substr(0, 4) == "sim:") return "socket:" + std::string(scsi.substr(4));
    return std::string(scsi);
}

std::string BathyraUsage() {
    return "Usage: bathyra [OPTION]...\n"
           "Control the Velmora 740 echosounder over SCSI: find the sounder, identify it,\n"
           "fetch every ping and draw the live echogram in the window, and on exit hand\n"
           "control back to the sounder. With --headless the same runs without a window.\n"
           "\n"
           "  --headless          run without a window\n"
           "  --simulate          use the sounder simulator in this process\n"
           "  --sim-model MODEL   simulated sounder: dual, hf, lf or none (a bus without a sounder)\n"
           "  --sim-firmware X.YY simulated firmware version\n"
           "  --sim-seed N        seed of the simulated survey\n"
           "  --sim-carrier on|off  simulated carrier data\n"
           "  --scsi sim:SOCKET   the simulator program listening at SOCKET\n"
           "  --scsi sg[:H,...]   real devices through SCSI generic (optionally only hosts H)\n"
           "  --pings N           stop after N pings and shut down in order\n"
           "  --fast              virtual time: timers fire back to back\n"
           "  --print-pings       print the identification, then one line per ping\n"
           "  --snapshot FILE.png with --headless: write the echogram view to FILE.png at exit\n"
           "  --size WxH          size of that view (default 1280x720)\n" +
           LineOptionsUsage() +
           "  --config FILE.cfg   apply a configuration file once the sounder is found\n"
           "  --save-config FILE.cfg  save the sounder's setup to a configuration file at exit\n"
           "  --remote-control FILE.cfg  run the 3-minute check on FILE.cfg: re-apply it when it\n"
           "                      changes, recent-depth files as its switches say\n"
           "  --rc-tick-ms N      the 3-minute check's tick in ms instead of 30000 (six ticks\n"
           "                      make one check period); for tests\n"
           "  --sync-time         with --headless: set the sounder's clock to the PC's once it runs\n"
           "  --load-tag FILE.tag with --headless: download FILE.tag into the sounder over SCSI\n"
           "                      once it runs (progress on standard error), then identify it again\n"
           "  --nmea-udp HOST:PORT  send NMEA depth sentences (SDDBT, SDDPT) over UDP, one\n"
           "                      datagram per ping, for this run (see docs/nmea-output.md)\n"
           "  --recorder SPEC     print every ping on this thermal recorder (Hardcopy on):\n"
           "                      emulated:PAPER.png[,model=9800|1086|850] (the paper is saved at\n"
           "                      exit) or /dev/parportN[,model=...]; in the window Recorder Setup\n"
           "                      and Hardcopy still change it\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n"
           "\n" +
           DisplayOptionsUsage() +
           "\n"
           "Without --simulate or --scsi the bus is chosen by VELMORA_SCSI (see docs/scsi.md).\n"
           "Messages go to standard error as 'bathyra: TEXT'. Exit status: 0 after a normal\n"
           "shutdown, 1 when no sounder was found or the SCSI manager could not start, or a\n"
           "configuration file could not be applied, watched or saved, the clock could not be\n"
           "synchronised or the firmware download failed, 2 for a usage error.\n";
}

// The package version, then the about box's line.
std::string BathyraVersionText() { return VersionLine("bathyra") + "Bathyra Application, Part #: Q71-58146  Ver. #: 2.01\n"; }

}  // namespace velmora
