#pragma once
// The in-process sounder simulator for --simulate, set up from the --sim-*
// options: one adapter with the sounder at target 4 (or no sounder for
// --sim-model none). With --fast the sounder pings on demand (a ping is ready
// at every poll) on its own virtual time; otherwise it runs on the steady clock.

#include "bathyra/app/command_line.h"
#include "common/scsi_bus_model.h"

#include <memory>

namespace velmora {

std::unique_ptr<ScsiBusModel> MakeSimulatedBus(const BathyraOptions& options);

}  // namespace velmora
