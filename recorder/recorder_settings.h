#pragma once
// The "Thermal Recorder" profile section. Values are clamped on reading: a
// port flag other than 0 or 1 becomes 0 (0378h), an unknown unit type 0
// (None), contrast 0..6, display mode 1..4 (else 3), grid size 0..1.

#include "common/profile.h"

namespace velmora {

inline constexpr std::string_view kRecorderSection = "Thermal Recorder";
// Replotra's window: a ppdev device that replaces the mapping of the port
// address (empty: 0378h /dev/parport0, 0278h /dev/parport1). Only read.
inline constexpr std::string_view kRecorderDeviceKey = "Device";

struct RecorderSettings {
    int unitType = 0;     // 0 None, 1 EPC 9800, 2 EPC GSP-1086, 3 Raytheon TDU-850
    int portFlag = 0;     // 0: 0378h, 1: 0278h
    int enableFlag = 0;   // Bathyra's Hardcopy option
    int contrast = 0;     // Replotra
    int displayMode = 3;  // Replotra: 1 HF, 2 LF, 3 overlayed, 4 stacked
    int gridSize = 0;     // Replotra: 0 small font, 1 large font
    bool operator==(const RecorderSettings&) const = default;
};

enum class RecorderProgram { Bathyra, Replotra };

int ClampPortFlag(int portFlag);
int ClampUnitType(int unitType);

// Bathyra reads and writes Unit Type, Port Flag and Enable Flag; Replotra
// Unit Type, Port Flag, Contrast, Display Mode and Grid Size.
RecorderSettings ReadRecorderSettings(const Profile& profile, RecorderProgram program);
void WriteRecorderSettings(Profile& profile, const RecorderSettings& settings, RecorderProgram program);

}  // namespace velmora
