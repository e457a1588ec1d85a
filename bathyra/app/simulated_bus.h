#pragma once
// The in-process sounder simulator for --simulate, set up from the --sim-* options.

#include "bathyra/app/command_line.h"
#include "common/scsi_bus_model.h"

#include <memory>

namespace velmora {

std::unique_ptr<ScsiBusModel> MakeSimulatedBus(const BathyraOptions& options);

}  // namespace velmora
