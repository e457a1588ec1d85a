#pragma once
// Where the sounder control dialogs were and which were open: one section of
// the profile per dialog, with "Box Active" (open when the program last
// closed) and "Rect" ("%04d %04d %04d %04d": left, top, right, bottom in
// screen pixels; missing or empty gives the dialog's default placement).
//
// The one mechanism every control dialog uses: opening places the dialog at
// Rect() and marks it open; closing stores its rectangle back and, when the
// user closed it, clears the open flag (at shutdown the flags of open dialogs
// stay set, so they reopen at the next start).

#include "common/profile.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

enum class ControlDialog { BarCheck, Controls, Lf, Hf, RangeSetup, LfMultiplexer, HfMultiplexer, DepthsDisplay };
inline constexpr std::size_t kControlDialogCount = 8;

struct ControlDialogInfo {
    ControlDialog dialog;
    std::string_view section;  // of the profile
    std::string_view title;
    ScreenRect defaultRect;
    int commandId;      // the menu command that opens it
    int closedMessage;  // the message it posts when its own OK closes it
};

std::span<const ControlDialogInfo, kControlDialogCount> ControlDialogTable();
const ControlDialogInfo& InfoOf(ControlDialog dialog);
// The dialog that posts this closing message; none for other messages.
std::optional<ControlDialog> ControlDialogClosedBy(int message);

// A "Rect" text: four whole numbers separated by blanks, right above left and
// bottom above top; none for anything else (a short or malformed text).
std::optional<ScreenRect> ParseDialogRect(std::string_view text);

inline constexpr std::string_view kBoxActiveKey = "Box Active";
inline constexpr std::string_view kRectKey = "Rect";

enum class DialogClose { ByUser, AtShutdown };

class DialogPlacements {
public:
    // Every dialog closed, at its default placement.
    DialogPlacements();

    void Read(const Profile& profile);
    void Write(Profile& profile) const;

    ScreenRect Rect(ControlDialog dialog) const { return m_Entries[Index(dialog)].rect; }
    bool BoxActive(ControlDialog dialog) const { return m_Entries[Index(dialog)].boxActive; }
    // The dialog was opened (by its command or at start-up).
    void Opened(ControlDialog dialog);
    void Closed(ControlDialog dialog, const ScreenRect& rect, DialogClose how);

    // The dialogs to reopen once the sounder is found: those open at the last
    // exit; the multiplexer dialogs only when the sounder has that multiplexer.
    std::vector<ControlDialog> ToReopen(bool hfMultiplexer, bool lfMultiplexer) const;

private:
    struct Entry {
        ScreenRect rect;
        bool boxActive = false;
    };
    static std::size_t Index(ControlDialog dialog) { return static_cast<std::size_t>(dialog); }
    std::array<Entry, kControlDialogCount> m_Entries;
};

}  // namespace velmora
