/*
 * Holds the constant table of every setup-file key in write order. Each entry ties an INI section
 * and key to a SounderSetup number or text field, a load default, a range kind and a group
 * condition. WriteSetupKeys and ReadSetupKeys both walk this table and skip any key whose group
 * the connected sounder fails, as Condition judges from the low flag word and the fitted channels.
 * Reading checks each number with SetupValueInRange in the working units already read, so the
 * table's order matters. Text values pass through SetupTextToLatin1, which decodes UTF-8 or treats
 * bytes as CP1252, before they are copied into fixed char arrays.
 */
#include "sernak/core/setup_file_keys.h"

#include "sernak/core/dialog_rules.h"

#include <array>
#include <climits>

namespace velmora {
namespace {

// Which part of the sounder a key belongs to.
enum Condition : std::uint8_t {
    Always,       // working units, COM1..3, depth format
    Com4,         // low flag bit 0x0001 clear
    Banners,      // bit 0x0010
    Sounding,     // bit 0x0004
    Pinger,       // 0x0004 and 0x8000
    PrinterKeys,  // 0x0004 and 0x0010
    Hf,           // 0x0004, HF fitted
    Lf,           // 0x0004, LF fitted
    HfMux,        // 0x0004, HF fitted, 0x0020
    LfMux,        // 0x0004, LF fitted, 0x0040
};

using S = SounderSetup;
// A Fixed key whose max equals kAny passes SetupValueInRange whatever its value.
constexpr std::int32_t kAny = INT_MAX;

// This is positional aggregate initialisation, so the arguments must follow SetupKey's field
// order: section, key, number, text, isUnsigned, loadDefault, textLimit, range, min, max,
// condition. A numeric key gets no text and a zero text limit.
constexpr SetupKey Num(std::string_view section, std::string_view key, std::int32_t S::* field, std::int32_t def,
                       std::int32_t min, std::int32_t max, Condition c, bool isUnsigned = false,
                       SetupRange range = SetupRange::Fixed) {
    return SetupKey{section, key, field, SetupText::None, isUnsigned, def, 0, range, min, max, c};
}
// Min and max are zero because a non-Fixed range kind takes its bounds from SetupValueInRange
// instead.
constexpr SetupKey Ranged(std::string_view section, std::string_view key, std::int32_t S::* field, std::int32_t def,
                          SetupRange range, Condition c, bool isUnsigned = false) {
    return SetupKey{section, key, field, SetupText::None, isUnsigned, def, 0, range, 0, 0, c};
}
// A null number pointer is what marks a text key, and both table walkers branch on it. The limit
// is the number of bytes SetupTextToLatin1 keeps on load.
constexpr SetupKey Text(std::string_view section, std::string_view key, SetupText text, std::size_t limit,
                        Condition c) {
    return SetupKey{section, key, nullptr, text, false, 0, limit, SetupRange::Fixed, 0, 0, c};
}

// COM1, COM2 and COM4 carry the same five keys.
#define VELMORA_COM_KEYS(SECTION, PREFIX, COND)                                                 \
    Num(SECTION, "Device Code", &S::PREFIX##Device, 0, 0, 13, COND),                            \
        Ranged(SECTION, "Baud Rate", &S::PREFIX##Baud, 19200, SetupRange::Baud, COND, true),    \
        Num(SECTION, "Parity Code", &S::PREFIX##Parity, 0, 0, 2, COND),                         \
        Num(SECTION, "Data Format Code", &S::PREFIX##DataFormat, 0, 0, 1, COND),                \
        Num(SECTION, "Loopthru Code", &S::PREFIX##Loopthru, 0, 0, 1, COND)

// The channel keys use the channel's condition, except Mux Code, which takes its own MUX condition
// that also needs the channel's mux flag bit.
#define VELMORA_CHANNEL_KEYS(SECTION, P, COND, MUX)                                              \
    Num(SECTION, "Tx On Flag", &S::P##OnFlag, 0, 0, 1, COND),                                   \
        Num(SECTION, "Tx Power", &S::P##Power, 1, 1, 8, COND),                                  \
        Num(SECTION, "Rx AGC", &S::P##Agc, 1, 0, 1, COND),                                      \
        Num(SECTION, "Rx Gain", &S::P##Gain, 128, 0, 255, COND),                                \
        Num(SECTION, "Pulse Type", &S::P##Pulse, 0, 0, 19, COND),                               \
        Ranged(SECTION, "Tx Blank", &S::P##TxBlank, 25, SetupRange::TxBlank, COND),             \
        Num(SECTION, "Sensitivity", &S::P##Sensitivity, 1, 1, 100, COND),                       \
        Num(SECTION, "Processing Gain", &S::P##ProcessingGain, 0, 0, 8, COND, true),            \
        Num(SECTION, "Mux Code", &S::P##MuxCode, 0, 0, 255, MUX, true)

// The write order is also the read order. Working Units comes first so that, on load, the Tx
// Blank, draft and sound speed ranges are checked in the file's units. The COM4 keys are written
// only while low flag bit 0x0001 is clear.
constexpr std::array kKeys{
    Num("Miscellaneous", "Working Units", &S::Units, 0, 0, 2, Always),
    VELMORA_COM_KEYS("740 Com1", Com1, Always),
    VELMORA_COM_KEYS("740 Com2", Com2, Always),
    Ranged("740 Com3", "Baud Rate", &S::Com3Baud, 19200, SetupRange::Baud, Always, true),
    Num("740 Com3", "Parity Code", &S::Com3Parity, 0, 0, 2, Always),
    Num("740 Com3", "Data Format Code", &S::Com3DataFormat, 0, 0, 1, Always),
    Num("Depth Format", "Format Flag", &S::DepthLogFlag, 1, 0, 13, Always),
    Num("Depth Format", "Format Code LSW", &S::DepthLogFormatLSW, 1024, 0, 65535, Always, true),
    Num("Depth Format", "Format Code MSW", &S::DepthLogFormatMSW, 1024, 0, 65535, Always, true),
    Text("Depth Format", "User Preamble String", SetupText::Preamble, 16, Always),
    Num("Depth Format", "Log Rate", &S::LogRate, 0, 0, 7, Always),
    VELMORA_COM_KEYS("740 Com4", Com4, Com4),
    Text("Printer", "Vanity Banner", SetupText::VanityBanner, 32, Banners),
    Text("Printer", "Upper Banner 1", SetupText::UpperBanner1, 79, Banners),
    Text("Printer", "Upper Banner 2", SetupText::UpperBanner2, 79, Banners),
    Num("Main Settings", "Range Code", &S::Range, 0, 0, 8, Sounding),
    Num("Main Settings", "Phase Mode", &S::AutoPhase, 1, 0, 1, Sounding),
    Ranged("Main Settings", "Phase Code", &S::Phase, 1, SetupRange::Phase, Sounding),
    Num("Main Settings", "Min. Depth", &S::MinDepth, 0, 0, 12000, Sounding),
    Num("Main Settings", "Max. Depth", &S::MaxDepth, 12000, 20, 12000, Sounding),
    Num("Main Settings", "Gate Width", &S::GateWidth, 10, 2, 200, Sounding),
    Ranged("BarCheck", "HF Draft", &S::HfDraft, 0, SetupRange::Draft, Sounding),
    Ranged("BarCheck", "LF Draft", &S::LfDraft, 0, SetupRange::Draft, Sounding),
    Ranged("BarCheck", "Sound Speed", &S::SoundSpeed, 1500, SetupRange::SoundSpeed, Sounding),
    Num("Alarm", "Trigger", &S::AlarmTrigger, 0, 0, 1, Sounding),
    Num("Alarm", "Depth", &S::AlarmDepth, 0, 0, 100, Sounding),
    Num("Alarm", "Sound", &S::AlarmSound, 0, 0, 3, Sounding),
    // The reply columns of sentence 34 hold 5 and 4 digits.
    Num("Event Marks", "Initial Number", &S::EventNumber, 1, 0, 99999, Sounding, true),
    Num("Event Marks", "Auto Event Flag", &S::TimedEventMarks, 0, 0, 1, Sounding),
    Num("Event Marks", "Auto Event Interval", &S::EventMarkInterval, 10, 0, 9999, Sounding),
    Num("Event Marks", "Fix Format", &S::FixFormat, 1, 0, 1, Sounding),
    Num("Miscellaneous", "Sync Mode", &S::SyncModeFlag, 0, 0, 1, Sounding),
    Num("Miscellaneous", "TVG Mode", &S::TVG, 0, 0, 3, Sounding),
    Num("Miscellaneous", "Primary Channel", &S::PrimaryChannel, 0, 0, 1, Sounding),
    Num("Miscellaneous", "Pinger Mode", &S::PingerModeFlag, 0, 0, 1, Pinger),
    Num("Printer", "Paper on", &S::PrintingOn, 1, 0, 1, PrinterKeys),
    Num("Printer", "Paper Speed", &S::PaperSpeed, 1, 1, 7, PrinterKeys),
    Num("Printer", "Contrast Mode", &S::ContrastMode, 0, 0, 3, PrinterKeys),
    Num("Printer", "Manual Contrast", &S::ManualContrast, 8, 1, 16, PrinterKeys),
    Num("Printer", "Font Size", &S::FontSize, 0, 0, 1, PrinterKeys),
    Num("Printer", "Grid Format", &S::GridFormat, 2, 0, 2, PrinterKeys),
    Num("Printer", "Graph Format", &S::GraphFormat, 0, 0, 1, PrinterKeys),
    Num("Printer", "Gate Overlay", &S::GateOverlay, 0, 0, 1, PrinterKeys),
    Num("Printer", "Heave Overlay", &S::HeaveOverlay, 0, 0, 1, PrinterKeys),
    Num("Printer", "Corrected Overlay", &S::CorrectedOverlay, 0, 0, 1, PrinterKeys),
    // Sentence 24's reply column for the offset holds 6 characters, sign included.
    Num("Printer", "Corrected Offset", &S::CorrectedOffset, 0, -99999, 999999, PrinterKeys),
    Num("Printer", "TxBlank Overlay", &S::TxBlankOverlay, 0, 0, 1, PrinterKeys),
    Num("Printer", "Tx Blanking", &S::TxBlanking, 0, 0, 1, PrinterKeys),
    VELMORA_CHANNEL_KEYS("Hf Controls", Hf, Hf, HfMux),
    VELMORA_CHANNEL_KEYS("Lf Controls", Lf, Lf, LfMux),
};

#undef VELMORA_COM_KEYS
#undef VELMORA_CHANNEL_KEYS

// The text field of a record (const or not) and its size.
template <class Setup>
auto* TextField(Setup& s, SetupText text, std::size_t& size) {
    // The pointer has the same type as the record's data(): char* for a mutable record, const
    // char* for a const one.
    decltype(s.PreambleString.data()) field = nullptr;
    switch (text) {
    case SetupText::Preamble: field = s.PreambleString.data(), size = s.PreambleString.size(); break;
    case SetupText::VanityBanner: field = s.VanityBanner.data(), size = s.VanityBanner.size(); break;
    case SetupText::UpperBanner1: field = s.UpperBanner1.data(), size = s.UpperBanner1.size(); break;
    case SetupText::UpperBanner2: field = s.UpperBanner2.data(), size = s.UpperBanner2.size(); break;
    // SetupText::None yields a null pointer and size 0, which TextOf turns into an empty string.
    case SetupText::None: size = 0; break;
    }
    return field;
}

// Copying stops at the first NUL or at the array's end, so an array filled with no terminator
// gives all of its bytes.
std::string TextOf(const SounderSetup& s, SetupText text) {
    std::size_t size = 0;
    const char* p = TextField(s, text, size);
    std::string out;
    for (std::size_t i = 0; p && i < size && p[i] != '\0'; ++i) out += p[i];
    return out;
}

// Decodes one UTF-8 sequence at `i`; false when it is not well formed.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& c) {
    // On failure i is left unchanged. Example: bytes C3 A9 take the two-byte branch with c = 0x03,
    // then (0x03 << 6) | 0x29 = 0xE9, and i moves on by 2.
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    if (b < 0x80) { c = b; ++i; return true; }
    // Lead bytes 0x80..0xC1 are rejected: 0x80..0xBF are continuation bytes, and 0xC0 or 0xC1
    // could only start an overlong two-byte form.
    if (b >= 0xC2 && b <= 0xDF) { extra = 1; c = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { extra = 2; c = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07; }
    else return false;
    // Fails when the last continuation byte, at i + extra, would lie past the end of the text.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) return false;
        c = (c << 6) | (n & 0x3F);
    }
    // Rejects overlong three- and four-byte forms, values above 0x10FFFF and surrogate halves. For
    // example, E0 80 80 decodes to 0, which is below 0x800, so it fails.
    if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
        return false;
    }
    i += extra + 1;
    return true;
}

// Returns true only when every sequence decodes and at least one is above 0x7F. Pure ASCII gives
// false and takes the byte path, which leaves it unchanged.
bool IsMultiByteUtf8(std::string_view s) {
    bool multi = false;
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        if (!DecodeUtf8(s, i, c)) return false;
        multi = multi || c >= 0x80;
    }
    return multi;
}

// Every group except Always, Com4 and Banners also needs low flag bit 0x0004.
bool Condition(const SetupKey& key, const SetupFileSounder& s) {
    const auto bit = [&](std::int32_t mask) { return (s.flagsLow & mask) != 0; };
    switch (key.condition) {
    case Always: return true;
    case Com4: return !bit(0x0001);
    case Banners: return bit(0x0010);
    case Sounding: return bit(0x0004);
    case Pinger: return bit(0x0004) && bit(0x8000);
    case PrinterKeys: return bit(0x0004) && bit(0x0010);
    case Hf: return bit(0x0004) && s.hfFitted;
    case Lf: return bit(0x0004) && s.lfFitted;
    case HfMux: return bit(0x0004) && s.hfFitted && bit(0x0020);
    case LfMux: return bit(0x0004) && s.lfFitted && bit(0x0040);
    // A condition byte outside the enum excludes the key.
    default: return false;
    }
}

// These are the section names LooksLikeSetupFile accepts, compared case-insensitively, as a sign
// of a setup file.
constexpr std::string_view kSections[] = {"Miscellaneous", "740 Com1", "740 Com2", "740 Com3", "Depth Format",
                                          "740 Com4", "Printer", "Main Settings", "BarCheck", "Alarm",
                                          "Event Marks", "Hf Controls", "Lf Controls"};

}  // namespace

std::span<const SetupKey> SetupFileKeys() { return kKeys; }

bool SetupKeyAllowed(const SetupKey& key, const SetupFileSounder& sounder) { return Condition(key, sounder); }

// flagsLow matters only for Phase, and units only for TxBlank, Draft and SoundSpeed.
bool SetupValueInRange(const SetupKey& key, std::int64_t value, int units, std::int32_t flagsLow) {
    const auto within = [&](std::int64_t lo, std::int64_t hi) { return value >= lo && value <= hi; };
    const auto inRange = [&](ValueRange r) { return within(r.min, r.max); };
    switch (key.range) {
    case SetupRange::Fixed: return key.max == kAny || within(key.min, key.max);
    case SetupRange::Baud:
        // Accepts exactly 300, 600, 1200, 2400, 4800, 9600, 19200 and 38400. The loop ends when
        // doubling 38400 gives 76800.
        for (std::int64_t rate = 300; rate <= 38400; rate *= 2) {
            if (value == rate) return true;
        }
        return false;
    // For example, Phase 100 passes with flag bit 0x2000 set but fails without it, where the limit
    // is 7.
    case SetupRange::Phase: return within(1, (flagsLow & 0x2000) ? 254 : 7);
    case SetupRange::TxBlank: return inRange(TxBlankRange(units));
    case SetupRange::Draft: return inRange(DraftRange(units));
    case SetupRange::SoundSpeed: return inRange(SoundSpeedRange(units));
    }
    // Reached only for a range byte outside the enum.
    return false;
}

void WriteSetupKeys(const SounderSetup& current, const SetupFileSounder& sounder, IniFile& ini) {
    for (const SetupKey& key : kKeys) {
        if (!Condition(key, sounder)) continue;
        if (key.number == nullptr) {
            ini.WriteString(key.section, key.key, TextOf(current, key.text));
        } else if (key.isUnsigned) {
            // The field is written as unsigned, so a stored -1 comes out as 4294967295 with a
            // 32-bit unsigned.
            ini.WriteUnsigned(key.section, key.key, static_cast<unsigned>(current.*key.number));
        } else {
            ini.WriteInt(key.section, key.key, current.*key.number);
        }
    }
}

void ReadSetupKeys(const IniFile& ini, const SetupFileSounder& sounder, SounderSetup& desired) {
    // Unit-dependent ranges are those of the units the file sends first.
    int units = desired.Units;
    // Each allowed key overwrites its field. A text key missing from the file clears its text and
    // a missing number takes loadDefault. Only a malformed or out-of-range number keeps what
    // desired already held.
    for (const SetupKey& key : kKeys) {
        if (!Condition(key, sounder)) continue;
        if (key.number == nullptr) {
            std::size_t size = 0;
            char* field = TextField(desired, key.text, size);
            const auto raw = ini.Find(key.section, key.key);
            const std::string text = raw ? SetupTextToLatin1(*raw, key.textLimit) : std::string();
            std::size_t i = 0;
            // Copies at most size - 1 bytes and zero-fills the rest, so every text array keeps at
            // least one NUL. With size 0 nothing is written.
            for (; i < text.size() && i + 1 < size; ++i) field[i] = text[i];
            for (; i < size; ++i) field[i] = '\0';
            continue;
        }
        const auto raw = ini.Find(key.section, key.key);
        if (!raw) {
            desired.*key.number = key.loadDefault;
        } else {
            // Wide enough for an unsigned 32-bit value written with %u.
            std::int64_t value = 0;
            // Accepts an optional sign followed by leading digits only. For example, "-12x" gives
            // -12, while "abc" or an empty value has no digits and leaves the field unchanged.
            std::string_view t = *raw;
            bool negative = false;
            if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
                negative = t.front() == '-';
                t.remove_prefix(1);
            }
            bool digits = false;
            for (char c : t) {
                if (c < '0' || c > '9') break;
                digits = true;
                value = value * 10 + (c - '0');
                // Parsing stops once the value exceeds 0xFFFFFFFF, so the int64 accumulator cannot
                // overflow even on a long run of digits.
                if (value > 0xFFFFFFFFLL) break;
            }
            if (negative) value = -value;
            // An out-of-range value is dropped with no message, and the field keeps its earlier
            // value.
            if (digits && SetupValueInRange(key, value, units, sounder.flagsLow)) {
                desired.*key.number = static_cast<std::int32_t>(value);
            }
        }
        // Once Working Units is read, later unit-dependent ranges use it. With desired in metres
        // and a file saying 1 (feet), the file's HF Draft is checked against DraftRange(1). A
        // rejected units value leaves both desired.Units and units as before.
        if (key.number == &SounderSetup::Units) units = desired.Units;
    }
}

// One known section name, in any case, is enough; the keys inside are not checked.
bool LooksLikeSetupFile(const IniFile& ini) {
    for (const std::string& name : ini.SectionNames()) {
        for (std::string_view known : kSections) {
            if (EqualsNoCase(name, known)) return true;
        }
    }
    return false;
}

// The limit counts output bytes, and dropped characters do not use any of it.
std::string SetupTextToLatin1(std::string_view raw, std::size_t limit) {
    std::string out;
    const auto put = [&](char32_t c) {
        if (out.size() >= limit) return;
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return;  // control characters never reach a sentence
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    };
    // For example, "é" saved as UTF-8 (C3 A9) and as the single CP1252 byte E9 both give the byte
    // 0xE9. A lone E9 fails as UTF-8 because it needs two continuation bytes. "€" as UTF-8 (E2 82
    // AC) is U+20AC, above 0xFF, so it becomes '?'.
    if (IsMultiByteUtf8(raw)) {
        for (std::size_t i = 0; i < raw.size();) {
            char32_t c = 0;
            // The result is not checked here because IsMultiByteUtf8 has already decoded every
            // sequence of the same text.
            DecodeUtf8(raw, i, c);
            put(c);
        }
    } else {
        // Latin-1 or CP1252 bytes: CP1252's 0x80..0x9F are printable marks Latin-1 lacks.
        for (char ch : raw) {
            const auto b = static_cast<unsigned char>(ch);
            // Bytes 0x80..0x9F become '?', which put keeps. Bytes below 0x20 and 0x7F are dropped,
            // and 0xA0..0xFF pass through as Latin-1.
            put(b >= 0x80 && b < 0xA0 ? U'?' : char32_t(b));
        }
    }
    return out;
}

}  // namespace velmora
