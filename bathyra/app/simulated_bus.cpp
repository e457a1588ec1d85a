#include "bathyra/app/simulated_bus.h"

namespace velmora {

std::unique_ptr<ScsiBusModel> MakeSimulatedBus(const BathyraOptions&) { return nullptr; }

}  // namespace velmora
