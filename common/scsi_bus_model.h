#pragma once
// The seam between the PC's SCSI manager and whatever sits on the bus: a real
// bus (Linux SCSI generic), the sounder simulator in the same process, or the
// simulator behind a Unix-domain socket. A bus has host adapters, each with
// targets 0..7 at LUN 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>

namespace velmora {

inline constexpr std::uint8_t kScsiTargetsPerAdapter = 8;
inline constexpr std::uint8_t kScsiDeviceTypeNone = 0xFF;
inline constexpr std::uint8_t kScsiDeviceTypeProcessor = 3;
inline constexpr std::size_t kScsiMinCdbLength = 6;
inline constexpr std::size_t kScsiMaxCdbLength = 16;
inline constexpr std::size_t kScsiMaxSenseLength = 18;
// Largest data transfer of one command anywhere in the system (the largest the
// PC sends is a 65535-byte ReceiveVMR).
inline constexpr std::uint32_t kScsiMaxTransferLength = 1u << 20;

// Target status (the SCSI status byte).
inline constexpr std::uint8_t kTargetStatusGood = 0x00;
inline constexpr std::uint8_t kTargetStatusCheckCondition = 0x02;
inline constexpr std::uint8_t kTargetStatusBusy = 0x08;

// Host-adapter status.
inline constexpr std::uint8_t kHostStatusOk = 0x00;
inline constexpr std::uint8_t kHostStatusCommandTimeout = 0x0B;
inline constexpr std::uint8_t kHostStatusSelectionTimeout = 0x11;
inline constexpr std::uint8_t kHostStatusDataOverrun = 0x12;
inline constexpr std::uint8_t kHostStatusUnexpectedBusFree = 0x13;
inline constexpr std::uint8_t kHostStatusPhaseSequenceFailure = 0x14;

enum class ScsiDirection : std::uint8_t { None = 0, In = 1, Out = 2 };

struct ScsiCommand {
    std::span<const std::uint8_t> cdb;  // 6..16 bytes
    ScsiDirection direction = ScsiDirection::None;
    // In: the device writes at most data.size() bytes; Out: the device reads
    // data.size() bytes; None: empty.
    std::span<std::uint8_t> data;
    // When not 0, the caller takes no answer after this many milliseconds:
    // a bus that cannot be stopped (SG_IO) gives up by then; others are
    // stopped through their stop token.
    std::uint32_t timeLimitMs = 0;
};

struct ScsiResult {
    std::uint8_t targetStatus = kTargetStatusGood;
    std::uint8_t hostStatus = kHostStatusOk;
    std::uint32_t transferred = 0;  // never above the command's data.size()
    std::uint8_t senseLength = 0;   // valid bytes of sense, at most 18
    std::array<std::uint8_t, kScsiMaxSenseLength> sense{};
};

// A check condition with fixed-format sense data (response code 0x70).
inline ScsiResult ScsiCheckCondition(std::uint8_t senseKey, std::uint8_t asc, std::uint8_t ascq = 0) {
    ScsiResult r;
    r.targetStatus = kTargetStatusCheckCondition;
    r.senseLength = kScsiMaxSenseLength;
    r.sense[0] = 0x70;
    r.sense[2] = static_cast<std::uint8_t>(senseKey & 0x0F);
    r.sense[7] = static_cast<std::uint8_t>(kScsiMaxSenseLength - 8);
    r.sense[12] = asc;
    r.sense[13] = ascq;
    return r;
}

inline ScsiResult ScsiSelectionTimeout() {
    ScsiResult r;
    r.hostStatus = kHostStatusSelectionTimeout;
    return r;
}

// Calls arrive one at a time (the SCSI manager and the socket server serialise
// them), so a model needs no locking of its own. Execute and ResetDevice may
// take as long as the device would, sleeping if they like; a model that can
// give up early watches `stop`, which another thread may trigger to abort the
// command. Whatever a stopped call returns is discarded.
class ScsiBusModel {
public:
    virtual ~ScsiBusModel() = default;

    // Number of host adapters, or nullopt when the bus cannot be reached.
    virtual std::optional<std::uint8_t> AdapterCount() = 0;
    // Peripheral device type at (adapter, target), LUN 0: 3 for a processor
    // device such as the sounder, kScsiDeviceTypeNone for an empty target.
    virtual std::uint8_t DeviceType(std::uint8_t adapter, std::uint8_t target) = 0;
    // An empty target answers with host status kHostStatusSelectionTimeout.
    virtual ScsiResult Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                               std::stop_token stop) = 0;
    // Bus device reset of one target.
    virtual ScsiResult ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token stop) = 0;
};

}  // namespace velmora
