#pragma once
// A main window's placement as the profile remembers it (section "Main
// Window": "Rect", "Iconic", "Maximized"). "Rect" must be exactly four numbers
// (left, top, right, bottom) with a positive width and height; a short or
// malformed text is ignored rather than read at fixed positions past its end.

#include "common/profile.h"

#include <optional>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kMainWindowSection = "Main Window";

// Four decimal numbers separated by blanks and nothing else; none otherwise.
std::optional<ScreenRect> ParseRectStrict(std::string_view text);

struct WindowPlacement {
    ScreenRect rect;
    bool iconic = false;
    bool maximized = false;
};

// None when "Rect" is missing, malformed or empty in either direction.
std::optional<WindowPlacement> ReadWindowPlacement(const Profile& profile);

}  // namespace velmora
