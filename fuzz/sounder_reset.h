#pragma once
// Building a simulated sounder takes milliseconds (its noise table), which
// would cut the simulator fuzzers to a few dozen inputs a second. They keep
// one sounder for the process and put it back before each input: no faults,
// switched off and on (the programmed firmware runs, waiting pings and marks
// are gone), the default parameter blocks sent as the PC sends blocks.

#include "simulator/parameter_defaults.h"
#include "simulator/simulated_sounder.h"

namespace velmora::fuzz {

// A sounder that pings as fast as it is read (no real-time pacing).
inline sim::SounderConfig FastSounderConfig() {
    sim::SounderConfig config;
    config.fast = true;
    return config;
}

inline void ResetSounder(sim::SimulatedSounder& sounder) {
    sounder.SetFaults({});
    sounder.PowerCycle();
    const sim::ParameterBlocks defaults = sim::DefaultParameterBlocks(sounder.Traits());
    sounder.SendParameters(sim::Block::A, defaults.Bytes(sim::Block::A));
    sounder.SendParameters(sim::Block::B, defaults.Bytes(sim::Block::B));
}

}  // namespace velmora::fuzz
