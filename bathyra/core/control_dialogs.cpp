/*
 * Keeps a placement rectangle and an open flag for each control dialog. A fixed table ties each
 * dialog to its profile section, title, default rectangle, opening command and closing message.
 * DialogPlacements starts from the table's defaults and Read replaces them from the profile.
 * Opened and Closed update them while the program runs, and Write stores them back. ToReopen lists
 * the flagged dialogs in table order.
 */
#include "bathyra/core/control_dialogs.h"

#include "bathyra/core/command_ids.h"
#include "bathyra/core/view_messages.h"

namespace velmora {

namespace {

using D = ControlDialog;

// Each row must sit at the index of its enum value, because InfoOf indexes this table directly;
// the current rows follow the enum order BarCheck to DepthsDisplay.
constexpr std::array<ControlDialogInfo, kControlDialogCount> kDialogs{{
    {D::BarCheck, "BarCheck", "Bar Check", {35, 40, 210, 270}, command_id::kBarCheck, view_message::kBarCheckClosed},
    {D::Controls, "Controls", "Controls", {30, 30, 350, 360}, command_id::kControls, view_message::kControlsClosed},
    {D::Lf, "LF", "LF", {155, 20, 275, 410}, command_id::kLf, view_message::kLfClosed},
    {D::Hf, "HF", "HF", {30, 20, 150, 410}, command_id::kHf, view_message::kHfClosed},
    {D::RangeSetup, "Range", "Range Setup", {20, 265, 130, 590}, command_id::kRangeSetup,
     view_message::kRangeSetupClosed},
    {D::LfMultiplexer, "LfMux", "LF Multiplexer", {135, 60, 247, 264}, command_id::kLfMultiplexer,
     view_message::kLfMultiplexerClosed},
    {D::HfMultiplexer, "HfMux", "HF Multiplexer", {25, 60, 137, 264}, command_id::kHfMultiplexer,
     view_message::kHfMultiplexerClosed},
    {D::DepthsDisplay, "DepthsDisplay", "Depths Display", {25, 60, 265, 195}, command_id::kDepths,
     view_message::kDepthsDisplayClosed},
}};

}  // namespace

// Reads exactly four blank-separated integers, each optionally negative. Leading, trailing and
// repeated blanks are allowed; any other character rejects the whole text.
std::optional<ScreenRect> ParseDialogRect(std::string_view text) {
    std::array<int, 4> values{};
    std::size_t at = 0;
    for (int& value : values) {
        while (at < text.size() && text[at] == ' ') ++at;
        const std::size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        long long number = 0;
        // At most nine characters are taken per field, counted from the sign if there is one. This
        // keeps the number within int. For "-123456789" the loop stops after eight digits, and the
        // check below rejects the leftover '9'.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 9) {
            number = number * 10 + (text[at] - '0');
            ++at;
        }
        // An empty field or a lone minus sign is not a number.
        if (at == start || (at == start + 1 && text[start] == '-')) return std::nullopt;
        // A field must end at a blank or at the end of the text, so "12x" is rejected, as is a
        // field longer than nine characters.
        if (at < text.size() && text[at] != ' ') return std::nullopt;
        value = static_cast<int>(text[start] == '-' ? -number : number);
    }
    while (at < text.size() && text[at] == ' ') ++at;
    // Anything left after the fourth number, such as a fifth number, rejects the text.
    if (at != text.size()) return std::nullopt;
    const ScreenRect rect{values[0], values[1], values[2], values[3]};
    // A zero-width or inverted rectangle is rejected. For example, "0100 0050 0100 0200" has right
    // equal to left and gives none.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return std::nullopt;
    return rect;
}

std::span<const ControlDialogInfo, kControlDialogCount> ControlDialogTable() { return kDialogs; }

// There is no range check; the dialog must be one of the enum's values, which map one-to-one onto
// the table rows.
const ControlDialogInfo& InfoOf(ControlDialog dialog) { return kDialogs[static_cast<std::size_t>(dialog)]; }

// Linear search over the eight rows; the first row whose closing message matches wins.
std::optional<ControlDialog> ControlDialogClosedBy(int message) {
    for (const ControlDialogInfo& info : kDialogs) {
        if (info.closedMessage == message) return info.dialog;
    }
    return std::nullopt;
}

// Open flags keep their false default from Entry; only the rectangles come from the table.
DialogPlacements::DialogPlacements() {
    for (const ControlDialogInfo& info : kDialogs) m_Entries[Index(info.dialog)].rect = info.defaultRect;
}

void DialogPlacements::Read(const Profile& profile) {
    for (const ControlDialogInfo& info : kDialogs) {
        Entry& e = m_Entries[Index(info.dialog)];
        // A missing switch reads as false, so the dialog stays closed.
        e.boxActive = profile.GetSwitch(info.section, kBoxActiveKey, false);
        // A short or malformed text is ignored: the dialog takes its default placement.
        e.rect = ParseDialogRect(profile.GetString(info.section, kRectKey)).value_or(info.defaultRect);
    }
}

void DialogPlacements::Write(Profile& profile) const {
    for (const ControlDialogInfo& info : kDialogs) {
        const Entry& e = m_Entries[Index(info.dialog)];
        profile.WriteSwitch(info.section, kBoxActiveKey, e.boxActive);
        profile.WriteRect(info.section, kRectKey, e.rect);
    }
}

void DialogPlacements::Opened(ControlDialog dialog) { m_Entries[Index(dialog)].boxActive = true; }

// The rectangle is stored however the dialog closed. Only a user close clears the flag, so dialogs
// still open at shutdown stay flagged for the next start.
void DialogPlacements::Closed(ControlDialog dialog, const ScreenRect& rect, DialogClose how) {
    Entry& e = m_Entries[Index(dialog)];
    e.rect = rect;
    if (how == DialogClose::ByUser) e.boxActive = false;
}

// The result follows table order. A multiplexer dialog skipped here keeps its flag, so it reopens
// at a later start when that multiplexer is present.
std::vector<ControlDialog> DialogPlacements::ToReopen(bool hfMultiplexer, bool lfMultiplexer) const {
    std::vector<ControlDialog> dialogs;
    for (const ControlDialogInfo& info : kDialogs) {
        if (!m_Entries[Index(info.dialog)].boxActive) continue;
        if (info.dialog == D::HfMultiplexer && !hfMultiplexer) continue;
        if (info.dialog == D::LfMultiplexer && !lfMultiplexer) continue;
        dialogs.push_back(info.dialog);
    }
    return dialogs;
}

}  // namespace velmora
