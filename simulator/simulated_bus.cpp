/*
 * Implements the bus as one fixed array of eight target slots per adapter. Attach fills a free
 * slot once. Lookups go through Find while holding m_mutex. Execute and ResetDevice hand the call
 * to the device found, or answer with a selection timeout when the slot is empty or the place does
 * not exist. Execute caps the reported transfer at the size of the command's buffer. When a log is
 * given, it also records the CDB, direction, buffer size and outcome. SetReachable affects only
 * AdapterCount.
 */
#include "simulator/simulated_bus.h"

#include <algorithm>

namespace velmora::sim {

// The count is capped, so asking for 20 adapters gives 16. Asking for 0 gives an empty bus on
// which every command meets a selection timeout.
SimulatedScsiBus::SimulatedScsiBus(std::uint8_t adapters, CommandLog* log)
    : m_devices(std::min(adapters, kMaxSimulatedAdapters)), m_log(log) {}

bool SimulatedScsiBus::Attach(std::uint8_t adapter, std::uint8_t target, std::unique_ptr<ScsiTargetDevice> device) {
    std::lock_guard lock(m_mutex);
    // A taken slot is refused, so Attach never replaces a device. A null device is refused as
    // well.
    if (!device || adapter >= m_devices.size() || target >= kScsiTargetsPerAdapter || m_devices[adapter][target]) {
        return false;
    }
    m_devices[adapter][target] = std::move(device);
    return true;
}

void SimulatedScsiBus::SetReachable(bool reachable) {
    std::lock_guard lock(m_mutex);
    m_reachable = reachable;
}

// Every caller takes m_mutex first. The bounds checks turn a missing adapter or target into
// nullptr.
ScsiTargetDevice* SimulatedScsiBus::Find(std::uint8_t adapter, std::uint8_t target) {
    if (adapter >= m_devices.size() || target >= kScsiTargetsPerAdapter) return nullptr;
    return m_devices[adapter][target].get();
}

std::optional<std::uint8_t> SimulatedScsiBus::AdapterCount() {
    std::lock_guard lock(m_mutex);
    if (!m_reachable) return std::nullopt;
    return static_cast<std::uint8_t>(m_devices.size());
}

std::uint8_t SimulatedScsiBus::DeviceType(std::uint8_t adapter, std::uint8_t target) {
    std::lock_guard lock(m_mutex);
    ScsiTargetDevice* device = Find(adapter, target);
    return device ? device->DeviceType() : kScsiDeviceTypeNone;
}

ScsiResult SimulatedScsiBus::Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                                     std::stop_token stop) {
    ScsiTargetDevice* device = nullptr;
    {
        std::lock_guard lock(m_mutex);
        device = Find(adapter, target);
    }
    // The device runs after the lock is released, so a long command does not hold up Attach or
    // SetReachable. The pointer stays valid because this class only adds devices.
    ScsiResult result = device ? device->Execute(command, stop) : ScsiSelectionTimeout();
    // A device that reports more than the buffer holds is cut to the buffer size, for example 600
    // reported on a 512-byte buffer gives 512.
    result.transferred = std::min<std::uint32_t>(result.transferred, static_cast<std::uint32_t>(command.data.size()));
    if (m_log) {
        CommandOutcome outcome;
        outcome.transferred = result.transferred;
        outcome.targetStatus = result.targetStatus;
        outcome.hostStatus = result.hostStatus;
        // In fixed-format sense data the sense key is the low nibble of byte 2 and the ASC is byte
        // 12.
        outcome.senseKey = static_cast<std::uint8_t>(result.sense[2] & 0x0F);
        outcome.asc = result.sense[12];
        m_log->AddCommand(adapter, target, command.cdb, static_cast<std::uint8_t>(command.direction),
                          static_cast<std::uint32_t>(command.data.size()), outcome);
    }
    return result;
}

// Resets are passed to the device but not logged.
ScsiResult SimulatedScsiBus::ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token) {
    ScsiTargetDevice* device = nullptr;
    {
        std::lock_guard lock(m_mutex);
        device = Find(adapter, target);
    }
    return device ? device->Reset() : ScsiSelectionTimeout();
}

}  // namespace velmora::sim
