#pragma once
// The simulated SCSI bus: a number of host adapters, each with targets 0..7
// at LUN 0, holding the sounder and any other devices. An empty target, or an
// adapter that does not exist, answers with a selection timeout. Every
// command is logged (when the log records commands).

#include "common/scsi_bus_model.h"
#include "simulator/command_log.h"
#include "simulator/scsi_device.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora::sim {

inline constexpr std::uint8_t kMaxSimulatedAdapters = 16;

class SimulatedScsiBus final : public ScsiBusModel {
public:
    // At most kMaxSimulatedAdapters adapters.
    explicit SimulatedScsiBus(std::uint8_t adapters, CommandLog* log = nullptr);

    // False when the place does not exist or is taken.
    bool Attach(std::uint8_t adapter, std::uint8_t target, std::unique_ptr<ScsiTargetDevice> device);
    // An unreachable bus reports no adapter count (the manager cannot start).
    void SetReachable(bool reachable);

    std::optional<std::uint8_t> AdapterCount() override;
    std::uint8_t DeviceType(std::uint8_t adapter, std::uint8_t target) override;
    ScsiResult Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                       std::stop_token stop) override;
    ScsiResult ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token stop) override;

private:
    ScsiTargetDevice* Find(std::uint8_t adapter, std::uint8_t target);

    // Calls come one at a time from the manager or the socket server; the lock
    // only guards the layout against changes from another thread.
    std::mutex m_mutex;
    std::vector<std::array<std::unique_ptr<ScsiTargetDevice>, kScsiTargetsPerAdapter>> m_devices;
    bool m_reachable = true;
    CommandLog* m_log;
};

}  // namespace velmora::sim
