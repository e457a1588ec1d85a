#pragma once
// The whole simulated sounder and its bus as one ScsiBusModel that owns
// everything it needs (clock, log, sounder, bus), for a PC program that runs
// with the simulator in its own process:
//
//     OpenScsiBackend(choice, [] { return MakeInProcessSimulator({}, {}); });
//
// The sounder stays reachable for a front end that wants to steer it.

#include "common/scsi_bus_model.h"
#include "simulator/bus_plan.h"
#include "simulator/command_log.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <memory>
#include <string>

namespace velmora::sim {

class InProcessSimulator final : public ScsiBusModel {
public:
    // Null bus when the plan cannot be built (see error).
    InProcessSimulator(const SounderConfig& config, const BusPlan& plan, std::string& error);

    bool Ready() const { return m_bus != nullptr; }
    SimulatedSounder& Sounder() { return m_sounder; }
    CommandLog& Log() { return m_log; }

    std::optional<std::uint8_t> AdapterCount() override;
    std::uint8_t DeviceType(std::uint8_t adapter, std::uint8_t target) override;
    ScsiResult Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                       std::stop_token stop) override;
    ScsiResult ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token stop) override;

private:
    SteadySimClock m_clock;
    CommandLog m_log;
    SimulatedSounder m_sounder;
    std::unique_ptr<SimulatedScsiBus> m_bus;
};

// Null when the plan cannot be built.
std::unique_ptr<InProcessSimulator> MakeInProcessSimulator(const SounderConfig& config, const BusPlan& plan);

}  // namespace velmora::sim
