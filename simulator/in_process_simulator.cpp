/*
 * Forwards each bus call to the bus built from the plan. When that build failed, it answers like
 * an empty bus: no adapter count, no device type and a selection timeout.
 */
#include "simulator/in_process_simulator.h"

namespace velmora::sim {

InProcessSimulator::InProcessSimulator(const SounderConfig& config, const BusPlan& plan, std::string& error)
    : m_sounder(config, m_clock, &m_log), m_bus(BuildBus(plan, &m_sounder, &m_log, error)) {}

std::optional<std::uint8_t> InProcessSimulator::AdapterCount() {
    return m_bus ? m_bus->AdapterCount() : std::nullopt;
}

std::uint8_t InProcessSimulator::DeviceType(std::uint8_t adapter, std::uint8_t target) {
    return m_bus ? m_bus->DeviceType(adapter, target) : kScsiDeviceTypeNone;
}

ScsiResult InProcessSimulator::Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                                       std::stop_token stop) {
    return m_bus ? m_bus->Execute(adapter, target, command, stop) : ScsiSelectionTimeout();
}

ScsiResult InProcessSimulator::ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token stop) {
    return m_bus ? m_bus->ResetDevice(adapter, target, stop) : ScsiSelectionTimeout();
}

std::unique_ptr<InProcessSimulator> MakeInProcessSimulator(const SounderConfig& config, const BusPlan& plan) {
    std::string error;
    // The error text stays local, so a caller learns only that the result is null.
    auto simulator = std::make_unique<InProcessSimulator>(config, plan, error);
    if (!simulator->Ready()) return nullptr;
    return simulator;
}

}  // namespace velmora::sim
