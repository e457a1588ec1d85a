/*
 * Turns soundersim's argument list into SimulatorOptions and reports the first problem found in an
 * error string. Small parsers for numbers, bus addresses, device specs, times and dates accept
 * only text they consume whole, and give nullopt otherwise. ParseSimulatorOptions walks the
 * arguments once and applies each option to the options it was given as it goes. It settles the
 * carrier choice and the control-channel conflict after the loop. SimulatorUsage returns the help
 * text as a fixed string.
 */
#include "simulator/simulator_options.h"

#include "simulator/firmware.h"
#include "simulator/parameter_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace velmora::sim {

namespace {

// Parses the whole text as a T in the given base. An empty text, any leftover character, a sign an
// unsigned T does not take, or a value outside T's range gives nullopt. In base 16 one leading 0x
// or 0X is dropped first, so "0x4074" and "4074" both give 0x4074, while "0x" alone leaves an
// empty text and fails.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, int base = 10) {
    T value{};
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The same whole-text rule for a double: "2.5" gives 2.5, and "2.5s" fails at the trailing s.
std::optional<double> ParseReal(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "A:T" with A below 16 and T below 8.
std::optional<BusAddress> ParseAddress(std::string_view text) {
    // Splits at the first colon only, so the target part of "0:4:1" is "4:1", which ParseNumber
    // refuses; "0:4" gives adapter 0, target 4.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto a = ParseNumber<unsigned>(text.substr(0, colon));
    const auto t = ParseNumber<unsigned>(text.substr(colon + 1));
    if (!a || !t || *a >= kMaxSimulatedAdapters || *t >= 8) return std::nullopt;
    return BusAddress{static_cast<std::uint8_t>(*a), static_cast<std::uint8_t>(*t)};
}

// "A:T:TYPE[:VENDOR[:PRODUCT]]".
std::optional<OtherDevice> ParseDevice(std::string_view text) {
    // Cuts the text at up to four colons, and the fifth part keeps the rest with its colons, so
    // "0:1:0:Simdisk:a:b" gives the product "a:b". Fewer than three parts is refused.
    std::string_view parts[5];
    std::size_t n = 0;
    while (n < 5) {
        const auto colon = n < 4 ? text.find(':') : std::string_view::npos;
        parts[n++] = text.substr(0, colon);
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    if (n < 3) return std::nullopt;
    const auto a = ParseNumber<unsigned>(parts[0]);
    const auto t = ParseNumber<unsigned>(parts[1]);
    const auto type = ParseNumber<unsigned>(parts[2]);
    // The type must fit in five bits, 0 to 0x1F; adapter and target have the same limits as in
    // ParseAddress.
    if (!a || !t || !type || *a >= kMaxSimulatedAdapters || *t >= 8 || *type > 0x1F) return std::nullopt;
    OtherDevice d;
    d.at = {static_cast<std::uint8_t>(*a), static_cast<std::uint8_t>(*t)};
    d.type = static_cast<std::uint8_t>(*type);
    // A missing vendor or product takes the default. An empty one given after a colon, as in
    // "0:1:0:", stays empty.
    d.vendor = n > 3 ? std::string(parts[3]) : "Simdisk ";
    d.product = n > 4 ? std::string(parts[4]) : "Simulated device";
    return d;
}

// "HH:MM:SS" or "HH:MM:SS.mmm" as milliseconds of the day.
std::optional<std::uint32_t> ParseTime(std::string_view text) {
    unsigned h = 0, m = 0, s = 0, ms = 0;
    char tail = 0;
    const std::string copy(text);
    // The %c catches anything after the milliseconds, so a count of 5 means trailing text and is
    // refused, as is anything that did not reach the seconds.
    const int got = std::sscanf(copy.c_str(), "%2u:%2u:%2u.%3u%c", &h, &m, &s, &ms, &tail);
    if ((got != 3 && got != 4) || h > 23 || m > 59 || s > 59) return std::nullopt;
    // The lengths demand two digits in each field and three in the milliseconds, since %2u would
    // also take "1:2:3". For example, "12:30:05.250" gives ((12*60+30)*60+5)*1000+250 = 45005250.
    if ((got == 3 && copy.size() != 8) || (got == 4 && copy.size() != 12)) return std::nullopt;
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

std::optional<CalendarDate> ParseDate(std::string_view text) {
    unsigned y = 0, m = 0, d = 0;
    char tail = 0;
    const std::string copy(text);
    // Exactly three conversions are needed, so a character after the day makes %c match and the
    // date is refused. Digit counts are not checked, so "2000-6-5" reaches ValidDate, which
    // decides which dates are accepted.
    if (std::sscanf(copy.c_str(), "%4u-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    if (!ValidDate(y, m, d)) return std::nullopt;
    return CalendarDate{y, m, d};
}

}  // namespace

// Options apply in the order given, and a later one replaces an earlier one of the same name,
// except --device, which adds a device each time. An -h or -V ends the walk at once and ignores
// what follows, though options before it have already changed o.
ParseOutcome ParseSimulatorOptions(std::span<const std::string_view> args, SimulatorOptions& o, std::string& error) {
    bool capabilityLowGiven = false;
    std::optional<bool> carrier;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") return ParseOutcome::Help;
        if (arg == "-V" || arg == "--version") return ParseOutcome::Version;
        // Any other single-dash or bare argument is an error, and the walk stops at the first
        // error with o partly filled.
        if (!arg.starts_with("--")) {
            error = "unexpected argument '" + std::string(arg) + "'";
            return ParseOutcome::Error;
        }
        std::string_view name = arg.substr(2);
        std::optional<std::string_view> inlineValue;
        // Only the first = splits, so "--device=0:1:0:A=B" keeps "0:1:0:A=B" as the value.
        if (const auto eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Bare flags take no value: "--fast=1" is refused rather than read as true or false.
        const auto flag = [&](bool& target) {
            if (inlineValue) {
                error = "option '--" + std::string(name) + "' takes no value";
                return false;
            }
            target = true;
            return true;
        };
        if (name == "fast") {
            if (!flag(o.sounder.fast)) return ParseOutcome::Error;
            continue;
        }
        if (name == "no-sounder") {
            bool none = false;
            if (!flag(none)) return ParseOutcome::Error;
            // Clears the sounder address at this point in the walk; a --sounder later on the line
            // sets it again.
            o.bus.sounderAt.reset();
            continue;
        }
        if (name == "log-commands") {
            if (!flag(o.logCommands)) return ParseOutcome::Error;
            continue;
        }
        if (name == "control-stdin") {
            if (!flag(o.controlStdin)) return ParseOutcome::Error;
            continue;
        }
        // A name not in this list is refused before any value is taken, so an unknown option never
        // swallows the argument after it. Each name here needs its own branch below, or it falls
        // through to the unknown-option error.
        constexpr std::string_view kValueOptions[] = {
            "socket", "control", "log-file", "adapters", "sounder", "device", "model", "firmware", "serial-number",
            "capability-low", "capability-high", "carrier", "ping-rate", "seed", "start-time", "start-date",
            "id-invalid", "announce-delta", "overlong", "carrier-fail", "slow", "drop-after"};
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) == std::end(kValueOptions)) {
            error = "unknown option '--" + std::string(name) + "'";
            return ParseOutcome::Error;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = "option '--" + std::string(name) + "' needs a value";
            return ParseOutcome::Error;
        }
        const auto bad = [&](std::string_view what) {
            error = "invalid value '" + std::string(value) + "' for --" + std::string(name) + ": " + std::string(what);
            return ParseOutcome::Error;
        };
        if (name == "socket") {
            o.socketPath = std::string(value);
        } else if (name == "control") {
            o.controlPath = std::string(value);
        } else if (name == "log-file") {
            o.logFile = std::string(value);
        } else if (name == "adapters") {
            // Here kMaxSimulatedAdapters itself is allowed, whereas an adapter number in an
            // address must stay below it.
            const auto n = ParseNumber<unsigned>(value);
            if (!n || *n > kMaxSimulatedAdapters) return bad("0 to 16 adapters");
            o.bus.adapters = static_cast<std::uint8_t>(*n);
        } else if (name == "sounder") {
            const auto at = ParseAddress(value);
            if (!at) return bad("expected ADAPTER:TARGET");
            o.bus.sounderAt = *at;
        } else if (name == "device") {
            const auto d = ParseDevice(value);
            if (!d) return bad("expected ADAPTER:TARGET:TYPE[:VENDOR[:PRODUCT]]");
            o.bus.others.push_back(*d);
        } else if (name == "model") {
            if (value == "hf-lf") {
                o.sounder.traits.model = SounderModel::HfAndLf;
            } else if (value == "hf") {
                o.sounder.traits.model = SounderModel::HfOnly;
            } else if (value == "lf") {
                o.sounder.traits.model = SounderModel::LfOnly;
            } else {
                return bad("hf-lf, hf or lf");
            }
        } else if (name == "firmware") {
            if (!FirmwareStore::ValidVersion(value)) return bad("1 to 4 characters of digits and a point");
            o.sounder.firmwareVersion = std::string(value);
        } else if (name == "serial-number") {
            if (value.empty() || value.size() > 6) return bad("1 to 6 characters");
            o.sounder.identity.serialNumber = std::string(value);
        } else if (name == "capability-low" || name == "capability-high") {
            // Read as hexadecimal with an optional 0x, and refused above 0xFFFF by ParseNumber's
            // range check.
            const auto n = ParseNumber<std::uint16_t>(value, 16);
            if (!n) return bad("a 16-bit hexadecimal word");
            if (name == "capability-low") {
                o.sounder.traits.capabilityLow = *n;
                // Remembered so that --carrier, settled after the loop, leaves a low word given on
                // the line alone.
                capabilityLowGiven = true;
            } else {
                o.sounder.traits.capabilityHigh = *n;
            }
        } else if (name == "carrier") {
            if (value != "on" && value != "off") return bad("on or off");
            // Only noted here and applied after the loop, so the order of --carrier and
            // --capability-low makes no difference.
            carrier = value == "on";
        } else if (name == "ping-rate") {
            const auto r = ParseReal(value);
            if (!r || *r <= 0 || *r > 1000) return bad("pings per second, above 0 and at most 1000");
            o.sounder.pingRateHz = *r;
        } else if (name == "seed") {
            const auto s = ParseNumber<std::uint64_t>(value);
            if (!s) return bad("an unsigned number");
            o.sounder.seed = *s;
        } else if (name == "start-time") {
            const auto t = ParseTime(value);
            if (!t) return bad("HH:MM:SS[.mmm]");
            o.sounder.startTimeOfDayMs = *t;
            // The Given flags tell the caller the value came from the command line, so it is not
            // replaced by the host's local time.
            o.startTimeGiven = true;
        } else if (name == "start-date") {
            const auto d = ParseDate(value);
            if (!d) return bad("YYYY-MM-DD between 1996 and 2096");
            o.sounder.startDate = *d;
            o.startDateGiven = true;
        } else if (name == "id-invalid") {
            const auto n = ParseNumber<std::uint32_t>(value);
            if (!n) return bad("a count");
            o.sounder.faults.idInvalidReads = *n;
        } else if (name == "announce-delta") {
            const auto n = ParseNumber<std::int32_t>(value);
            // A signed parse, so a negative delta is accepted; ParseNumber takes a leading minus
            // only for signed types.
            if (!n || *n < -65535 || *n > 65535) return bad("bytes, -65535 to 65535");
            o.sounder.faults.announceDelta = *n;
        } else if (name == "overlong") {
            const auto n = ParseNumber<std::uint32_t>(value);
            if (!n || *n > 65535) return bad("bytes, 0 to 65535");
            o.sounder.faults.overlongBytes = *n;
        } else if (name == "carrier-fail") {
            const auto n = ParseNumber<std::uint32_t>(value);
            if (!n) return bad("a count of carrier reads");
            o.sounder.faults.carrierReadFailures = *n;
        } else if (name == "slow") {
            const auto n = ParseNumber<std::uint32_t>(value);
            if (!n || *n > 600000) return bad("milliseconds, at most 600000");
            o.sounder.faults.commandDelayMs = *n;
        } else if (name == "drop-after") {
            const auto n = ParseNumber<std::uint32_t>(value);
            if (!n) return bad("a count of requests");
            o.sounder.faults.dropAfterRequests = *n;
        } else {
            error = "unknown option '--" + std::string(name) + "'";
            return ParseOutcome::Error;
        }
    }
    // When --carrier was given and --capability-low was not, the carrier-data bit of the low word
    // follows the on or off choice. The identity's carrierData is set either way.
    if (carrier) {
        o.sounder.identity.carrierData = *carrier;
        if (!capabilityLowGiven) {
            o.sounder.traits.capabilityLow = static_cast<std::uint16_t>(
                *carrier ? o.sounder.traits.capabilityLow | capability::kCarrierData
                         : o.sounder.traits.capabilityLow & ~capability::kCarrierData);
        }
    }
    // Checked after the loop, so the order of the two options does not matter. An empty --control=
    // path does not count as given.
    if (o.controlStdin && !o.controlPath.empty()) {
        error = "--control and --control-stdin exclude each other";
        return ParseOutcome::Error;
    }
    return ParseOutcome::Run;
}

// The defaults shown are fixed text and do not follow SounderConfig or BusPlan, so a changed
// default needs changing here too.
std::string SimulatorUsage() {
    return R"(Usage: soundersim [OPTION]...
Simulates the Velmora 740 echosounder on a SCSI bus served over a Unix-domain socket.

Bus:
      --socket=PATH          serve the bus at PATH
                             (default: $XDG_RUNTIME_DIR or /tmp, velmora-soundersim.sock)
      --adapters=N           host adapters on the bus, 0 to 16 (default 1)
      --sounder=A:T          the sounder's adapter and target (default 0:4)
      --no-sounder           no sounder on the bus
      --device=A:T:TYPE[:VENDOR[:PRODUCT]]
                             another device (repeatable), e.g. 0:1:0:Simdisk
Sounder:
      --model=hf-lf|hf|lf    channels fitted (default hf-lf)
      --firmware=VERSION     firmware version at power-on (default 4.20)
      --serial-number=TEXT   unit serial number (default 740215)
      --capability-low=HEX   low capability word (default 4074)
      --capability-high=HEX  high capability word (default 0001)
      --carrier=on|off       carrier data offered (default on)
      --ping-rate=HZ         pings per second instead of the sounder's own rate
      --seed=N               seed of the survey and echo models (default 1)
      --fast                 a ping at every status read, time runs per ping
      --start-time=HH:MM:SS  sounder clock at start (default: host local time)
      --start-date=YYYY-MM-DD
Faults:
      --id-invalid=N         identification invalid for the first N reads
      --announce-delta=BYTES status announces the ping record this much longer
      --overlong=BYTES       ping record longer than announced, sent whole
      --carrier-fail=N       the next N carrier record reads end in a hardware error
      --slow=MS              every command completes MS later
      --drop-after=N         drop the connection after N requests
Control and logging:
      --control=PATH         control channel on a Unix socket at PATH
      --control-stdin        control channel on standard input and output
      --log-commands         log every command received
      --log-file=PATH        write the log to PATH instead of standard error
  -h, --help                 show this help and exit
  -V, --version              show the version and exit

Control commands (one per line; each answered by one line, "ok ..." or "error: ..."):
  help, get NAME, set NAME VALUE, key KEY, event SOURCE ["TEXT"], strobe,
  status, id, fault NAME VALUE, faults, power-cycle, quit
See docs/simulator.md.
)";
}

}  // namespace velmora::sim
