#pragma once
// "Depth Log String Formatting" without widgets: the check boxes of the depth
// string's items, the preamble text, which controls are enabled, the rules a
// click applies (dependent latencies, the four depth items of a channel, the
// two headers), "Clear All" and the example string. Sounder mode edits the
// sounder's user-configurable depth-log string; ASCII-file mode the items of
// the ASCII line files, where the depth items other than "To Surface" are
// disabled (their state is kept and passed back).

#include "common/depth_string_items.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

enum class DepthFormatMode { Sounder, AsciiFile, SerialSounder };

// Resource identifier of an item's check box.
int DepthItemControlId(DepthItem item);
// Items shown hidden: they keep and pass on their values.
bool DepthItemHidden(DepthItem item);
inline constexpr int kPreambleEditId = 1130;
inline constexpr int kExampleId = 1164;
inline constexpr int kClearAllId = 1165;
inline constexpr std::size_t kPreambleMaxBytes = 16;
inline constexpr std::string_view kPreambleTooLong = "Please enter no more than 16 characters.";
inline constexpr std::string_view kPreambleNotPrintable =
    "The preamble may hold printable ASCII characters only (no accents, no control characters).";

// The items the sounder's format words select (DepthLogFormatLSW in the low
// 16 bits); the echo-strength items, which have no bit, are cleared.
DepthStringItems ItemsFromFormatWords(std::uint32_t words, std::string_view preamble);

class DepthFormatModel {
public:
    DepthFormatModel(const DepthStringItems& items, DepthFormatMode mode);

    DepthFormatMode Mode() const { return m_mode; }
    const DepthStringItems& Items() const { return m_items; }
    bool Checked(DepthItem item) const { return m_items[item]; }
    bool Enabled(DepthItem item) const { return m_enabled[static_cast<std::size_t>(item)]; }
    const std::string& Preamble() const { return m_items.preamble; }
    bool PreambleEnabled() const { return m_preambleEnabled; }

    // A click on an item's check box, which now shows `checked`.
    void Click(DepthItem item, bool checked);
    void SetPreamble(std::string_view text) { m_items.preamble = std::string(text); }
    void ClearAll();
    std::string Example() const;

    // OK: none when the preamble is acceptable, else the message to show (the dialog stays open).
    std::optional<std::string_view> PreambleError() const;

private:
    void SetEnabled(DepthItem item, bool on) { m_enabled[static_cast<std::size_t>(item)] = on; }
    void ApplyOpeningEnabling();

    DepthStringItems m_items;
    DepthFormatMode m_mode;
    std::array<bool, kDepthItemCount> m_enabled{};
    bool m_preambleEnabled = false;
};

}  // namespace velmora
