/*
 * Builds the sounder's $PVMR setup sentences and takes them in, by sentence number. Exists decides
 * from the sounder's traits which numbers are offered. Reply peeks parameter blocks A and B from
 * the sounder on each call and formats their fields, or the settings held only here in m_extra,
 * into a reply line. Apply checks incoming text and either stores it in m_extra or builds a change
 * block pre-filled with 0xFF, puts only the parsed fields, and passes it to ApplyLocalBlock. It
 * succeeds only when no field is refused. Sentences listed in kBlockSentences share that path
 * through ApplyBlockFields.
 */
#include "simulator/serial_sentences.h"

#include "simulator/parameter_blocks.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace velmora::sim {

namespace {

using F = Field;

// Block fields carried by a sentence, in the order the sentence sends them.
struct BlockSentence {
    int number;
    // The order gives each value's position in the sentence, and the count is the exact number of
    // fields Apply requires.
    std::initializer_list<Field> fields;
    // Set only for sentence 32, whose multiplexer codes are read as hexadecimal to match the %02X
    // of its reply.
    bool hex = false;
};

// ApplyBlockFields uses the block of an entry's first field for all of its fields, so each entry
// must keep its fields in one block. Reply also indexes five fields from the entries for 17, 18
// and 20.
const BlockSentence kBlockSentences[] = {
    {1, {F::Units}},
    {4, {F::Range}},
    {5, {F::AutoPhase, F::Phase}},
    {6, {F::HfOnFlag, F::HfPower}},
    {7, {F::HfAgc, F::HfGain}},
    {8, {F::HfPulse}},
    {9, {F::LfOnFlag, F::LfPower}},
    {10, {F::LfAgc, F::LfGain}},
    {11, {F::LfPulse}},
    {12, {F::HfDraft, F::LfDraft}},
    {13, {F::SoundSpeed}},
    {14, {F::GateWidth}},
    {15, {F::HfTxBlank, F::LfTxBlank}},
    {17, {F::Com1Device, F::Com1Baud, F::Com1Parity, F::Com1DataFormat, F::Com1Loopthru}},
    {18, {F::Com2Device, F::Com2Baud, F::Com2Parity, F::Com2DataFormat, F::Com2Loopthru}},
    {19, {F::Com3Baud, F::Com3Parity, F::Com3DataFormat}},
    {20, {F::Com4Device, F::Com4Baud, F::Com4Parity, F::Com4DataFormat, F::Com4Loopthru}},
    {29, {F::JulianDate, F::Year, F::Month, F::Day}},
    {32, {F::HfMuxCode, F::LfMuxCode}, true},
    {33, {F::TVG}},
    {35, {F::SyncModeFlag}},
    {36, {F::PrimaryChannel}},
    {37, {F::PingerModeFlag}},
    {38, {F::TimeOfDay}},
    {40, {F::MinDepth, F::MaxDepth}},
    {41, {F::HfSensitivity, F::LfSensitivity}},
    {42, {F::HfProcessingGain, F::LfProcessingGain}},
};

// Linear search that returns null for numbers the table lacks, such as 16 or 21.
const BlockSentence* FindBlockSentence(int number) {
    for (const auto& s : kBlockSentences) {
        if (s.number == number) return &s;
    }
    return nullptr;
}

// Splits at commas into at most maxFields pieces, with the last piece keeping any commas left
// over: "1,2,3,4" with 3 gives "1", "2" and "3,4". Text without commas, even empty text, gives one
// piece, and a trailing comma gives a final empty piece.
std::vector<std::string_view> SplitFields(std::string_view text, std::size_t maxFields) {
    std::vector<std::string_view> out;
    while (out.size() + 1 < maxFields) {
        const auto comma = text.find(',');
        if (comma == std::string_view::npos) break;
        out.push_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    out.push_back(text);
    return out;
}

// A whole number of at most 10 digits, decimal or hexadecimal; a sign only
// where allowed.
std::optional<std::int64_t> ParseNumber(std::string_view text, bool hex, bool signedValue = false) {
    bool negative = false;
    if (signedValue && !text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The sign is removed first, so "-99999" counts as five digits. A limit of ten digits keeps v
    // inside int64 even in hexadecimal, whose largest value here is 0xFFFFFFFFFF.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t v = 0;
    for (const char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        // Spaces, decimal points, and a sign where none is allowed all fail the parse.
        if (d < 0) return std::nullopt;
        v = v * (hex ? 16 : 10) + d;
    }
    return negative ? -v : v;
}

// False for a failed parse as well as for a value outside lo..hi, both ends included.
bool InRange(const std::optional<std::int64_t>& v, std::int64_t lo, std::int64_t hi) {
    return v && *v >= lo && *v <= hi;
}

// Accepts printable ASCII only, 0x20 through 0x7E; empty text passes.
bool PrintableText(std::string_view text, std::size_t limit) {
    if (text.size() > limit) return false;
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// snprintf cuts any output longer than 159 characters to fit the buffer.
std::string Format(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// "Q71-12345-01" gives "12345"; any other text gives its first five characters, or all of it when
// shorter.
std::string PartDigits(std::string_view part) {
    if (part.size() >= 9 && part.substr(0, 4) == "Q71-") return std::string(part.substr(4, 5));
    return std::string(part.substr(0, 5));
}

// A frequency in `width` columns: one decimal where it fits, 0.0 for a
// channel that is not fitted.
std::string FrequencyColumns(bool fitted, double kHz, int width) {
    // With width 4 and 200 kHz, "%4.1f" makes "200.0", which is five characters, so the
    // whole-number form "200" is used instead.
    const double v = fitted ? kHz : 0.0;
    std::string text = Format("%*.1f", width, v);
    if (static_cast<int>(text.size()) > width) text = Format("%*.0f", width, v);
    return text;
}

}  // namespace

bool SerialSentences::Exists(int number) const {
    const SounderTraits& t = m_sounder.Traits();
    // Sounding sentences need the sounding-setup capability. The channel sentences 6 to 8 and 98
    // also need HfFitted, and 9 to 11 and 97 need LfFitted.
    const bool sounding = t.Has(capability::kSoundingSetup);
    switch (number) {
    case 0: case 1: case 17: case 18: case 19: case 28: case 29: case 30: case 31: case 38: case 39:
        return true;
    case 4: case 5: case 12: case 13: case 14: case 15: case 16: case 33: case 34: case 35: case 36:
    case 40: case 41: case 42:
        return sounding;
    case 6: case 7: case 8: case 98:
        return sounding && t.HfFitted();
    case 9: case 10: case 11: case 97:
        return sounding && t.LfFitted();
    case 20: return !t.Has(capability::kNoCom4);
    case 21: case 22: case 23: case 24: case 25: case 26: case 27:
        return t.Has(capability::kPrinter);
    case 32: return t.Has(capability::kHfMultiplexer) || t.Has(capability::kLfMultiplexer);
    case 37: return t.Has(capability::kPingerMode);
    default: return false;
    }
}

std::vector<std::string> SerialSentences::PulseNames(bool lf) const {
    // Names set by SetPulseNames take precedence over the defaults from the pulse type tables;
    // slot 1 holds the lf names and slot 0 the others.
    if (m_pulseNames[lf ? 1 : 0]) return *m_pulseNames[lf ? 1 : 0];
    std::vector<std::string> names;
    if (lf) {
        for (const auto& p : kLfPulseTypes) names.emplace_back(p.name);
    } else {
        for (const auto& p : kHfPulseTypes) names.emplace_back(p.name);
    }
    return names;
}

void SerialSentences::SetPulseNames(bool lf, std::vector<std::string> names) {
    m_pulseNames[lf ? 1 : 0] = std::move(names);
}

std::optional<std::string> SerialSentences::Reply(int number) {
    // Sentence 39 exists but has no reply; Apply accepts it only with an empty body.
    if (!Exists(number) || number == 39) return std::nullopt;
    // A fresh snapshot is taken on each call, so a reply shows the sounder's current values,
    // including changes Apply just made.
    ParameterBlocks b;
    m_sounder.PeekParameters(Block::A, b.Bytes(Block::A));
    m_sounder.PeekParameters(Block::B, b.Bytes(Block::B));
    auto g = [&](Field f) { return static_cast<int>(b.Get(f)); };
    const SerialOnlySettings& x = m_extra;
    std::string head = Format("$PVMR%02d,", number);
    switch (number) {
    case 0: {
        const std::string version = m_sounder.RunningVersion();
        // strtod reads the leading number: "1.95" gives 4-column frequencies and "2.10" gives 5. A
        // version that does not start with a number reads as 0 and counts as old.
        const bool old = std::strtod(version.c_str(), nullptr) < 2.0;
        const SounderTraits& t = m_sounder.Traits();
        const auto& id = m_sounder.Config().identity;
        const int width = old ? 4 : 5;
        // %-4.4s pads or cuts each version to four characters. The last field is the high
        // capability word followed by the low one, four hex digits each, so 0x12 and 0xA0 give
        // "001200A0".
        return head + Format("%s,%-4.4s,%s,%-4.4s,", PartDigits(m_sounder.RunningPartNumber()).c_str(),
                             version.c_str(), PartDigits(id.printerPartNumber).c_str(), id.printerVersion.c_str()) +
               FrequencyColumns(t.LfFitted(), kLfFrequencyKHz, width) + "," +
               FrequencyColumns(t.HfFitted(), kHfFrequencyKHz, width) + "," +
               Format("%04X%04X", t.capabilityHigh, t.capabilityLow);
    }
    case 1: return head + Format("%d", g(F::Units));
    case 4: return head + Format("%d", g(F::Range));
    case 5: return head + Format("%d,%03d", g(F::AutoPhase), g(F::Phase));
    case 6: return head + Format("%d,%d", g(F::HfOnFlag), g(F::HfPower));
    case 7: return head + Format("%d,%03d", g(F::HfAgc), g(F::HfGain));
    case 8: return head + Format("%d", g(F::HfPulse));
    case 9: return head + Format("%d,%d", g(F::LfOnFlag), g(F::LfPower));
    case 10: return head + Format("%d,%03d", g(F::LfAgc), g(F::LfGain));
    case 11: return head + Format("%d", g(F::LfPulse));
    case 12: return head + Format("%05d,%05d", g(F::HfDraft), g(F::LfDraft));
    case 13: return head + Format("%04d", g(F::SoundSpeed));
    case 14: return head + Format("%03d", g(F::GateWidth));
    case 15: return head + Format("%04d,%04d", g(F::HfTxBlank), g(F::LfTxBlank));
    case 16: return head + Format("%d,%03d,%d", x.alarmTrigger, x.alarmDepth, x.alarmSound);
    case 17: case 18: case 20: {
        // Never null here, because all three numbers are in the table with five fields each.
        const BlockSentence* s = FindBlockSentence(number);
        const Field* f = s->fields.begin();
        return head + Format("%02d,%05d,%d,%d,%d", g(f[0]), g(f[1]), g(f[2]), g(f[3]), g(f[4]));
    }
    case 19: return head + Format("%05d,%d,%d", g(F::Com3Baud), g(F::Com3Parity), g(F::Com3DataFormat));
    case 21: return head + x.vanityBanner;
    case 22: return head + Format("%d,%d", x.printingOn, x.paperSpeed);
    case 23: return head + Format("%d,%02d", x.contrastMode, x.manualContrast);
    case 24:
        return head + Format("%d,%d,%d,%06d,%d,%d", x.overlays[0], x.overlays[1], x.overlays[2], x.correctedOffset,
                             x.blankOverlays[0], x.blankOverlays[1]);
    case 25: return head + Format("%d,%d,%d", x.graphFormat, x.gridFormat, x.fontSize);
    case 26: return head + x.upperBanner1;
    case 27: return head + x.upperBanner2;
    case 28: return head + Format("%02d%02d%02d", x.values28[0], x.values28[1], x.values28[2]);
    case 29: return head + Format("%d,%04d,%02d,%02d", g(F::JulianDate), g(F::Year), g(F::Month), g(F::Day));
    case 30:
        return head + Format("%02d,%04X,%04X,", g(F::DepthLogFlag), g(F::DepthLogFormatLSW), g(F::DepthLogFormatMSW)) +
               std::string(b.Text(F::PreambleString));
    case 31: return head + Format("%d", x.logRate);
    case 32: return head + Format("%02X,%02X", g(F::HfMuxCode), g(F::LfMuxCode));
    case 33: return head + Format("%d", g(F::TVG));
    case 34:
        return head + Format("%05d,%d,%04d,%d", g(F::EventNumber), g(F::TimedEventMarks), g(F::EventMarkInterval),
                             x.fixFormat);
    case 35: return head + Format("%d", g(F::SyncModeFlag));
    case 36: return head + Format("%d", g(F::PrimaryChannel));
    case 37: return head + Format("%d", g(F::PingerModeFlag));
    // The time of day is sent unsigned, zero-padded to eight digits.
    case 38: return head + Format("%08u", static_cast<unsigned>(b.Get(F::TimeOfDay)));
    case 40: return head + Format("%05d,%05d", g(F::MinDepth), g(F::MaxDepth));
    case 41: return head + Format("%03d,%03d", g(F::HfSensitivity), g(F::LfSensitivity));
    case 42: return head + Format("%d,%d", g(F::HfProcessingGain), g(F::LfProcessingGain));
    case 97: case 98: {
        // Sentence 97 asks for the lf names and 98 for the others, matching the channel each one
        // needs in Exists.
        const std::vector<std::string> names = PulseNames(number == 97);
        // The count sent is one less than the number of names, so three names give "02"; each name
        // then follows, cut or padded to ten columns.
        std::string line = head + Format("%02d", static_cast<int>(names.size()) - 1);
        for (const auto& n : names) line += Format(",%-10.10s", n.c_str());
        return line;
    }
    default: return std::nullopt;
    }
}

bool SerialSentences::ApplyBlockFields(int number, const std::vector<std::string_view>& fields) {
    const BlockSentence* s = FindBlockSentence(number);
    // The count must match exactly; extra commas stay in the last piece from SplitFields and then
    // fail ParseNumber.
    if (!s || fields.size() != s->fields.size()) return false;
    const Block block = InfoOf(*s->fields.begin()).block;
    ParameterBlocks change;
    auto bytes = change.Bytes(block);
    // Bytes that Put does not overwrite keep 0xFF, so fields that are left out or sent empty are
    // not changed.
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xFF});
    std::size_t i = 0;
    bool any = false;
    for (const Field f : s->fields) {
        const FieldInfo& info = InfoOf(f);
        const std::string_view text = fields[i++];
        if (text.empty()) continue;  // an empty field leaves its setting alone ("$pvmr06,0,")
        any = true;
        const auto v = ParseNumber(text, s->hex);
        // The no-change value cannot be a setting; flags are 0 or 1 on this link.
        if (!v || *v < 0 || *v >= NoChangeValue(info.width)) return false;
        if (info.kind == FieldKind::Flag && *v > 1) return false;
        change.Put(f, static_cast<std::uint32_t>(*v));
    }
    // A sentence whose fields are all empty would change nothing, so it is refused.
    if (!any) return false;
    const BlockUpdate update = m_sounder.ApplyLocalBlock(block, bytes);
    // True only when the sounder refused none of the fields it was sent.
    return update.refused.none();
}

bool SerialSentences::Apply(int number, std::string_view text) {
    // Sentence 0 and numbers from 97 up are reply-only; numbers that do not exist are refused
    // before any parsing.
    if (!Exists(number) || number == 0 || number >= 97) return false;
    SerialOnlySettings& x = m_extra;
    switch (number) {
    case 16: {
        const auto f = SplitFields(text, 3);
        // SplitFields never returns more than three pieces here, so this check catches sentences
        // with too few commas.
        if (f.size() != 3) return false;
        const auto t = ParseNumber(f[0], false), d = ParseNumber(f[1], false), s = ParseNumber(f[2], false);
        if (!InRange(t, 0, 1) || !InRange(d, 0, 100) || !InRange(s, 0, 3)) return false;
        // All three values are checked before any is stored, so a bad sentence leaves the alarm
        // settings unchanged.
        x.alarmTrigger = static_cast<int>(*t), x.alarmDepth = static_cast<int>(*d), x.alarmSound = static_cast<int>(*s);
        return true;
    }
    case 21: case 26: case 27: {
        // The vanity banner takes up to 32 characters and the upper banners up to 72; empty text
        // passes and clears the banner.
        const std::size_t limit = number == 21 ? 32 : 72;
        if (!PrintableText(text, limit)) return false;
        (number == 21 ? x.vanityBanner : number == 26 ? x.upperBanner1 : x.upperBanner2) = std::string(text);
        return true;
    }
    case 22: case 23: case 25: {
        const auto f = SplitFields(text, 3);
        std::optional<std::int64_t> v[3];
        // f has at most three pieces, so v is never indexed past its end; a short sentence leaves
        // later slots empty, and they fail InRange.
        for (std::size_t i = 0; i < f.size(); ++i) v[i] = ParseNumber(f[i], false);
        if (number == 22) {
            if (f.size() != 2 || !InRange(v[0], 0, 1) || !InRange(v[1], 1, 7)) return false;
            x.printingOn = static_cast<int>(*v[0]), x.paperSpeed = static_cast<int>(*v[1]);
        } else if (number == 23) {
            if (f.size() != 2 || !InRange(v[0], 0, 3) || !InRange(v[1], 1, 16)) return false;
            x.contrastMode = static_cast<int>(*v[0]), x.manualContrast = static_cast<int>(*v[1]);
        } else {
            if (f.size() != 3 || !InRange(v[0], 0, 1) || !InRange(v[1], 0, 2) || !InRange(v[2], 0, 1)) return false;
            x.graphFormat = static_cast<int>(*v[0]), x.gridFormat = static_cast<int>(*v[1]);
            x.fontSize = static_cast<int>(*v[2]);
        }
        return true;
    }
    case 24: {
        const auto f = SplitFields(text, 6);
        if (f.size() != 6) return false;
        std::optional<std::int64_t> v[6];
        // Only the fourth field, the corrected offset, may carry a sign.
        for (std::size_t i = 0; i < 6; ++i) v[i] = ParseNumber(f[i], false, i == 3);
        for (const std::size_t i : {0u, 1u, 2u, 4u, 5u}) {
            if (!InRange(v[i], 0, 1)) return false;
        }
        // The offset fills six columns of the reply, sign included.
        if (!InRange(v[3], -99999, 999999)) return false;
        x.overlays = {static_cast<int>(*v[0]), static_cast<int>(*v[1]), static_cast<int>(*v[2])};
        x.correctedOffset = static_cast<int>(*v[3]);
        x.blankOverlays = {static_cast<int>(*v[4]), static_cast<int>(*v[5])};
        return true;
    }
    case 28: {
        // This sentence has no commas: six digits, two per value, so "071299" gives 7, 12 and 99.
        // Each pair can only be 00 to 99.
        if (text.size() != 6) return false;
        std::array<std::int32_t, 3> v{};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto n = ParseNumber(text.substr(2 * i, 2), false);
            if (!n) return false;
            v[i] = static_cast<int>(*n);
        }
        x.values28 = v;
        return true;
    }
    case 30: {
        const auto f = SplitFields(text, 4);
        if (f.size() != 4) return false;
        const auto format = ParseNumber(f[0], false);
        // The format must be below 0xFF and goes into DepthLogFlag; the other fields of block B
        // keep their 0xFF filler.
        if (!format || *format < 0 || *format >= 0xFF) return false;
        ParameterBlocks change;
        auto bytes = change.Bytes(Block::B);
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xFF});
        change.Put(F::DepthLogFlag, static_cast<std::uint32_t>(*format));
        // Only format 1 carries the two format words, each at most 0xFFFE, and a printable
        // preamble of up to 16 characters. Any other format must send those three fields empty.
        if (*format == 1) {
            const auto lsw = ParseNumber(f[1], true), msw = ParseNumber(f[2], true);
            if (!InRange(lsw, 0, 0xFFFE) || !InRange(msw, 0, 0xFFFE) || !PrintableText(f[3], 16)) return false;
            change.Put(F::DepthLogFormatLSW, static_cast<std::uint32_t>(*lsw));
            change.Put(F::DepthLogFormatMSW, static_cast<std::uint32_t>(*msw));
            change.Put(F::FormatWordsFlag, 0);
            change.PutText(F::PreambleString, f[3]);
        } else if (!f[1].empty() || !f[2].empty() || !f[3].empty()) {
            return false;  // only the configurable format carries words and a preamble
        }
        // Succeeds only when the sounder refuses none of the fields.
        return m_sounder.ApplyLocalBlock(Block::B, bytes).refused.none();
    }
    case 31: {
        const auto v = ParseNumber(text, false);
        if (!InRange(v, 0, 7)) return false;
        x.logRate = static_cast<int>(*v);
        return true;
    }
    case 34: {
        const auto f = SplitFields(text, 4);
        if (f.size() != 4) return false;
        // The fix format is checked before any block field is built and stored only after the
        // sounder accepts the block, so a failed sentence changes nothing.
        const auto fix = ParseNumber(f[3], false);
        if (!InRange(fix, 0, 1)) return false;
        ParameterBlocks change;
        auto bytes = change.Bytes(Block::A);
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xFF});
        const auto number34 = ParseNumber(f[0], false), timed = ParseNumber(f[1], false),
                   interval = ParseNumber(f[2], false);
        if (!InRange(number34, 0, 0xFFFE) || !InRange(timed, 0, 1) || !InRange(interval, 0, 0xFFFE)) return false;
        change.Put(F::EventNumber, static_cast<std::uint32_t>(*number34));
        change.Put(F::TimedEventMarks, static_cast<std::uint32_t>(*timed));
        change.Put(F::EventMarkInterval, static_cast<std::uint32_t>(*interval));
        if (!m_sounder.ApplyLocalBlock(Block::A, bytes).refused.none()) return false;
        x.fixFormat = static_cast<int>(*fix);
        return true;
    }
    case 39:
        // Sentence 39 takes no fields and changes nothing; any body is refused.
        return text.empty();
    default:
        break;
    }
    // Every remaining number that exists is in the table, and splitting is capped at that entry's
    // field count.
    const BlockSentence* s = FindBlockSentence(number);
    if (!s) return false;
    return ApplyBlockFields(number, SplitFields(text, s->fields.size()));
}

}  // namespace velmora::sim
