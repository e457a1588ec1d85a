/*
 * Reads and writes the recorder's profile section for either program. Reading clamps every value
 * into its allowed range, while writing stores the struct's values unclamped.
 */
#include "recorder/recorder_settings.h"

#include <algorithm>

namespace velmora {

int ClampPortFlag(int portFlag) { return portFlag == 1 ? 1 : 0; }
int ClampUnitType(int unitType) { return unitType >= 0 && unitType <= 3 ? unitType : 0; }

RecorderSettings ReadRecorderSettings(const Profile& profile, RecorderProgram program) {
    RecorderSettings s;
    s.unitType = ClampUnitType(profile.GetInt(kRecorderSection, "Unit Type", 0));
    s.portFlag = ClampPortFlag(profile.GetInt(kRecorderSection, "Port Flag", 0));
    // Each program touches only its own keys; on reading, the other program's fields keep their
    // struct defaults, and on writing they are not stored.
    if (program == RecorderProgram::Bathyra) {
        // Any nonzero Enable Flag, such as 5, reads as 1.
        s.enableFlag = profile.GetInt(kRecorderSection, "Enable Flag", 0) != 0 ? 1 : 0;
    } else {
        s.contrast = std::clamp(profile.GetInt(kRecorderSection, "Contrast", 0), 0, 6);
        const int mode = profile.GetInt(kRecorderSection, "Display Mode", 3);
        // An out-of-range mode such as 0 or 5 falls back to 3, the overlayed default, not to the
        // nearest end.
        s.displayMode = mode >= 1 && mode <= 4 ? mode : 3;
        s.gridSize = profile.GetInt(kRecorderSection, "Grid Size", 0) == 1 ? 1 : 0;
    }
    return s;
}

void WriteRecorderSettings(Profile& profile, const RecorderSettings& settings, RecorderProgram program) {
    profile.WriteInt(kRecorderSection, "Unit Type", settings.unitType);
    profile.WriteInt(kRecorderSection, "Port Flag", settings.portFlag);
    if (program == RecorderProgram::Bathyra) {
        profile.WriteInt(kRecorderSection, "Enable Flag", settings.enableFlag);
    } else {
        profile.WriteInt(kRecorderSection, "Contrast", settings.contrast);
        profile.WriteInt(kRecorderSection, "Display Mode", settings.displayMode);
        profile.WriteInt(kRecorderSection, "Grid Size", settings.gridSize);
    }
}

}  // namespace velmora
