#pragma once
// The ASPI request blocks (SRBs) as the PC program lays them out: byte-packed,
// little-endian, fields at fixed offsets. Blocks are plain byte arrays, read
// and written field by field; the constants here name the offsets and codes.
//
// The 32-bit pointer fields (SRB_BufPointer, SRB_PostProc, SRB_ToAbort) hold
// handles issued by the AspiManager that receives the block (docs/scsi.md).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

// Commands (SRB_Cmd).
inline constexpr std::uint8_t SC_HA_INQUIRY = 0x00;
inline constexpr std::uint8_t SC_GET_DEV_TYPE = 0x01;
inline constexpr std::uint8_t SC_EXEC_SCSI_CMD = 0x02;
inline constexpr std::uint8_t SC_ABORT_SRB = 0x03;
inline constexpr std::uint8_t SC_RESET_DEV = 0x04;

// Status (SRB_Status and the manager's return values).
inline constexpr std::uint8_t SS_PENDING = 0x00;
inline constexpr std::uint8_t SS_COMP = 0x01;
inline constexpr std::uint8_t SS_ABORTED = 0x02;
inline constexpr std::uint8_t SS_ABORT_FAIL = 0x03;
inline constexpr std::uint8_t SS_ERR = 0x04;
inline constexpr std::uint8_t SS_INVALID_CMD = 0x80;
inline constexpr std::uint8_t SS_INVALID_HA = 0x81;
inline constexpr std::uint8_t SS_NO_DEVICE = 0x82;
inline constexpr std::uint8_t SS_INVALID_SRB = 0xE0;
inline constexpr std::uint8_t SS_FAILED_INIT = 0xE4;
inline constexpr std::uint8_t SS_ASPI_IS_BUSY = 0xE5;
inline constexpr std::uint8_t SS_BUFFER_TO_BIG = 0xE6;

// Request flags (SRB_Flags).
inline constexpr std::uint8_t SRB_POSTING = 0x01;
inline constexpr std::uint8_t SRB_DIR_IN = 0x08;
inline constexpr std::uint8_t SRB_DIR_OUT = 0x10;
inline constexpr std::uint8_t SRB_EVENT_NOTIFY = 0x40;

// Header common to every block.
namespace srb {
inline constexpr std::size_t SRB_Cmd = 0;
inline constexpr std::size_t SRB_Status = 1;
inline constexpr std::size_t SRB_HaId = 2;
inline constexpr std::size_t SRB_Flags = 3;
inline constexpr std::size_t SRB_Hdr_Rsvd = 4;  // 32-bit
}  // namespace srb

// SRB_HAInquiry, command SC_HA_INQUIRY.
namespace srb_ha_inquiry {
inline constexpr std::size_t kSize = 60;
inline constexpr std::size_t HA_Count = 8;
inline constexpr std::size_t HA_SCSI_ID = 9;
inline constexpr std::size_t HA_ManagerId = 10;   // 16 characters
inline constexpr std::size_t HA_Identifier = 26;  // 16 characters
inline constexpr std::size_t HA_Unique = 42;      // 16 bytes, see below
inline constexpr std::size_t HA_Rsvd1 = 58;       // 16-bit
// Inside HA_Unique: buffer alignment mask (16-bit), residual-byte support
// flags (8-bit), targets per adapter (8-bit), largest transfer (32-bit).
inline constexpr std::size_t HA_Unique_MaxTargets = HA_Unique + 3;
inline constexpr std::size_t HA_Unique_MaxTransfer = HA_Unique + 4;
}  // namespace srb_ha_inquiry

// SRB_GDEVBlock, command SC_GET_DEV_TYPE.
namespace srb_get_dev_type {
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t SRB_Target = 8;
inline constexpr std::size_t SRB_Lun = 9;
inline constexpr std::size_t SRB_DeviceType = 10;
inline constexpr std::size_t SRB_Rsvd1 = 11;
}  // namespace srb_get_dev_type

// SRB_ExecSCSICmd, command SC_EXEC_SCSI_CMD.
namespace srb_exec {
inline constexpr std::size_t kSize = 80;
inline constexpr std::size_t SRB_Target = 8;
inline constexpr std::size_t SRB_Lun = 9;
inline constexpr std::size_t SRB_Rsvd1 = 10;        // 16-bit
inline constexpr std::size_t SRB_BufLen = 12;       // 32-bit
inline constexpr std::size_t SRB_BufPointer = 16;   // 32-bit buffer handle
inline constexpr std::size_t SRB_SenseLen = 20;
inline constexpr std::size_t SRB_CDBLen = 21;
inline constexpr std::size_t SRB_HaStat = 22;
inline constexpr std::size_t SRB_TargStat = 23;
inline constexpr std::size_t SRB_PostProc = 24;     // 32-bit event handle
inline constexpr std::size_t SRB_Rsvd2 = 28;        // 20 bytes
inline constexpr std::size_t CDBByte = 48;          // 16 bytes
inline constexpr std::size_t SenseArea = 64;        // 16 bytes
inline constexpr std::size_t kCdbSize = 16;
inline constexpr std::size_t kSenseAreaSize = 16;
}  // namespace srb_exec

// SRB_Abort, command SC_ABORT_SRB.
namespace srb_abort {
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t SRB_ToAbort = 8;  // 32-bit handle of the block to abort
}  // namespace srb_abort

// SRB_BusDeviceReset, command SC_RESET_DEV.
namespace srb_reset {
inline constexpr std::size_t kSize = 64;
inline constexpr std::size_t SRB_Target = 8;
inline constexpr std::size_t SRB_Lun = 9;
inline constexpr std::size_t SRB_Rsvd1 = 10;      // 12 bytes
inline constexpr std::size_t SRB_HaStat = 22;
inline constexpr std::size_t SRB_TargStat = 23;
inline constexpr std::size_t SRB_PostProc = 24;   // 32-bit event handle
inline constexpr std::size_t SRB_Rsvd2 = 28;      // 4 bytes
inline constexpr std::size_t SRB_Rsvd3 = 32;      // 32 bytes
}  // namespace srb_reset

// Size of the block for a command code; 0 for an unknown command.
std::size_t SrbSizeFor(std::uint8_t command);

// The status byte of a block that the manager may be completing on its own
// thread must be read through this (an acquire load): once it is no longer
// SS_PENDING, every other field the manager wrote is visible. Waiting on the
// block's completion event gives the same guarantee.
std::uint8_t LoadSrbStatus(std::span<std::uint8_t> srb);
// The manager's side: a release store of the status byte.
void StoreSrbStatus(std::span<std::uint8_t> srb, std::uint8_t status);

// The fields of an exec block that describe the command.
struct ExecSrbFields {
    std::uint8_t haId = 0;
    std::uint8_t flags = 0;
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
    std::uint32_t bufLen = 0;
    std::uint32_t bufPointer = 0;
    std::uint8_t senseLen = 0;
    std::uint8_t cdbLen = 0;
    std::uint32_t postProc = 0;
    std::array<std::uint8_t, srb_exec::kCdbSize> cdb{};
};

// Reads an exec block of at least srb_exec::kSize bytes.
ExecSrbFields ReadExecSrb(std::span<const std::uint8_t> srb);

}  // namespace velmora
