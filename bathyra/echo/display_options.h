#pragma once
// Display settings given on the command line for one run: they override the
// profile's without being written back.
//
//   --display-mode N        0 to 9, or 99 (the palette test)
//   --contrast N            0 to 6
//   --scroll, --echogram, --colour, --reverse-video, --heave-overlay,
//   --corrected-overlay, --uncorrected-overlay, --grid-text   on|off

#include "bathyra/echo/display_settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct DisplayOverrides {
    std::optional<int> mode;
    std::optional<int> contrast;
    std::optional<bool> scroll;
    std::optional<bool> echogramOn;
    std::optional<bool> colour;
    std::optional<bool> reverseVideo;
    std::optional<bool> heaveOverlay;
    std::optional<bool> correctedOverlay;
    std::optional<bool> uncorrectedOverlay;
    std::optional<bool> embeddedGridText;
};

enum class DisplayOptionResult { NotDisplayOption, Applied, BadValue };

// Whether `name` (without the leading "--") is one of the options above.
bool IsDisplayOptionName(std::string_view name);
// `name` without the leading "--". On BadValue, `error` says what was wrong.
DisplayOptionResult ParseDisplayOption(std::string_view name, std::string_view value, DisplayOverrides& overrides,
                                       std::string& error);
void ApplyDisplayOverrides(const DisplayOverrides& overrides, DisplaySettings& settings);
// The lines of --help that describe the options above.
std::string DisplayOptionsUsage();

}  // namespace velmora
