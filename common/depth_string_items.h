#pragma once
// The items of the "$PVMR99" depth string: which fields the ASCII line files
// (and the sounder's own datalogger string) carry. Each item has its dialog
// label, its key in the program settings (section "Depth Format"), its bit in
// the sounder's depth-log format words and its name in `--ascii-items`.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

class Profile;

inline constexpr std::string_view kDepthFormatSection = "Depth Format";
inline constexpr std::string_view kUserPreambleStringKey = "User Preamble String";

// In the order the fields appear in the string.
enum class DepthItem : std::uint8_t {
    UserPreamble,
    VmrHeader,
    RecordNumber,
    FixIndicator,
    Date,
    Time,
    Milliseconds,
    PingLatency,
    HfHeader,
    HfDepth1,  // to the transducer
    HfDepth2,  // to the surface
    HfDepth3,  // to the surface, corrected for heave
    HfDepth4,  // to the surface, corrected for tide and heave
    HfValid,
    HfMux,
    HfDraft,
    HfEchoStrength,
    LfHeader,
    LfDepth1,
    LfDepth2,
    LfDepth3,
    LfDepth4,
    LfValid,
    LfMux,
    LfDraft,
    LfEchoStrength,
    Tide,
    TideLatency,
    SoundSpeed,
    Heave,
    HeaveLatency,
    Position,
    PositionLatency,
    Checksum,
};
inline constexpr std::size_t kDepthItemCount = static_cast<std::size_t>(DepthItem::Checksum) + 1;

enum class DepthFormatWord : std::uint8_t { Lsw, Msw, None };

struct DepthItemInfo {
    DepthItem item;
    std::string_view label;        // the dialog's text
    std::string_view settingsKey;  // empty: not kept in the settings
    DepthFormatWord word;
    int bit;                       // in its word; -1 for none
    bool defaultOn;                // when the settings hold no value
    std::string_view listName;     // in `--ascii-items`
};

std::span<const DepthItemInfo, kDepthItemCount> DepthItemTable();
const DepthItemInfo& InfoOf(DepthItem item);

struct DepthStringItems {
    std::array<bool, kDepthItemCount> on{};
    std::string preamble;  // the user preamble text

    bool operator[](DepthItem item) const { return on[static_cast<std::size_t>(item)]; }
    void Set(DepthItem item, bool value) { on[static_cast<std::size_t>(item)] = value; }
    bool operator==(const DepthStringItems&) const = default;
};

// What a first run has: only HF and LF depth to the surface and heave.
DepthStringItems DefaultDepthStringItems();

// Reads the flags (0 or 1) and the preamble of section "Depth Format"; a
// missing key takes its default. The multiplexer items are not kept: they stay off.
DepthStringItems ReadDepthFormat(const Profile& profile);
void WriteDepthFormat(Profile& profile, const DepthStringItems& items);

// The sounder's depth-log format words: DepthLogFormatLSW in the low 16 bits,
// DepthLogFormatMSW in the high 16 bits. Echo strength has no bit.
std::uint32_t DepthFormatWords(const DepthStringItems& items);

// `--ascii-items`: names separated by commas, e.g. "record,time,ms,hf-header,hf-depth2,checksum";
// "preamble=TEXT" sets the preamble item with its text (the text cannot hold a comma).
// Items not named are off. None when a name is unknown; `error` then says which.
std::optional<DepthStringItems> ParseAsciiItemList(std::string_view list, std::string* error);
// Every list name, for the usage text.
std::string AsciiItemNames();

}  // namespace velmora
