#pragma once
// A small SCSI bus for tests: adapters with devices that answer Inquiry, Test
// Unit Ready and Request Sense, store what SendVMR (0x0B) sends per block type
// and give it back on ReceiveVMR (0x09), and reject anything else with a check
// condition (illegal request). Commands can be held until the test releases
// them, or slowed by a delay; both give way when the command is stopped.

#include "common/scsi_bus_model.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

inline constexpr std::uint8_t kOpTestUnitReady = 0x00;
inline constexpr std::uint8_t kOpRequestSense = 0x03;
inline constexpr std::uint8_t kOpReceiveVmr = 0x09;
inline constexpr std::uint8_t kOpSendVmr = 0x0B;
inline constexpr std::uint8_t kOpInquiry = 0x12;
inline constexpr std::uint8_t kSenseIllegalRequest = 0x05;
inline constexpr std::uint8_t kAscInvalidOpcode = 0x20;

class TestScsiBus final : public ScsiBusModel {
public:
    explicit TestScsiBus(std::uint8_t adapters) : m_adapters(adapters) {}

    void AddDevice(std::uint8_t adapter, std::uint8_t target, std::uint8_t type, std::string vendor = "Velmora ");
    void SetReachable(bool reachable);
    void SetDelay(std::chrono::milliseconds delay);
    // While held, commands that reach a device wait for Release (or a stop).
    void Hold();
    void Release();
    // Commands no longer give way to a stop (as SG_IO cannot).
    void IgnoreStops();
    // Waits until `count` commands have reached a device in total.
    bool WaitForStarted(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    int started() const;
    int stopped() const;  // commands that ended because they were stopped
    int resets() const;
    std::vector<std::uint8_t> Block(std::uint8_t adapter, std::uint8_t target, std::uint8_t type) const;

    std::optional<std::uint8_t> AdapterCount() override;
    std::uint8_t DeviceType(std::uint8_t adapter, std::uint8_t target) override;
    ScsiResult Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                       std::stop_token stop) override;
    ScsiResult ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token stop) override;

private:
    struct Device {
        std::uint8_t type = kScsiDeviceTypeNone;
        std::string vendor;
        std::map<std::uint8_t, std::vector<std::uint8_t>> blocks;
        ScsiResult lastSense;
    };

    // Delay and hold; false when the command was stopped meanwhile.
    bool Pause(std::unique_lock<std::mutex>& lock, std::stop_token stop);
    ScsiResult Run(Device& device, const ScsiCommand& command);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::uint8_t m_adapters;
    bool m_reachable = true;
    bool m_held = false;
    bool m_ignoreStops = false;
    std::chrono::milliseconds m_delay{0};
    int m_started = 0;
    int m_stopped = 0;
    int m_resets = 0;
    std::map<std::pair<std::uint8_t, std::uint8_t>, Device> m_devices;
};

}  // namespace velmora::test
