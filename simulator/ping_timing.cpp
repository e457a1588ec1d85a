/*
 * Ping interval in milliseconds: a given rate above zero wins, then pinger mode's fixed period,
 * else the two-way travel time to the window bottom plus overhead.
 */
#include "simulator/ping_timing.h"

#include "simulator/window.h"

#include <algorithm>

namespace velmora::sim {

double PingIntervalMs(const ParameterBlocks& blocks, const SounderTraits& traits, std::optional<double> pingRateHz) {
    // A rate of 2000 Hz gives 0.5 ms, which is raised to the 1 ms floor.
    if (pingRateHz && *pingRateHz > 0) return std::max(1.0, 1000.0 / *pingRateHz);
    if (blocks.Get(Field::PingerModeFlag) == 1) return kPingerPeriodMs;
    WindowSettings w;
    w.rangeCode = blocks.Get(Field::Range);
    w.phase = blocks.Get(Field::Phase);
    w.capabilityLow = traits.capabilityLow;
    const Window window = ComputeWindow(w, std::nullopt);
    // Window and sound speed are both in working units.
    const double speed = std::max(1.0, static_cast<double>(blocks.Get(Field::SoundSpeed)));
    // With a bottom of 100 and a speed of 1500, 2000*100/1500 is about 133.3, and the 40 ms
    // overhead makes about 173.3 ms.
    return 2000.0 * window.bottom / speed + kPingOverheadMs;
}

}  // namespace velmora::sim
