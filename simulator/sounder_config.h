#pragma once
// Everything a simulated sounder is made with.

#include "simulator/fault_settings.h"
#include "simulator/identification.h"
#include "simulator/sounder_clock.h"
#include "simulator/sounder_traits.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::sim {

// Capability words of the default sounder: sounding setup, printer, both
// multiplexers, carrier data.
inline constexpr std::uint16_t kDefaultCapabilityLow = 0x4074;
// Serial-to-BCD depth-log formats.
inline constexpr std::uint16_t kDefaultCapabilityHigh = 0x0001;

struct SounderConfig {
    SounderTraits traits{SounderModel::HfAndLf, kDefaultCapabilityLow, kDefaultCapabilityHigh};
    SounderIdentity identity;
    std::string firmwareVersion = "4.20";
    std::uint64_t seed = 1;
    // Fast: a ping is made whenever the status is read and none is waiting;
    // the sounder's time then advances by one ping interval per ping instead
    // of following the clock.
    bool fast = false;
    std::optional<double> pingRateHz;  // replaces the sounder's own ping rate
    std::uint32_t startTimeOfDayMs = 12u * 3'600'000u;
    CalendarDate startDate{2000, 6, 15};
    FaultSettings faults;
};

}  // namespace velmora::sim
