#pragma once
// How often the sounder pings on its own (internal sync): the two-way travel
// time to the bottom of the window plus 40 ms of processing and output; in
// pinger mode once a second, with the pinger. A ping rate given from outside
// replaces this.

#include "simulator/parameter_blocks.h"
#include "simulator/sounder_traits.h"

#include <optional>

namespace velmora::sim {

inline constexpr double kPingOverheadMs = 40.0;
inline constexpr double kPingerPeriodMs = 1000.0;

double PingIntervalMs(const ParameterBlocks& blocks, const SounderTraits& traits,
                      std::optional<double> pingRateHz = std::nullopt);

}  // namespace velmora::sim
