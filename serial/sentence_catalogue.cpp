/*
 * Holds a constant table for each setup sentence: reply columns and widths, kinds, and pointers
 * into SounderSetup. Two operations run off that table: StoreReplyFields copies a reply line's
 * fields into a setup, and FormatSetSentence writes a setup back out as a set sentence in one of
 * three forms. FindSentence and SetupSentences give access to the table. QuerySentence and
 * ReplyTag build the request text and the tag a reply must carry.
 */
#include "serial/sentence_catalogue.h"

#include "serial/reply_fields.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <type_traits>
#include <utility>

namespace velmora {

namespace {

using S = SounderSetup;

// Numeric fields store a pointer to an int32 member, so one loop can read or write any field
// through setup.*f.number.
constexpr ReplyField Dec(std::string_view name, std::uint8_t column, std::uint8_t width, std::int32_t S::* member) {
    return {name, column, width, ReplyKind::Decimal, member};
}

constexpr ReplyField Hex(std::string_view name, std::uint8_t column, std::uint8_t width, std::int32_t S::* member) {
    return {name, column, width, ReplyKind::Hex, member};
}

// Each text member gets its own instantiation, so ReplyField can reach a std::array member through
// a plain function pointer.
template <auto Member>
char* TextOf(S& s) {
    return (s.*Member).data();
}

template <auto Member>
const char* ConstTextOf(const S& s) {
    return (s.*Member).data();
}

// textSize comes from the array type through tuple_size, and width 0 marks a text running to the
// line end; sendLimit may be smaller than the array.
template <auto Member>
constexpr ReplyField Txt(std::string_view name, std::uint8_t column, std::size_t sendLimit) {
    using Array = std::remove_cvref_t<decltype(std::declval<S&>().*Member)>;
    return {name,           column, 0, ReplyKind::Text, nullptr, &TextOf<Member>, &ConstTextOf<Member>,
            std::tuple_size_v<Array>, sendLimit};
}

// Columns count from '$', and "$PVMR01," is 8 characters, so every sentence's first field starts
// at column 8.
constexpr ReplyField k01[] = {Dec("Units", 8, 1, &S::Units)};
constexpr ReplyField k04[] = {Dec("Range", 8, 1, &S::Range)};
// Fields are separated by one comma: AutoPhase at 8, a comma at 9, and the 3-wide Phase at 10..12.
constexpr ReplyField k05[] = {Dec("AutoPhase", 8, 1, &S::AutoPhase), Dec("Phase", 10, 3, &S::Phase)};
constexpr ReplyField k06[] = {Dec("HfOnFlag", 8, 1, &S::HfOnFlag), Dec("HfPower", 10, 1, &S::HfPower)};
constexpr ReplyField k07[] = {Dec("HfAgc", 8, 1, &S::HfAgc), Dec("HfGain", 10, 3, &S::HfGain)};
// Pulse types are read up to two digits: a one-digit field would read the
// types 10..19 as 1.
constexpr ReplyField k08[] = {Dec("HfPulse", 8, 2, &S::HfPulse)};
constexpr ReplyField k09[] = {Dec("LfOnFlag", 8, 1, &S::LfOnFlag), Dec("LfPower", 10, 1, &S::LfPower)};
constexpr ReplyField k10[] = {Dec("LfAgc", 8, 1, &S::LfAgc), Dec("LfGain", 10, 3, &S::LfGain)};
constexpr ReplyField k11[] = {Dec("LfPulse", 8, 2, &S::LfPulse)};
// HfDraft fills 8..12 and its comma sits at 13, so LfDraft starts at 14.
constexpr ReplyField k12[] = {Dec("HfDraft", 8, 5, &S::HfDraft), Dec("LfDraft", 14, 5, &S::LfDraft)};
constexpr ReplyField k13[] = {Dec("SoundSpeed", 8, 4, &S::SoundSpeed)};
constexpr ReplyField k14[] = {Dec("GateWidth", 8, 3, &S::GateWidth)};
constexpr ReplyField k15[] = {Dec("HfTxBlank", 8, 4, &S::HfTxBlank), Dec("LfTxBlank", 13, 4, &S::LfTxBlank)};
constexpr ReplyField k16[] = {Dec("AlarmTrigger", 8, 1, &S::AlarmTrigger), Dec("AlarmDepth", 10, 3, &S::AlarmDepth),
                              Dec("AlarmSound", 14, 1, &S::AlarmSound)};
// Com1Device fills 8..9 and the 5-wide baud 11..15; each later field follows one comma past the
// previous one.
constexpr ReplyField k17[] = {Dec("Com1Device", 8, 2, &S::Com1Device), Dec("Com1Baud", 11, 5, &S::Com1Baud),
                              Dec("Com1Parity", 17, 1, &S::Com1Parity),
                              Dec("Com1DataFormat", 19, 1, &S::Com1DataFormat),
                              Dec("Com1Loopthru", 21, 1, &S::Com1Loopthru)};
constexpr ReplyField k18[] = {Dec("Com2Device", 8, 2, &S::Com2Device), Dec("Com2Baud", 11, 5, &S::Com2Baud),
                              Dec("Com2Parity", 17, 1, &S::Com2Parity),
                              Dec("Com2DataFormat", 19, 1, &S::Com2DataFormat),
                              Dec("Com2Loopthru", 21, 1, &S::Com2Loopthru)};
constexpr ReplyField k19[] = {Dec("Com3Baud", 8, 5, &S::Com3Baud), Dec("Com3Parity", 14, 1, &S::Com3Parity),
                              Dec("Com3DataFormat", 16, 1, &S::Com3DataFormat)};
constexpr ReplyField k20[] = {Dec("Com4Device", 8, 2, &S::Com4Device), Dec("Com4Baud", 11, 5, &S::Com4Baud),
                              Dec("Com4Parity", 17, 1, &S::Com4Parity),
                              Dec("Com4DataFormat", 19, 1, &S::Com4DataFormat),
                              Dec("Com4Loopthru", 21, 1, &S::Com4Loopthru)};
// The banner is read from column 8 to the line end, but a set sentence carries at most 32 of its
// characters.
constexpr ReplyField k21[] = {Txt<&S::VanityBanner>("VanityBanner", 8, 32)};
constexpr ReplyField k22[] = {Dec("PrintingOn", 8, 1, &S::PrintingOn), Dec("PaperSpeed", 10, 1, &S::PaperSpeed)};
constexpr ReplyField k23[] = {Dec("ContrastMode", 8, 1, &S::ContrastMode),
                              Dec("ManualContrast", 10, 2, &S::ManualContrast)};
constexpr ReplyField k24[] = {Dec("GateOverlay", 8, 1, &S::GateOverlay),
                              Dec("HeaveOverlay", 10, 1, &S::HeaveOverlay),
                              Dec("CorrectedOverlay", 12, 1, &S::CorrectedOverlay),
                              Dec("CorrectedOffset", 14, 6, &S::CorrectedOffset),
                              Dec("TxBlankOverlay", 21, 1, &S::TxBlankOverlay),
                              Dec("TxBlanking", 23, 1, &S::TxBlanking)};
constexpr ReplyField k25[] = {Dec("GraphFormat", 8, 1, &S::GraphFormat), Dec("GridFormat", 10, 1, &S::GridFormat),
                              Dec("FontSize", 12, 1, &S::FontSize)};
constexpr ReplyField k26[] = {Txt<&S::UpperBanner1>("UpperBanner1", 8, 72)};
constexpr ReplyField k27[] = {Txt<&S::UpperBanner2>("UpperBanner2", 8, 72)};
// These three 2-digit fields sit back to back at 8, 10 and 12 with no commas, matching the Joined
// set form.
constexpr ReplyField k28[] = {Dec("Value28a", 8, 2, &S::Value28a), Dec("Value28b", 10, 2, &S::Value28b),
                              Dec("Value28c", 12, 2, &S::Value28c)};
// Year fills 10..13, so Month starts at 15 and Day at 18, each after a comma.
constexpr ReplyField k29[] = {Dec("JulianDate", 8, 1, &S::JulianDate), Dec("Year", 10, 4, &S::Year),
                              Dec("Month", 15, 2, &S::Month), Dec("Day", 18, 2, &S::Day)};
// The preamble must stay the fourth entry, because the DepthLog set form reads it as fields[3].
constexpr ReplyField k30[] = {Dec("DepthLogFlag", 8, 2, &S::DepthLogFlag),
                              Hex("DepthLogFormatLSW", 11, 4, &S::DepthLogFormatLSW),
                              Hex("DepthLogFormatMSW", 16, 4, &S::DepthLogFormatMSW),
                              Txt<&S::PreambleString>("PreambleString", 21, 16)};
constexpr ReplyField k31[] = {Dec("LogRate", 8, 1, &S::LogRate)};
// The mux codes are hex in the reply and are written back with at least two hex digits.
constexpr ReplyField k32[] = {Hex("HfMuxCode", 8, 2, &S::HfMuxCode), Hex("LfMuxCode", 11, 2, &S::LfMuxCode)};
constexpr ReplyField k33[] = {Dec("TVG", 8, 1, &S::TVG)};
constexpr ReplyField k34[] = {Dec("EventNumber", 8, 5, &S::EventNumber),
                              Dec("TimedEventMarks", 14, 1, &S::TimedEventMarks),
                              Dec("EventMarkInterval", 16, 4, &S::EventMarkInterval),
                              Dec("FixFormat", 21, 1, &S::FixFormat)};
constexpr ReplyField k35[] = {Dec("SyncModeFlag", 8, 1, &S::SyncModeFlag)};
constexpr ReplyField k36[] = {Dec("PrimaryChannel", 8, 1, &S::PrimaryChannel)};
constexpr ReplyField k37[] = {Dec("PingerModeFlag", 8, 1, &S::PingerModeFlag)};
constexpr ReplyField k40[] = {Dec("MinDepth", 8, 5, &S::MinDepth), Dec("MaxDepth", 14, 5, &S::MaxDepth)};
constexpr ReplyField k41[] = {Dec("HfSensitivity", 8, 3, &S::HfSensitivity),
                              Dec("LfSensitivity", 12, 3, &S::LfSensitivity)};
constexpr ReplyField k42[] = {Dec("HfProcessingGain", 8, 1, &S::HfProcessingGain),
                              Dec("LfProcessingGain", 10, 1, &S::LfProcessingGain)};

// Listed in ascending number order; FindSentence returns nullptr for numbers without an entry,
// such as 2, 3, 38 and 39. Only 28 and 30 use a form other than Fields.
const SentenceSpec kSentences[] = {
    {1, k01},  {4, k04},  {5, k05},  {6, k06},  {7, k07},  {8, k08},  {9, k09},  {10, k10},
    {11, k11}, {12, k12}, {13, k13}, {14, k14}, {15, k15}, {16, k16}, {17, k17}, {18, k18},
    {19, k19}, {20, k20}, {21, k21}, {22, k22}, {23, k23}, {24, k24}, {25, k25}, {26, k26},
    {27, k27}, {28, k28, SetForm::Joined}, {29, k29}, {30, k30, SetForm::DepthLog}, {31, k31},
    {32, k32}, {33, k33}, {34, k34}, {35, k35}, {36, k36}, {37, k37}, {40, k40}, {41, k41}, {42, k42},
};

// %02d pads the number, so Header(5, true) gives "$PVMR05,".
std::string Header(int number, bool upper) {
    char text[16];
    std::snprintf(text, sizeof text, "$%s%02d,", upper ? "PVMR" : "pvmr", number);
    return text;
}

// A text field as sent: up to its first 0 and its sendable length, without
// control characters (a CR LF inside a banner would start another sentence).
std::string SendableText(const ReplyField& f, const SounderSetup& setup) {
    // The loop stops at the first NUL, at the end of the array less its terminator, or once limit
    // characters have been kept. Dropped characters do not count toward the limit: with a limit of
    // 32, "AB\r\nCD" is sent as "ABCD".
    const char* text = f.textOf(setup);
    const std::size_t limit = std::min(f.sendLimit, f.textSize - 1);
    std::string out;
    for (std::size_t i = 0; i < f.textSize - 1 && text[i] != '\0' && out.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace

// A linear search over the small table; the first entry with a matching number wins.
const SentenceSpec* FindSentence(int number) {
    for (const auto& s : kSentences) {
        if (s.number == number) return &s;
    }
    return nullptr;
}

// Returns a view of the whole static table, which lives for the program's run.
std::span<const SentenceSpec> SetupSentences() { return kSentences; }

// Builds "$PVMRNN," followed by the fields in the spec's form and ends with CR LF.
std::string FormatSetSentence(const SentenceSpec& spec, const SounderSetup& setup) {
    std::string out = Header(spec.number, true);
    char number[32];
    switch (spec.form) {
    // Each value is zero-padded to two digits with no separator: 5, 12 and 3 give
    // "$PVMR28,051203\r\n". A value above 99 prints more digits.
    case SetForm::Joined:
        for (const auto& f : spec.fields) {
            std::snprintf(number, sizeof number, "%02d", setup.*f.number);
            out += number;
        }
        break;
    case SetForm::DepthLog:
        // Only the configurable format (1) carries its words and preamble.
        if (setup.DepthLogFlag == 1) {
            std::snprintf(number, sizeof number, "%d,%x,%x,", setup.DepthLogFlag,
                          static_cast<unsigned>(setup.DepthLogFormatLSW), static_cast<unsigned>(setup.DepthLogFormatMSW));
            out += number;
            out += SendableText(spec.fields[3], setup);
        } else {
            std::snprintf(number, sizeof number, "%d,,,", setup.DepthLogFlag);
            out += number;
        }
        break;
    // Fields are joined with commas; a hex value prints with at least two digits (0x5 gives "05",
    // 0x1ab gives "1ab"), and a text is cut by SendableText.
    case SetForm::Fields:
        for (std::size_t i = 0; i < spec.fields.size(); ++i) {
            const ReplyField& f = spec.fields[i];
            if (i > 0) out += ',';
            if (f.kind == ReplyKind::Text) {
                out += SendableText(f, setup);
                continue;
            }
            if (f.kind == ReplyKind::Hex) {
                std::snprintf(number, sizeof number, "%.2x", static_cast<unsigned>(setup.*f.number));
            } else {
                std::snprintf(number, sizeof number, "%d", setup.*f.number);
            }
            out += number;
        }
        break;
    }
    out += "\r\n";
    return out;
}

// Numbers are parsed from their column and width, so a column the line does not reach stores 0.
// Texts take everything from their column to the line end.
void StoreReplyFields(const SentenceSpec& spec, std::string_view line, SounderSetup& setup) {
    for (const auto& f : spec.fields) {
        switch (f.kind) {
        case ReplyKind::Decimal:
            setup.*f.number = ParseDecimalField(FieldText(line, f.column, f.width));
            break;
        case ReplyKind::Hex:
            setup.*f.number = ParseHexField(FieldText(line, f.column, f.width));
            break;
        case ReplyKind::Text: {
            const std::string_view text = TextFrom(line, f.column);
            char* field = f.text(setup);
            // The copy is cut to the array's capacity less one, and the rest is zero-filled. The
            // text therefore always ends in 0, and a shorter reply clears the old contents.
            const std::size_t n = std::min(text.size(), f.textSize - 1);
            std::copy_n(text.data(), n, field);
            std::fill(field + n, field + f.textSize, '\0');
            break;
        }
        }
    }
}

// Lower-case query for one sentence: QuerySentence(5) gives "$pvmr00,05\r\n".
std::string QuerySentence(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "$pvmr00,%02d\r\n", number);
    return text;
}

// ReplyTag(5) gives "PVMR05"; the 8-byte buffer holds a two-digit number and its terminator.
std::string ReplyTag(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "PVMR%02d", number);
    return text;
}

}  // namespace velmora
