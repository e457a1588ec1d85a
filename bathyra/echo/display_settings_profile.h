#pragma once
// The "Display Settings" and "Event Annotation" sections of Bathyra's profile:
// read once when the view is made, written once when its window goes.

#include "bathyra/echo/display_settings.h"
#include "common/annotation_profile.h"
#include "common/profile.h"

#include <string_view>

namespace velmora {

inline constexpr std::string_view kDisplaySettingsSection = "Display Settings";

// Missing keys take their defaults. A mode the program does not know reads as
// the default mode, and the contrast is held to 0 to 6.
DisplaySettings ReadDisplaySettings(const Profile& profile);
// While the palette test runs, "Mode" keeps the mode it stands in for.
void WriteDisplaySettings(Profile& profile, const DisplaySettings& settings);

}  // namespace velmora
