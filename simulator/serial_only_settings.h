#pragma once
// The settings the sounder keeps for its serial setup sentences that have no
// field in parameter blocks A and B: the alarm, the printer's settings and
// banners, sentence 28, the depth-log rate and the fix annotation format.
// Initialize NVM restores these defaults too.

#include <array>
#include <cstdint>
#include <string>

namespace velmora::sim {

struct SerialOnlySettings {
    std::int32_t alarmTrigger = 0;   // 0 lost bottom, 1 too shallow
    std::int32_t alarmDepth = 10;    // 0..100
    std::int32_t alarmSound = 1;     // 0..3
    std::string vanityBanner = "VELMORA 740";  // up to 32 characters
    std::int32_t printingOn = 1;
    std::int32_t paperSpeed = 1;     // 1..7
    std::int32_t contrastMode = 0;   // 0..3
    std::int32_t manualContrast = 8; // 1..16
    std::array<std::int32_t, 3> overlays{1, 0, 0};  // gate, heave, corrected depth
    std::int32_t correctedOffset = 0;               // signed, six columns
    std::array<std::int32_t, 2> blankOverlays{0, 0};  // transmit-blank indicator, transmit blanking
    std::int32_t graphFormat = 0;    // 0..1
    std::int32_t gridFormat = 1;     // 0..2
    std::int32_t fontSize = 0;       // 0..1
    std::string upperBanner1;        // up to 72 characters
    std::string upperBanner2;
    std::array<std::int32_t, 3> values28{0, 0, 0};  // 0..99 each
    std::int32_t logRate = 0;        // 0..7
    std::int32_t fixFormat = 0;      // 0..1
};

}  // namespace velmora::sim
