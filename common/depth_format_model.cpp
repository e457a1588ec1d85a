/*
 * Holds the depth-format dialog's check states and enabling apart from any widget. The constructor
 * takes items and mode and derives the enabling, Click() applies one check box change with its
 * side rules, ClearAll() resets and re-derives, Example() renders the checked items from fixed
 * sample texts, and PreambleError() validates on OK. ItemsFromFormatWords() reads the sounder's
 * format words back through the shared item table.
 */
#include "common/depth_format_model.h"

namespace velmora {

namespace {

using D = DepthItem;

// Indexed by DepthItem value, so each row must keep the enum's order; the numbers themselves are
// not sorted (HfMux is 1145, HfDraft 1144).
constexpr std::array<int, kDepthItemCount> kControlIds = {
    1129, 1131, 1132, 1133, 1134, 1135, 1136, 1137,        // preamble ... latency
    1138, 1139, 1140, 1141, 1142, 1143, 1145, 1144, 1155,  // HF
    1147, 1148, 1149, 1150, 1151, 1152, 1154, 1153, 1146,  // LF
    1156, 1157, 1158, 1159, 1160, 1161, 1162, 1163,        // tide ... checksum
};

struct Dependant {
    DepthItem master;
    DepthItem dependant;
};
// Unchecking a master clears and disables its dependant; checking it only enables the dependant.
constexpr std::array<Dependant, 4> kDependants = {{
    {D::Heave, D::HeaveLatency},
    {D::Tide, D::TideLatency},
    {D::Position, D::PositionLatency},
    {D::Time, D::Milliseconds},
}};

// Checking one depth item of a channel unchecks the other three of that channel.
constexpr std::array<DepthItem, 4> kHfDepths = {D::HfDepth1, D::HfDepth2, D::HfDepth3, D::HfDepth4};
constexpr std::array<DepthItem, 4> kLfDepths = {D::LfDepth1, D::LfDepth2, D::LfDepth3, D::LfDepth4};
// Disabled in ASCII-file mode.
constexpr std::array<DepthItem, 6> kAsciiDisabled = {D::HfDepth1, D::HfDepth3, D::HfDepth4,
                                                     D::LfDepth1, D::LfDepth3, D::LfDepth4};

struct Sample {
    DepthItem item;
    std::string_view text;
};
// The example's sample text of each item, in the string's order (the
// preamble, the time and the checksum are built in Example()).
constexpr std::array<Sample, 29> kSamples = {{
    {D::VmrHeader, "$PVMR99,"},   {D::RecordNumber, "02589,"}, {D::FixIndicator, "F0012,"},
    {D::Date, "22071996,"},       {D::PingLatency, "00010,"},  {D::HfHeader, "HF,"},
    {D::HfDepth1, "23.65,"},      {D::HfDepth2, "24.65,"},     {D::HfDepth3, "28.65,"},
    {D::HfDepth4, "25.65,"},      {D::HfValid, "1,"},          {D::HfMux, "01,"},
    {D::HfDraft, "+01.00,"},      {D::HfEchoStrength, "-023,"}, {D::LfHeader, "LF,"},
    {D::LfDepth1, "24.40,"},      {D::LfDepth2, "25.40,"},     {D::LfDepth3, "29.40,"},
    {D::LfDepth4, "26.40,"},      {D::LfValid, "1,"},          {D::LfMux, "04,"},
    {D::LfDraft, "+01.00,"},      {D::LfEchoStrength, "-035,"}, {D::Tide, "-03.00,"},
    {D::TideLatency, "0020,"},    {D::SoundSpeed, "1463,"},    {D::Heave, "-04.00 ,"},
    {D::HeaveLatency, "0015,"},   {D::Position, "42 30.789534N,109 12.975312W,"},
}};

bool IsOneOf(DepthItem item, std::span<const DepthItem> items) {
    for (DepthItem i : items) {
        if (i == item) return true;
    }
    return false;
}

}  // namespace

// MSW items sit 16 bits up: LfHeader (MSW bit 0) reads bit 16 and Checksum bit 31; the
// echo-strength items are skipped and stay false.
DepthStringItems ItemsFromFormatWords(std::uint32_t words, std::string_view preamble) {
    DepthStringItems items;
    items.preamble = std::string(preamble);
    for (const DepthItemInfo& info : DepthItemTable()) {
        if (info.word == DepthFormatWord::None || info.bit < 0) continue;
        const int bit = info.bit + (info.word == DepthFormatWord::Msw ? 16 : 0);
        items.Set(info.item, ((words >> bit) & 1u) != 0);
    }
    return items;
}

int DepthItemControlId(DepthItem item) { return kControlIds[static_cast<std::size_t>(item)]; }

bool DepthItemHidden(DepthItem item) {
    switch (item) {
    case D::HfDepth4:
    case D::LfDepth4:
    case D::HfEchoStrength:
    case D::LfEchoStrength:
    case D::Tide:
    case D::TideLatency: return true;
    default: return false;
    }
}

DepthFormatModel::DepthFormatModel(const DepthStringItems& items, DepthFormatMode mode)
    : m_items(items), m_mode(mode) {
    ApplyOpeningEnabling();
}

// Also used by ClearAll(). Disabling in ASCII-file mode leaves the checks as they are;
// SerialSounder mode disables no depth item.
void DepthFormatModel::ApplyOpeningEnabling() {
    m_enabled.fill(true);
    for (const Dependant& d : kDependants) SetEnabled(d.dependant, m_items[d.master]);
    m_preambleEnabled = m_items[D::UserPreamble];
    if (m_mode == DepthFormatMode::AsciiFile) {
        for (DepthItem item : kAsciiDisabled) SetEnabled(item, false);
    }
}

// E.g. checking HfDepth3 unchecks HfDepth1, 2 and 4, while unchecking it touches no other item;
// unchecking Time also clears and disables Milliseconds; checking either header clears the other's
// check, and unchecking the user preamble also empties its text.
void DepthFormatModel::Click(DepthItem item, bool checked) {
    m_items.Set(item, checked);
    for (const Dependant& d : kDependants) {
        if (d.master != item) continue;
        if (!checked) m_items.Set(d.dependant, false);
        SetEnabled(d.dependant, checked);
    }
    if (checked) {
        for (const auto& channel : {std::span<const DepthItem>(kHfDepths), std::span<const DepthItem>(kLfDepths)}) {
            if (!IsOneOf(item, channel)) continue;
            for (DepthItem other : channel) {
                if (other != item) m_items.Set(other, false);
            }
        }
    }
    if (item == D::UserPreamble) {
        if (checked) {
            m_items.Set(D::VmrHeader, false);
            m_preambleEnabled = true;
        } else {
            m_items.preamble.clear();
            m_preambleEnabled = false;
        }
    }
    if (item == D::VmrHeader && checked) m_items.Set(D::UserPreamble, false);
}

// The echo-strength items keep their checks; with every master now off, the re-derived enabling
// disables all dependants and the preamble edit.
void DepthFormatModel::ClearAll() {
    m_items.preamble.clear();
    for (const DepthItemInfo& info : DepthItemTable()) {
        if (info.item == D::HfEchoStrength || info.item == D::LfEchoStrength) continue;
        m_items.Set(info.item, false);
    }
    ApplyOpeningEnabling();
}

std::string DepthFormatModel::Example() const {
    const bool serial = m_mode == DepthFormatMode::SerialSounder;
    std::string text;
    if (m_items[D::UserPreamble]) text += m_items.preamble + ",";
    // The time text goes in just before the ping latency's place whenever Time is checked, whether
    // or not PingLatency is; Milliseconds without Time adds nothing.
    for (const Sample& s : kSamples) {
        if (s.item == D::PingLatency && m_items[D::Time]) {
            text += m_items[D::Milliseconds] ? "234520.695," : "234520,";
        }
        // Only Sernak's example shows the multiplexer channels.
        const bool mux = s.item == D::HfMux || s.item == D::LfMux;
        if (m_items[s.item] && (!mux || serial)) text += s.text;
        // Position latency has no sample of its own and follows the position text.
        if (s.item == D::Position && m_items[D::PositionLatency]) text += "0100,";
    }
    // The last comma becomes '*' before the checksum, e.g. "02589," ends as "02589*5B"; with no
    // checksum the serial example turns that comma into a space.
    if (m_items[D::Checksum]) {
        if (text.empty()) {
            text = "*";
        } else {
            text.back() = '*';
        }
        text += "5B";
    } else if (serial && !text.empty()) {
        text.back() = ' ';
    }
    return text;
}

// The printable test runs first, so an over-long text with a control character reports the
// printable message; the limit counts bytes, and an empty preamble passes.
std::optional<std::string_view> DepthFormatModel::PreambleError() const {
    for (char c : m_items.preamble) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) return kPreambleNotPrintable;
    }
    if (m_items.preamble.size() > kPreambleMaxBytes) return kPreambleTooLong;
    return std::nullopt;
}

}  // namespace velmora
