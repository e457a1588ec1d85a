#pragma once
// The setup the sounder holds after its non-volatile memory is initialised.

#include "simulator/parameter_blocks.h"
#include "simulator/sounder_traits.h"

namespace velmora::sim {

ParameterBlocks DefaultParameterBlocks(const SounderTraits& traits);

// Writes the names of the pulse types in use into the pulse-name fields; a
// channel that is not fitted has an empty name.
void RefreshPulseNames(ParameterBlocks& blocks, const SounderTraits& traits);

}  // namespace velmora::sim
