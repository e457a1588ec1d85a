/*
 * Loads and stores the print options in the hardcopy section of a profile, one key per option;
 * reading clamps the contrast and the display mode, while writing stores the values as given.
 */
#include "replotra/core/hardcopy_settings.h"

#include "common/display_modes.h"
#include "replotra/core/replay_settings.h"

namespace velmora {

namespace {

constexpr std::string_view kContrast = "Contrast";
constexpr std::string_view kColourMode = "Colour Mode";
constexpr std::string_view kDisplayMode = "Display Mode";
constexpr std::string_view kGridText = "Grid Text";

}  // namespace

// Only the four stored members of o change; with an empty profile they become contrast 0,
// monochrome, Overlayed and grid text on.
PrintOptions ReadHardcopySettings(const Profile& profile, PrintOptions o) {
    const std::string_view s = kHardcopySection;
    o.contrast = ClampContrast(profile.GetInt(s, kContrast, 0));
    o.colour = profile.GetSwitch(s, kColourMode, false);
    o.displayMode = ClampDisplayMode(profile.GetInt(s, kDisplayMode, replay_mode::kOverlayed));
    o.gridText = profile.GetSwitch(s, kGridText, true);
    return o;
}

void WriteHardcopySettings(Profile& profile, const PrintOptions& o) {
    const std::string_view s = kHardcopySection;
    profile.WriteInt(s, kContrast, o.contrast);
    profile.WriteSwitch(s, kColourMode, o.colour);
    profile.WriteInt(s, kDisplayMode, o.displayMode);
    profile.WriteSwitch(s, kGridText, o.gridText);
}

}  // namespace velmora
