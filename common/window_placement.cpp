/*
 * Reads the main window's saved placement from the profile. ParseRectStrict turns "Rect" into four
 * integers or nothing. ReadWindowPlacement keeps the result only when its width and height are
 * positive, then adds the Iconic and Maximized switches, which default to false.
 */
#include "common/window_placement.h"

#include <charconv>

namespace velmora {

std::optional<ScreenRect> ParseRectStrict(std::string_view text) {
    int values[4] = {};
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos == text.size()) return std::nullopt;
        const char* first = text.data() + pos;
        const char* last = text.data() + text.size();
        // from_chars accepts a leading minus but no plus sign or other prefix.
        const auto [end, ec] = std::from_chars(first, last, values[i]);
        if (ec != std::errc() || end == first) return std::nullopt;
        pos = static_cast<std::size_t>(end - text.data());
        // Each of the first three numbers must be followed by a blank; "10 20 810" fails at the
        // fourth number, and "10,20,810,620" fails after the first.
        if (i < 3 && (pos == text.size() || text[pos] != ' ')) return std::nullopt;
    }
    while (pos < text.size() && text[pos] == ' ') ++pos;
    // Trailing blanks are allowed, but anything else after the fourth number fails.
    if (pos != text.size()) return std::nullopt;
    return ScreenRect{values[0], values[1], values[2], values[3]};
}

std::optional<WindowPlacement> ReadWindowPlacement(const Profile& profile) {
    const std::optional<ScreenRect> rect = ParseRectStrict(profile.GetString(kMainWindowSection, "Rect"));
    // For example, "10 20 10 620" is dropped because its width is 0.
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return std::nullopt;
    WindowPlacement placement;
    placement.rect = *rect;
    placement.iconic = profile.GetSwitch(kMainWindowSection, "Iconic", false);
    placement.maximized = profile.GetSwitch(kMainWindowSection, "Maximized", false);
    return placement;
}

}  // namespace velmora
