/*
 * Drives real devices through SG_IO using the adapter table from the latest sysfs scan.
 * AdapterCount must run first, because until then the scan is empty and every target reads as
 * absent. Each later AdapterCount rescans, closes every open node and resets the descriptors for
 * every target.
 */
#include "platform/scsi/sg_scsi_bus.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <utility>

namespace velmora {

SgScsiBus::SgScsiBus(SgBusOptions options) : m_options(std::move(options)) {}

std::optional<std::uint8_t> SgScsiBus::AdapterCount() {
    m_scan = ScanSgSysfs(m_options.sysfsRoot, m_options.devRoot, m_options.hosts);
    // The adapter count is 8 bits wide; hosts past 255 are not offered.
    if (m_scan.adapters.size() > 255) m_scan.adapters.resize(255);
    // Dropping all descriptors keeps m_fds the same size as the new adapter list, which DeviceFd
    // relies on when it indexes it.
    m_fds.clear();
    m_fds.resize(m_scan.adapters.size());
    if (!m_scan.reachable) return std::nullopt;
    return static_cast<std::uint8_t>(m_scan.adapters.size());
}

std::uint8_t SgScsiBus::DeviceType(std::uint8_t adapter, std::uint8_t target) {
    if (adapter >= m_scan.adapters.size() || target >= kScsiTargetsPerAdapter) return kScsiDeviceTypeNone;
    return m_scan.adapters[adapter].targets[target].deviceType;
}

int SgScsiBus::DeviceFd(std::uint8_t adapter, std::uint8_t target) {
    // DeviceType's range check also guards the m_fds index below.
    if (DeviceType(adapter, target) == kScsiDeviceTypeNone) return -1;
    UniqueFd& fd = m_fds[adapter][target];
    if (!fd) fd.reset(::open(m_scan.adapters[adapter].targets[target].deviceNode.c_str(), O_RDWR | O_CLOEXEC));
    return fd.get();
}

ScsiResult SgScsiBus::Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                              std::stop_token /*stop*/) {
    const int fd = DeviceFd(adapter, target);
    if (fd < 0) return ScsiSelectionTimeout();
    // Cleared so that the shared sense buffer holds nothing from an earlier command.
    m_sense.fill(0);
    sg_io_hdr_t header = BuildSgIoHeader(command, m_sense, SgTimeoutFor(command, m_options.timeoutMs));
    // Only a failed ioctl gives unexpected bus free here. Device errors and time-outs come back
    // through the header's status bytes.
    if (::ioctl(fd, SG_IO, &header) != 0) {
        ScsiResult r;
        r.hostStatus = kHostStatusUnexpectedBusFree;
        return r;
    }
    return SgResultFromHeader(header, m_sense);
}

ScsiResult SgScsiBus::ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token /*stop*/) {
    const int fd = DeviceFd(adapter, target);
    if (fd < 0) return ScsiSelectionTimeout();
    int what = SG_SCSI_RESET_DEVICE;
    ScsiResult r;
    if (::ioctl(fd, SG_SCSI_RESET, &what) != 0) r.hostStatus = kHostStatusUnexpectedBusFree;
    return r;
}

}  // namespace velmora
