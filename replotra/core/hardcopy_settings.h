#pragma once
// The print job's profile keys, section "Hardcopy Settings": "Contrast"
// (default 0), "Colour Mode" (0), "Display Mode" (3) and "Grid Text" (1).
// Values are held to usable ones on reading: the contrast to 0-6, a display
// mode outside 1-4 to Overlayed, switches any nonzero value as on. The
// stretch factor and the grid choice are not stored.

#include "common/profile.h"
#include "replotra/core/print_layout.h"

#include <string_view>

namespace velmora {

inline constexpr std::string_view kHardcopySection = "Hardcopy Settings";

// The stored options over `base` (whose other members stay).
PrintOptions ReadHardcopySettings(const Profile& profile, PrintOptions base = {});
void WriteHardcopySettings(Profile& profile, const PrintOptions& options);

}  // namespace velmora
