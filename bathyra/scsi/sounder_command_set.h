#pragma once
// The sounder's SCSI command set as the PC sends it: the standard commands,
// the two vendor commands that carry every block (SendVMR, ReceiveVMR), the
// block types with their fixed lengths, and the message shown when the SCSI
// manager rejects a command at once.

#include <array>
#include <cstdint>
#include <string_view>

namespace velmora {

inline constexpr std::uint8_t kOpcodeTestUnitReady = 0x00;
inline constexpr std::uint8_t kOpcodeRequestSense = 0x03;
inline constexpr std::uint8_t kOpcodeReceiveVmr = 0x09;
inline constexpr std::uint8_t kOpcodeSendVmr = 0x0B;
inline constexpr std::uint8_t kOpcodeInquiry = 0x12;

inline constexpr std::uint8_t kInquiryLength = 32;
inline constexpr std::uint8_t kSenseDataLength = 18;
// The sounder is a processor device.
inline constexpr std::uint8_t kProcessorDeviceType = 3;

// Block types (CDB byte 2 of the vendor commands).
namespace block_type {
inline constexpr std::uint8_t kPingRecord = 1;
inline constexpr std::uint8_t kStatus = 2;
inline constexpr std::uint8_t kProgramTx = 3;
inline constexpr std::uint8_t kTagLine = 4;
inline constexpr std::uint8_t kTagStart = 5;
inline constexpr std::uint8_t kTagEnd = 6;
inline constexpr std::uint8_t kProgramPs = 7;
inline constexpr std::uint8_t kInitializeNvm = 8;
inline constexpr std::uint8_t kPingTrigger = 9;
inline constexpr std::uint8_t kParmsA = 10;
inline constexpr std::uint8_t kParmsB = 11;
inline constexpr std::uint8_t kIdentification = 12;
inline constexpr std::uint8_t kLfCarrier = 14;
inline constexpr std::uint8_t kHfCarrier = 15;
inline constexpr std::uint8_t kRestoreControl = 16;
}  // namespace block_type

// Fixed block lengths.
inline constexpr std::uint16_t kStatusBlockSize = 11;
inline constexpr std::uint16_t kParmsASize = 71;
inline constexpr std::uint16_t kParmsBSize = 62;
inline constexpr std::uint16_t kIdentificationSize = 60;

// Shown (before the manager's status text) when the manager rejects a command at once.
inline constexpr std::string_view kInquiryError = "Error on SCSI Inquiry";
inline constexpr std::string_view kRequestSenseError = "Error on SCSI Request Sense";
inline constexpr std::string_view kTestUnitReadyError = "Error on SCSI Test Unit Ready";
inline constexpr std::string_view kReceiveVmrError = "Error on SCSI ReceiveVMR Command";
inline constexpr std::string_view kSendVmrError = "Error on SCSI SendVMR Command";
inline constexpr std::string_view kBusDeviceResetError = "Error on SCSI BusDeviceReset";

using Cdb6 = std::array<std::uint8_t, 6>;

Cdb6 InquiryCdb();
Cdb6 RequestSenseCdb();
Cdb6 TestUnitReadyCdb();
// ReceiveVMR carries a 16-bit length, most significant byte first.
Cdb6 ReceiveVmrCdb(std::uint16_t length, std::uint8_t type);
// SendVMR carries only the low 8 bits of the length.
Cdb6 SendVmrCdb(std::uint16_t length, std::uint8_t type);

// The sounder's vendor identification: "Velmora" and one blank.
inline constexpr std::string_view kSounderVendor = "Velmora ";
// True when the vendor identification (inquiry bytes 8-15, up to its first 0)
// is exactly the sounder's, letter case included.
bool IsSounderVendorId(std::string_view vendor);

}  // namespace velmora
