/*
 * Translates the --sim-* options into a simulator configuration and bus plan, then builds the
 * in-process simulator from them.
 */
#include "bathyra/app/simulated_bus.h"

#include "simulator/in_process_simulator.h"

namespace velmora {

std::unique_ptr<ScsiBusModel> MakeSimulatedBus(const BathyraOptions& options) {
    sim::SounderConfig config;
    // Options left unset keep the configuration's defaults.
    if (options.simModel == SimModel::HfOnly) config.traits.model = sim::SounderModel::HfOnly;
    if (options.simModel == SimModel::LfOnly) config.traits.model = sim::SounderModel::LfOnly;
    if (!options.simFirmware.empty()) config.firmwareVersion = options.simFirmware;
    if (options.simSeed) config.seed = *options.simSeed;
    if (options.simCarrier) config.identity.carrierData = *options.simCarrier;
    config.fast = options.fast;
    sim::BusPlan plan;
    // Clearing sounderAt leaves the bus without a sounder.
    if (options.simModel == SimModel::None) plan.sounderAt.reset();
    return sim::MakeInProcessSimulator(config, plan);
}

}  // namespace velmora
