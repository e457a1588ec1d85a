/*
 * Converts between the bus model's command and result types and the kernel's sg_io_hdr_t, without
 * issuing the ioctl itself. BuildSgIoHeader borrows the caller's CDB, data and sense buffers by
 * pointer. SgResultFromHeader reads that header and sense buffer back once the caller's SG_IO call
 * has returned.
 */
#include "platform/scsi/sg_request.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

// The kernel's host byte (DID_*) and driver byte (DRIVER_*) values.
constexpr unsigned kDidOk = 0x00;
constexpr unsigned kDidNoConnect = 0x01;
constexpr unsigned kDidTimeOut = 0x03;
constexpr unsigned kDidBadTarget = 0x04;
constexpr unsigned kDriverTimeout = 0x06;
constexpr unsigned kDriverSuggestMask = 0x07;

// A clean host byte can still carry a time-out reported by the driver, and that counts as a
// command time-out. Any host byte not listed here reads as the bus going free unexpectedly.
std::uint8_t HostStatusFor(const sg_io_hdr_t& h) {
    switch (h.host_status) {
    case kDidOk:
        return (h.driver_status & kDriverSuggestMask) == kDriverTimeout ? kHostStatusCommandTimeout
                                                                        : kHostStatusOk;
    case kDidNoConnect:
    case kDidBadTarget:
        return kHostStatusSelectionTimeout;
    case kDidTimeOut:
        return kHostStatusCommandTimeout;
    default:
        return kHostStatusUnexpectedBusFree;
    }
}

}  // namespace

// A time limit of zero means the command sets none. Example: a 5000 ms limit on a 60000 ms bus
// gives 5000, while a 90000 ms limit still gives 60000.
std::uint32_t SgTimeoutFor(const ScsiCommand& command, std::uint32_t busTimeoutMs) {
    return command.timeLimitMs != 0 ? std::min(command.timeLimitMs, busTimeoutMs) : busTimeoutMs;
}

sg_io_hdr_t BuildSgIoHeader(const ScsiCommand& command, std::span<std::uint8_t> sense, std::uint32_t timeoutMs) {
    sg_io_hdr_t h;
    std::memset(&h, 0, sizeof h);
    h.interface_id = 'S';
    // A longer CDB is cut to the model's maximum. mx_sb_len is a byte-wide field, so sense room
    // past 255 bytes is never offered.
    h.cmd_len = static_cast<unsigned char>(std::min(command.cdb.size(), kScsiMaxCdbLength));
    // The kernel only reads the CDB; the field is not const in its header.
    h.cmdp = const_cast<unsigned char*>(command.cdb.data());
    h.mx_sb_len = static_cast<unsigned char>(std::min<std::size_t>(sense.size(), 255));
    h.sbp = sense.data();
    h.timeout = timeoutMs;
    switch (command.direction) {
    case ScsiDirection::None:
        h.dxfer_direction = SG_DXFER_NONE;
        break;
    case ScsiDirection::In:
        h.dxfer_direction = SG_DXFER_FROM_DEV;
        break;
    case ScsiDirection::Out:
        h.dxfer_direction = SG_DXFER_TO_DEV;
        break;
    }
    // With no data buffer the direction is forced to none, so a read or write command with empty
    // data reaches the kernel as a plain command.
    if (command.direction != ScsiDirection::None && !command.data.empty()) {
        h.dxfer_len = static_cast<unsigned int>(command.data.size());
        h.dxferp = command.data.data();
    } else {
        h.dxfer_direction = SG_DXFER_NONE;
    }
    return h;
}

ScsiResult SgResultFromHeader(const sg_io_hdr_t& header, std::span<const std::uint8_t> sense) {
    ScsiResult r;
    r.hostStatus = HostStatusFor(header);
    r.targetStatus = header.status;
    if (header.dxfer_len > 0) {
        // The kernel's residue is signed and is clamped into 0..dxfer_len, so the count cannot
        // wrap: 512 bytes requested with a residue of 12 gives 500 transferred.
        const auto resid = static_cast<unsigned int>(std::clamp<int>(header.resid, 0, static_cast<int>(header.dxfer_len)));
        r.transferred = header.dxfer_len - resid;
    }
    // The sense bytes copied are the fewest of what the kernel wrote, the buffer's size and the
    // result's capacity.
    const std::size_t n = std::min<std::size_t>({header.sb_len_wr, sense.size(), kScsiMaxSenseLength});
    std::copy_n(sense.begin(), n, r.sense.begin());
    r.senseLength = static_cast<std::uint8_t>(n);
    return r;
}

}  // namespace velmora
