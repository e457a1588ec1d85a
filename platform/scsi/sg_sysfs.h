#pragma once
// Finds the host adapters and targets of the Linux SCSI subsystem in sysfs:
// adapters are the SCSI hosts (<sysfs>/class/scsi_host/hostN), targets the
// devices <sysfs>/bus/scsi/devices/H:C:T:L on channel 0, LUN 0, ids 0..7,
// with the peripheral device type from their `type` file and the SCSI generic
// node from their `scsi_generic` entry. Both roots are parameters so that a
// fake tree can stand in for /sys and /dev.

#include "common/scsi_bus_model.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmora {

struct SgTargetEntry {
    std::uint8_t deviceType = kScsiDeviceTypeNone;
    std::filesystem::path deviceNode;  // <dev>/sgN; empty when the target is absent
};

struct SgAdapterEntry {
    unsigned hostNumber = 0;
    std::array<SgTargetEntry, kScsiTargetsPerAdapter> targets{};
};

struct SgScan {
    bool reachable = false;  // false when sysfs has no SCSI host class at all
    std::vector<SgAdapterEntry> adapters;
};

// Adapters in ascending host number, or, when `hosts` is not empty, the listed
// hosts that exist, in the listed order. A device without a SCSI generic node
// (the sg module not loaded) cannot be reached and is listed as absent.
SgScan ScanSgSysfs(const std::filesystem::path& sysfsRoot, const std::filesystem::path& devRoot,
                   std::span<const unsigned> hosts);

}  // namespace velmora
