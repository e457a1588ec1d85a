#pragma once
// Real SCSI devices through Linux SCSI generic: each command is one SG_IO
// ioctl on the target's /dev/sgN node. Adapters and targets come from sysfs
// (platform/scsi/sg_sysfs.h), read afresh on every AdapterCount.

#include "common/scsi_bus_model.h"
#include "common/unix_socket.h"
#include "platform/scsi/sg_request.h"
#include "platform/scsi/sg_sysfs.h"

#include <array>
#include <filesystem>
#include <vector>

namespace velmora {

struct SgBusOptions {
    std::filesystem::path sysfsRoot = "/sys";
    std::filesystem::path devRoot = "/dev";
    std::vector<unsigned> hosts;  // empty: every SCSI host, in ascending order
    std::uint32_t timeoutMs = kSgDefaultTimeoutMs;
};

class SgScsiBus final : public ScsiBusModel {
public:
    explicit SgScsiBus(SgBusOptions options);

    std::optional<std::uint8_t> AdapterCount() override;
    std::uint8_t DeviceType(std::uint8_t adapter, std::uint8_t target) override;
    // A target that is absent or whose node cannot be opened answers with a
    // selection timeout; a failed ioctl with "unexpected bus free". SG_IO
    // cannot be interrupted, so `stop` is not watched.
    ScsiResult Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                       std::stop_token stop) override;
    ScsiResult ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token stop) override;

private:
    // The open node of a present target, opened on first use; -1 when absent.
    int DeviceFd(std::uint8_t adapter, std::uint8_t target);

    SgBusOptions m_options;
    SgScan m_scan;
    std::vector<std::array<UniqueFd, kScsiTargetsPerAdapter>> m_fds;
    std::array<std::uint8_t, 32> m_sense{};
};

}  // namespace velmora
