/*
 * Turns command-line display options into DisplayOverrides, then lays them over the profile's
 * DisplaySettings. ParseDisplayOption handles the two numeric options by name and the eight on/off
 * switches through a table of member pointers, setting only the field named. IsDisplayOptionName
 * checks the same names without parsing a value. ApplyDisplayOverrides copies only the fields that
 * were given, so every other setting keeps the profile's value.
 */
#include "bathyra/echo/display_options.h"

#include <array>
#include <charconv>

namespace velmora {

namespace {

// The whole text must be the number. "12x" fails because from_chars stops at "x", and an empty
// text or an out-of-range value fails on its error code. from_chars accepts a leading '-', but not
// '+' or spaces.
std::optional<int> ParseNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Only lowercase "on" and "off" are accepted, so "On" or "1" gives nullopt.
std::optional<bool> ParseSwitch(std::string_view text) {
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

// The member pointer lets one loop set whichever of the eight optional fields the name selects.
struct SwitchOption {
    std::string_view name;
    std::optional<bool> DisplayOverrides::*member;
};

constexpr std::array<SwitchOption, 8> kSwitches = {{
    {"scroll", &DisplayOverrides::scroll},
    {"echogram", &DisplayOverrides::echogramOn},
    {"colour", &DisplayOverrides::colour},
    {"reverse-video", &DisplayOverrides::reverseVideo},
    {"heave-overlay", &DisplayOverrides::heaveOverlay},
    {"corrected-overlay", &DisplayOverrides::correctedOverlay},
    {"uncorrected-overlay", &DisplayOverrides::uncorrectedOverlay},
    {"grid-text", &DisplayOverrides::embeddedGridText},
}};

}  // namespace

bool IsDisplayOptionName(std::string_view name) {
    if (name == "display-mode" || name == "contrast") return true;
    for (const SwitchOption& option : kSwitches) {
        if (name == option.name) return true;
    }
    return false;
}

DisplayOptionResult ParseDisplayOption(std::string_view name, std::string_view value, DisplayOverrides& overrides,
                                       std::string& error) {
    if (name == "display-mode") {
        const auto mode = ParseNumber(value);
        // IsKnownDisplayMode decides what is valid. Out-of-range numbers such as 10 fail here, not
        // in ParseNumber.
        if (!mode || !IsKnownDisplayMode(*mode)) {
            error = "--display-mode takes 0 to 9 or 99, not '" + std::string(value) + "'";
            return DisplayOptionResult::BadValue;
        }
        overrides.mode = *mode;
        return DisplayOptionResult::Applied;
    }
    if (name == "contrast") {
        const auto contrast = ParseNumber(value);
        // Negative numbers parse, but they are rejected here together with anything above
        // kMaxContrast.
        if (!contrast || *contrast < 0 || *contrast > kMaxContrast) {
            error = "--contrast takes 0 to 6, not '" + std::string(value) + "'";
            return DisplayOptionResult::BadValue;
        }
        overrides.contrast = *contrast;
        return DisplayOptionResult::Applied;
    }
    for (const SwitchOption& option : kSwitches) {
        if (name == option.name) {
            const auto on = ParseSwitch(value);
            if (!on) {
                error = "--" + std::string(name) + " takes on or off, not '" + std::string(value) + "'";
                return DisplayOptionResult::BadValue;
            }
            // A repeated option overwrites the earlier value, so the last one given wins.
            overrides.*option.member = *on;
            return DisplayOptionResult::Applied;
        }
    }
    // On an unknown name, neither `overrides` nor `error` is touched, so the caller can try other
    // option parsers.
    return DisplayOptionResult::NotDisplayOption;
}

void ApplyDisplayOverrides(const DisplayOverrides& o, DisplaySettings& s) {
    if (o.mode) {
        // Entering palette test saves the current mode in paletteTestMode: mode 3 with an override
        // of 99 gives paletteTestMode 3 and mode 99. If the mode is already palette test, the
        // saved mode is kept rather than overwritten with 99.
        if (*o.mode == display_mode::kPaletteTest && s.mode != display_mode::kPaletteTest) {
            s.paletteTestMode = s.mode;
        }
        s.mode = *o.mode;
    }
    if (o.contrast) s.contrast = *o.contrast;
    if (o.scroll) s.scroll = *o.scroll;
    if (o.echogramOn) s.echogramOn = *o.echogramOn;
    if (o.colour) s.colour = *o.colour;
    if (o.reverseVideo) s.reverseVideo = *o.reverseVideo;
    if (o.heaveOverlay) s.heaveOverlay = *o.heaveOverlay;
    if (o.correctedOverlay) s.correctedOverlay = *o.correctedOverlay;
    if (o.uncorrectedOverlay) s.uncorrectedOverlay = *o.uncorrectedOverlay;
    if (o.embeddedGridText) s.embeddedGridText = *o.embeddedGridText;
}

std::string DisplayOptionsUsage() {
    return "Display settings for this run (the profile keeps its own):\n"
           "      --display-mode=N      0 none, 1 HF, 2 LF, 3 overlayed, 4 stacked,\n"
           "                            5 scope HF, 6 scope LF, 7 scope dual,\n"
           "                            8 HF carrier, 9 LF carrier, 99 palette test\n"
           "      --contrast=N          0 to 6\n"
           "      --scroll=on|off       scroll the echogram instead of wrapping it\n"
           "      --echogram=on|off     draw the echo columns\n"
           "      --colour=on|off       colour palette instead of grey\n"
           "      --reverse-video=on|off\n"
           "      --heave-overlay=on|off, --corrected-overlay=on|off,\n"
           "      --uncorrected-overlay=on|off\n"
           "      --grid-text=on|off    grid labels embedded in the echogram\n";
}

}  // namespace velmora
