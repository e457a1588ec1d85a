#pragma once
// Sizes and byte offsets of the blocks the sounder exchanges over SCSI, as the
// sounder's own firmware lays them out. Kept here, apart from the PC side's
// definitions, so that the simulator checks the PC program instead of echoing it.

#include <cstddef>
#include <cstdint>

namespace velmora::sim {

inline constexpr std::size_t kBlockASize = 71;
inline constexpr std::size_t kBlockBSize = 62;
inline constexpr std::size_t kIdentificationSize = 60;
inline constexpr std::size_t kStatusBlockSize = 11;

// Outgoing bytes that hold this value leave the field as it is.
inline constexpr std::uint8_t kNoChange = 0xFF;

// Block types of the vendor commands (CDB byte 2).
enum class BlockType : std::uint8_t {
    PingRecord = 1,
    Status = 2,
    ProgramTx = 3,
    TagLine = 4,
    TagStart = 5,
    TagEnd = 6,
    ProgramPs = 7,
    InitializeNvm = 8,
    PingTrigger = 9,
    ParmsA = 10,
    ParmsB = 11,
    Identification = 12,
    LfCarrier = 14,
    HfCarrier = 15,
    RestoreControl = 16,
};

// Identification block offsets; texts end with a 0 inside their field.
namespace id_field {
inline constexpr std::size_t kSerialNumber = 0;       // 7
inline constexpr std::size_t kMpmPartNumber = 7;      // 10
inline constexpr std::size_t kMpmVersion = 17;        // 5
inline constexpr std::size_t kPrinterPartNumber = 22; // 10
inline constexpr std::size_t kPrinterVersion = 32;    // 5
inline constexpr std::size_t kCapabilityLow = 37;     // 2
inline constexpr std::size_t kCapabilityHigh = 39;    // 2
inline constexpr std::size_t kPowerOnErrors = 41;     // 2
inline constexpr std::size_t kDsSramErrors = 43;      // 1
inline constexpr std::size_t kPsSramErrors = 44;      // 1
inline constexpr std::size_t kLfFrequency = 45;       // 6
inline constexpr std::size_t kHfFrequency = 51;       // 6
inline constexpr std::size_t kIdValid = 57;
inline constexpr std::size_t kLfCarrierAvailable = 58;
inline constexpr std::size_t kHfCarrierAvailable = 59;

inline constexpr std::size_t kSerialNumberSize = 7;
inline constexpr std::size_t kPartNumberSize = 10;
inline constexpr std::size_t kVersionSize = 5;
inline constexpr std::size_t kFrequencySize = 6;
}  // namespace id_field

// Status block offsets.
namespace status_field {
inline constexpr std::size_t kPingReady = 0;
inline constexpr std::size_t kBlockAChanged = 1;
inline constexpr std::size_t kLfCarrierReady = 2;
inline constexpr std::size_t kHfCarrierReady = 3;
inline constexpr std::size_t kPingLength = 4;
inline constexpr std::size_t kLfCarrierLength = 6;
inline constexpr std::size_t kHfCarrierLength = 8;
inline constexpr std::size_t kBlockBChanged = 10;
}  // namespace status_field

// Capability bits of the low flag word.
namespace capability {
inline constexpr std::uint16_t kNoCom4 = 0x0001;
inline constexpr std::uint16_t kSoundingSetup = 0x0004;
inline constexpr std::uint16_t kPrinter = 0x0010;
inline constexpr std::uint16_t kHfMultiplexer = 0x0020;
inline constexpr std::uint16_t kLfMultiplexer = 0x0040;
inline constexpr std::uint16_t kPhaseStep08 = 0x1000;
inline constexpr std::uint16_t kPhase254 = 0x2000;
inline constexpr std::uint16_t kCarrierData = 0x4000;
inline constexpr std::uint16_t kPingerMode = 0x8000;
// High flag word.
inline constexpr std::uint16_t kHighSerialBcd = 0x0001;
inline constexpr std::uint16_t kHighTrimble = 0x0008;
}  // namespace capability

}  // namespace velmora::sim
