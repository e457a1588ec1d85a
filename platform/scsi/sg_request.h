#pragma once
// The pure part of the Linux SCSI generic backend: an SG_IO request built
// from one command, and the command's result read back from the answered
// request.

#include "common/scsi_bus_model.h"

#include <cstdint>
#include <scsi/sg.h>
#include <span>

namespace velmora {

// Time a command may take on the bus before the kernel gives up on it.
inline constexpr std::uint32_t kSgDefaultTimeoutMs = 60000;

// The kernel's time-out for one command: the bus's own, or the command's
// time limit when that is shorter.
std::uint32_t SgTimeoutFor(const ScsiCommand& command, std::uint32_t busTimeoutMs);

// `sense` receives the autosense data; the header points into `command` and
// `sense`, which must outlive the ioctl.
sg_io_hdr_t BuildSgIoHeader(const ScsiCommand& command, std::span<std::uint8_t> sense, std::uint32_t timeoutMs);

// Target status, host-adapter status (the kernel's host byte mapped onto the
// ASPI codes), bytes transferred and sense data of an answered request.
ScsiResult SgResultFromHeader(const sg_io_hdr_t& header, std::span<const std::uint8_t> sense);

}  // namespace velmora
