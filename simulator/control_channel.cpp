/*
 * Splits one text line into words and dispatches on the first word to a handler that reads or
 * changes the referenced SimulatedSounder. Each handler returns one reply line beginning "ok" or
 * "error:". Get and Set find fields by name and show values through ValueText, quoting text
 * fields. Key turns front-panel key names into SetParameter calls computed from the current value,
 * and Event and "key event" inject event marks. Fault edits a copy of the sounder's fault settings
 * and writes the whole copy back. Only "quit" sets the reply's quit flag.
 */
#include "simulator/control_channel.h"

#include <charconv>
#include <cstdio>

namespace velmora::sim {

namespace {

// An empty text gives a bare "ok", otherwise "ok " and the text; neither helper sets quit.
ControlReply Ok(std::string text = {}) { return {text.empty() ? "ok" : "ok " + text, false}; }
ControlReply Error(std::string text) { return {"error: " + text, false}; }

// Takes decimal, or hex after a 0x/0X prefix. An empty string, a bare "0x", a sign, trailing
// characters or a value beyond 32 bits all give nullopt. For example "0x1F" gives 31 and "12a"
// gives nullopt.
std::optional<std::uint32_t> ParseValue(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Puts a backslash before each " and \, the inverse of the quoted-word rule in SplitCommandLine,
// so a text value shown by get reads back as the same word.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Text and ReportedText fields are shown quoted; every other kind is shown as the decimal number
// from Parameter.
std::string ValueText(SimulatedSounder& sounder, Field field) {
    const FieldInfo& info = InfoOf(field);
    if (info.kind == FieldKind::Text || info.kind == FieldKind::ReportedText) {
        return Quote(sounder.ParameterText(field));
    }
    return std::to_string(sounder.Parameter(field));
}

constexpr std::string_view kHelp =
    "commands: help, get NAME, set NAME VALUE, key KEY, event SOURCE [\"TEXT\"], strobe, status, id, "
    "fault NAME VALUE, faults, power-cycle, quit; keys: event, hf, lf, hf-agc, lf-agc, range-up, range-down, "
    "phase-up, phase-down, autophase, units, bar-check, sync, slew-up, slew-down";

}  // namespace

// Blanks are space, tab and carriage return, so a line still ending in CR splits as if it had
// none.
bool SplitCommandLine(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quoted word may be empty ("" gives an empty word). A character right after the closing
        // quote starts a new word.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Command words are matched exactly and case-sensitively. A line of blanks only yields no words
// and so the "empty command" error.
ControlReply ControlChannel::Execute(std::string_view line) {
    std::vector<std::string> words;
    if (!SplitCommandLine(line, words)) return Error("unterminated quote");
    if (words.empty()) return Error("empty command");
    const std::string& command = words[0];
    if (command == "help") return Ok(std::string(kHelp));
    if (command == "get") return Get(words);
    if (command == "set") return Set(words);
    if (command == "key") return Key(words);
    if (command == "event") return Event(words);
    if (command == "strobe") {
        m_sounder.Strobe();
        return Ok();
    }
    if (command == "status") return Status();
    if (command == "id") return Identification();
    if (command == "fault") return Fault(words);
    if (command == "faults") return Faults();
    if (command == "power-cycle") {
        m_sounder.PowerCycle();
        return Ok();
    }
    if (command == "quit") return {"ok bye", true};
    return Error("unknown command '" + command + "' (try help)");
}

ControlReply ControlChannel::Get(const std::vector<std::string>& words) {
    if (words.size() != 2) return Error("usage: get NAME");
    const auto field = FindField(words[1]);
    if (!field) return Error("no field '" + words[1] + "'");
    return Ok(std::string(InfoOf(*field).name) + " " + ValueText(m_sounder, *field));
}

// Numeric values go through ParseValue, so they cannot be negative. The ok reply re-reads the
// field, so it shows what the sounder holds after the change.
ControlReply ControlChannel::Set(const std::vector<std::string>& words) {
    if (words.size() != 3) return Error("usage: set NAME VALUE");
    const auto field = FindField(words[1]);
    if (!field) return Error("no field '" + words[1] + "'");
    const FieldInfo& info = InfoOf(*field);
    SetOutcome outcome;
    if (info.kind == FieldKind::Text) {
        outcome = m_sounder.SetParameterText(*field, words[2]);
    } else if (info.kind == FieldKind::ReportedText) {
        // ReportedText fields can be read with get but are always turned away here.
        outcome = SetOutcome::ReadOnly;
    } else {
        const auto value = ParseValue(words[2]);
        if (!value) return Error("'" + words[2] + "' is not a number");
        outcome = m_sounder.SetParameter(*field, *value);
    }
    switch (outcome) {
    case SetOutcome::Refused: return Error("the sounder refused " + words[2] + " for " + std::string(info.name));
    case SetOutcome::ReadOnly: return Error(std::string(info.name) + " cannot be set");
    // Accepted, and any outcome besides Refused and ReadOnly, falls through to the ok reply.
    default: break;
    }
    return Ok(std::string(info.name) + " " + ValueText(m_sounder, *field));
}

ControlReply ControlChannel::Key(const std::vector<std::string>& words) {
    if (words.size() != 2) return Error("usage: key KEY");
    const std::string& key = words[1];
    if (key == "event") {
        if (!m_sounder.InjectEvent(event_source::kFrontPanel)) return Error("too many event marks waiting");
        return Ok("event");
    }
    struct Toggle {
        std::string_view key;
        Field field;
    };
    constexpr Toggle kToggles[] = {{"hf", Field::HfOnFlag},      {"lf", Field::LfOnFlag},
                                   {"hf-agc", Field::HfAgc},     {"lf-agc", Field::LfAgc},
                                   {"autophase", Field::AutoPhase}, {"bar-check", Field::BarCheckFlag},
                                   {"sync", Field::SyncModeFlag}};
    struct Step {
        std::string_view key;
        Field field;
        int step;
    };
    constexpr Step kSteps[] = {{"range-up", Field::Range, 1},
                               {"range-down", Field::Range, -1},
                               {"phase-up", Field::Phase, 1},
                               {"phase-down", Field::Phase, -1}};
    std::optional<Field> field;
    std::uint32_t value = 0;
    for (const auto& t : kToggles) {
        if (key == t.key) {
            field = t.field;
            // Any nonzero current value toggles to 0, and 0 toggles to 1.
            value = m_sounder.Parameter(t.field) == 0 ? 1 : 0;
        }
    }
    for (const auto& s : kSteps) {
        if (key == s.key) {
            field = s.field;
            // The step is added in unsigned arithmetic, and whether the result is in range is left
            // to SetParameter.
            value = m_sounder.Parameter(s.field) + static_cast<std::uint32_t>(s.step);
        }
    }
    if (key == "units") {
        field = Field::Units;
        // Units cycle through 0, 1, 2 and back to 0; a stored 2 gives 0.
        value = (m_sounder.Parameter(Field::Units) + 1) % 3;
    }
    if (key == "slew-up" || key == "slew-down") {
        field = key == "slew-up" ? Field::PingerSlewUp : Field::PingerSlewDown;
        // Both slew keys always write 1; the key chooses the field.
        value = 1;
    }
    if (!field) return Error("no key '" + key + "'");
    // Any outcome but Accepted, including ReadOnly, is reported as a refusal.
    if (m_sounder.SetParameter(*field, value) != SetOutcome::Accepted) {
        return Error("the sounder refused " + key);
    }
    return Ok(std::string(InfoOf(*field).name) + " " + ValueText(m_sounder, *field));
}

ControlReply ControlChannel::Event(const std::vector<std::string>& words) {
    if (words.size() < 2 || words.size() > 3) return Error("usage: event SOURCE [\"TEXT\"]");
    const auto source = ParseValue(words[1]);
    // The source is parsed like any value, so "0x3" is source 3. Only 1 to 5 pass.
    if (!source || *source < 1 || *source > 5) return Error("event sources 1 to 5 (6 is the fix-mark command)");
    if (words.size() == 3 && !SourceCarriesText(static_cast<std::uint8_t>(*source))) {
        return Error("only sources 2 and 5 carry a text");
    }
    // Without a third word, InjectEvent gets an empty text.
    const std::string_view text = words.size() == 3 ? std::string_view(words[2]) : std::string_view();
    if (!m_sounder.InjectEvent(static_cast<std::uint8_t>(*source), text)) return Error("too many event marks waiting");
    return Ok("event " + std::to_string(*source));
}

ControlReply ControlChannel::Fault(const std::vector<std::string>& words) {
    if (words.size() != 3) return Error("usage: fault NAME VALUE");
    FaultSettings f = m_sounder.Faults();
    const std::string& name = words[1];
    if (name == "announce-delta") {
        // announce-delta is the only signed setting. It is parsed with from_chars directly, so a
        // leading minus is accepted but hex is not.
        std::int32_t delta = 0;
        const auto* end = words[2].data() + words[2].size();
        const auto [ptr, ec] = std::from_chars(words[2].data(), end, delta);
        if (ec != std::errc() || ptr != end || delta < -65535 || delta > 65535) return Error("bytes, -65535 to 65535");
        f.announceDelta = delta;
    } else {
        const auto value = ParseValue(words[2]);
        if (!value) return Error("'" + words[2] + "' is not a number");
        if (name == "id-invalid") {
            // id-invalid, carrier-fail and drop-after take any 32-bit value without a range check.
            f.idInvalidReads = *value;
        } else if (name == "overlong") {
            if (*value > 65535) return Error("bytes, 0 to 65535");
            f.overlongBytes = *value;
        } else if (name == "slow") {
            if (*value > 600000) return Error("milliseconds, at most 600000");
            f.commandDelayMs = *value;
        } else if (name == "carrier-fail") {
            f.carrierReadFailures = *value;
        } else if (name == "drop-after") {
            f.dropAfterRequests = *value;
        } else {
            return Error("no fault '" + name + "'");
        }
    }
    // The whole copy is written back, so the faults not named keep their earlier values.
    m_sounder.SetFaults(f);
    // The reply lists every fault setting as it stands after the change.
    return Faults();
}

ControlReply ControlChannel::Faults() {
    const FaultSettings f = m_sounder.Faults();
    char text[224];
    // snprintf cuts the line to the buffer, 224 bytes here, rather than writing past it.
    std::snprintf(text, sizeof text, "id-invalid %u announce-delta %d overlong %u carrier-fail %u slow %u drop-after %u",
                  f.idInvalidReads, f.announceDelta, f.overlongBytes, f.carrierReadFailures, f.commandDelayMs,
                  f.dropAfterRequests);
    return Ok(text);
}

ControlReply ControlChannel::Status() {
    const SounderCounters c = m_sounder.Counters();
    char text[320];
    // The counters are cast to unsigned long long and long long so the values match the %llu and
    // %lld conversions on every platform.
    std::snprintf(
        text, sizeof text,
        "pings %llu lost %llu read %llu record %u ready %d changedA %d changedB %d triggers %llu strobes %llu "
        "interval %.0f time %lld restored %d",
        static_cast<unsigned long long>(c.pingsMade), static_cast<unsigned long long>(c.pingsLost),
        static_cast<unsigned long long>(c.pingsRead), c.recordNumber, c.pingReady ? 1 : 0, c.blockAChanged ? 1 : 0,
        c.blockBChanged ? 1 : 0, static_cast<unsigned long long>(c.triggers),
        static_cast<unsigned long long>(c.strobes), c.pingIntervalMs, static_cast<long long>(c.timeMs),
        c.controlRestored ? 1 : 0);
    return Ok(text);
}

ControlReply ControlChannel::Identification() {
    const SounderConfig& config = m_sounder.Config();
    char text[256];
    // The capability is printed as two four-digit hex groups, the second followed by "h". Any
    // model besides HfAndLf and HfOnly prints as "lf".
    std::snprintf(text, sizeof text, "serial %s firmware %s capability %04x %04xh model %s carrier %s",
                  config.identity.serialNumber.c_str(), m_sounder.RunningVersion().c_str(),
                  config.traits.capabilityHigh, config.traits.capabilityLow,
                  config.traits.model == SounderModel::HfAndLf ? "hf-lf"
                  : config.traits.model == SounderModel::HfOnly ? "hf"
                                                                 : "lf",
                  config.identity.carrierData ? "on" : "off");
    return Ok(text);
}

}  // namespace velmora::sim
