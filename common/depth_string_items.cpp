/*
 * Holds one constant table of the 34 depth items in DepthItem order and translates a
 * DepthStringItems set to and from each outer form: the profile section, the sounder's 32-bit
 * format words and the --ascii-items list. A compile-time check keeps each row's position equal to
 * its item's enum value, which InfoOf() and every indexing by item rely on.
 */
#include "common/depth_string_items.h"

#include "common/profile.h"

namespace velmora {

namespace {

using enum DepthItem;
using W = DepthFormatWord;

// The multiplexer items have empty settings keys and so are never read or written; the
// echo-strength items have no word and bit -1; only HfDepth2, LfDepth2 and Heave default on.
constexpr std::array<DepthItemInfo, kDepthItemCount> kItems = {{
    {UserPreamble, "User Defined Preamble String", "User Preamble Flag", W::Lsw, 0, false, "preamble"},
    {VmrHeader, "VMR Proprietary Header String", "VMR Header Flag", W::Lsw, 1, false, "header"},
    {RecordNumber, "Record Number", "Record Number Flag", W::Lsw, 2, false, "record"},
    {FixIndicator, "Fix Indicator", "Fix Indicator Flag", W::Lsw, 3, false, "fix"},
    {Date, "Date", "Date Flag", W::Lsw, 4, false, "date"},
    {Time, "Time: hhmmss", "Time Flag", W::Lsw, 5, false, "time"},
    {Milliseconds, "Time: milliseconds", "Milliseconds Flag", W::Lsw, 6, false, "ms"},
    {PingLatency, "Ping Start to Output Latency", "Ping Latency Flag", W::Lsw, 7, false, "ping-latency"},
    {HfHeader, "HF Header", "HF Header Flag", W::Lsw, 8, false, "hf-header"},
    {HfDepth1, "HF Depth To Transducer", "HF Depth1 Flag", W::Lsw, 9, false, "hf-depth1"},
    {HfDepth2, "HF Depth To Surface", "HF Depth2 Flag", W::Lsw, 10, true, "hf-depth2"},
    {HfDepth3, "HF Depth To Surface, Corrected for Heave", "HF Depth3 Flag", W::Lsw, 11, false, "hf-depth3"},
    {HfDepth4, "HF Depth To Surface, Corrected for Tide, Heave", "HF Depth4 Flag", W::Lsw, 12, false, "hf-depth4"},
    {HfValid, "HF Depth Valid Flag", "HF Valid Flag", W::Lsw, 13, false, "hf-valid"},
    {HfMux, "HF Mux Channel", "", W::Lsw, 14, false, "hf-mux"},
    {HfDraft, "HF Draft", "HF Draft Flag", W::Lsw, 15, false, "hf-draft"},
    {HfEchoStrength, "HF Echo Strength", "HF EchoStrength Flag", W::None, -1, false, "hf-echo"},
    {LfHeader, "LF Header", "LF Header Flag", W::Msw, 0, false, "lf-header"},
    {LfDepth1, "LF Depth To Transducer", "LF Depth1 Flag", W::Msw, 1, false, "lf-depth1"},
    {LfDepth2, "LF Depth To Surface", "LF Depth2 Flag", W::Msw, 2, true, "lf-depth2"},
    {LfDepth3, "LF Depth To Surface, Corrected for Heave", "LF Depth3 Flag", W::Msw, 3, false, "lf-depth3"},
    {LfDepth4, "LF Depth To Surface, Corrected for Tide, Heave", "LF Depth4 Flag", W::Msw, 4, false, "lf-depth4"},
    {LfValid, "LF Depth Valid Flag", "LF Valid Flag", W::Msw, 5, false, "lf-valid"},
    {LfMux, "LF Mux Channel", "", W::Msw, 6, false, "lf-mux"},
    {LfDraft, "LF Draft", "LF Draft Flag", W::Msw, 7, false, "lf-draft"},
    {LfEchoStrength, "LF Echo Strength", "LF EchoStrength Flag", W::None, -1, false, "lf-echo"},
    {Tide, "Tide", "Tide Flag", W::Msw, 8, false, "tide"},
    {TideLatency, "Tide Latency", "Tide Latency Flag", W::Msw, 9, false, "tide-latency"},
    {SoundSpeed, "Sound Speed", "Sound Speed Flag", W::Msw, 10, false, "sound-speed"},
    {Heave, "Heave", "Heave Flag", W::Msw, 11, true, "heave"},
    {HeaveLatency, "Heave Latency", "Heave Latency Flag", W::Msw, 12, false, "heave-latency"},
    {Position, "Position [Latitude, Longitude]", "Position Flag", W::Msw, 13, false, "position"},
    {PositionLatency, "Position Latency", "Position Latency Flag", W::Msw, 14, false, "position-latency"},
    {Checksum, "CheckSum", "Checksum Flag", W::Msw, 15, false, "checksum"},
}};

// Runs at compile time, so a row moved out of place stops the build rather than mapping one item's
// info to another.
constexpr bool TableInItemOrder() {
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        if (static_cast<std::size_t>(kItems[i].item) != i) return false;
    }
    return true;
}
static_assert(TableInItemOrder(), "the item table must follow the item order");

}  // namespace

std::span<const DepthItemInfo, kDepthItemCount> DepthItemTable() { return kItems; }

const DepthItemInfo& InfoOf(DepthItem item) { return kItems[static_cast<std::size_t>(item)]; }

// Every other item, the preamble flag included, starts off, with an empty preamble text.
DepthStringItems DefaultDepthStringItems() {
    DepthStringItems items;
    for (const auto& info : kItems) items.Set(info.item, info.defaultOn);
    return items;
}

DepthStringItems ReadDepthFormat(const Profile& profile) {
    DepthStringItems items;
    for (const auto& info : kItems) {
        if (info.settingsKey.empty()) continue;
        items.Set(info.item, profile.GetSwitch(kDepthFormatSection, info.settingsKey, info.defaultOn));
    }
    // Read whatever the UserPreamble flag holds, so a text may be kept while the flag is off.
    items.preamble = profile.GetString(kDepthFormatSection, kUserPreambleStringKey);
    return items;
}

// Walks the table, so the keys are written in the string's field order; items without a key (the
// multiplexers) are left out.
void WriteDepthFormat(Profile& profile, const DepthStringItems& items) {
    for (const auto& info : kItems) {
        if (info.settingsKey.empty()) continue;
        profile.WriteSwitch(kDepthFormatSection, info.settingsKey, items[info.item]);
        // The preamble text is kept right after its flag.
        if (info.item == UserPreamble) profile.WriteString(kDepthFormatSection, kUserPreambleStringKey, items.preamble);
    }
}

// E.g. the defaults set HfDepth2 (LSW bit 10) = 0x400, LfDepth2 (MSW bit 2, so bit 18) = 0x40000
// and Heave (MSW bit 11, so bit 27), giving 0x08040400.
std::uint32_t DepthFormatWords(const DepthStringItems& items) {
    std::uint32_t words = 0;
    for (const auto& info : kItems) {
        if (info.word == W::None || !items[info.item]) continue;
        const int shift = info.bit + (info.word == W::Msw ? 16 : 0);
        words |= std::uint32_t{1} << shift;
    }
    return words;
}

std::optional<DepthStringItems> ParseAsciiItemList(std::string_view list, std::string* error) {
    DepthStringItems items;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        // Without another comma the rest is taken and the loop ends; an empty name from ",," or a
        // trailing comma is skipped.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty()) continue;
        std::string_view text;
        const std::size_t equals = name.find('=');
        // Only "preamble=TEXT" may carry a text, which runs to the next comma; the preamble flag
        // is then set by the name lookup below, and a repeated preamble keeps its last text.
        if (equals != std::string_view::npos) {
            text = name.substr(equals + 1);
            name = name.substr(0, equals);
            if (name != InfoOf(UserPreamble).listName) {
                if (error) *error = "only the preamble item takes a text: '" + std::string(name) + "'";
                return std::nullopt;
            }
            items.preamble = std::string(text);
        }
        bool found = false;
        for (const auto& info : kItems) {
            if (info.listName == name) {
                items.Set(info.item, true);
                found = true;
                break;
            }
        }
        // Names match exactly, case included, and a repeated name is harmless; e.g.
        // "preamble=ABC,hf-depth2" turns on UserPreamble and HfDepth2 with text ABC.
        if (!found) {
            if (error) *error = "unknown ASCII item '" + std::string(name) + "'";
            return std::nullopt;
        }
    }
    return items;
}

// All 34 names, space-separated in table order, including items never kept in the settings.
std::string AsciiItemNames() {
    std::string names;
    for (const auto& info : kItems) {
        if (!names.empty()) names += ' ';
        names += info.listName;
    }
    return names;
}

}  // namespace velmora
