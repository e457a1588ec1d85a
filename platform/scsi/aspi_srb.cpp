/*
 * Gives each command code its block size, reads and writes a block's status byte atomically so
 * that the other fields written before it become visible, and copies an exec block's command
 * fields into a struct.
 */
#include "platform/scsi/aspi_srb.h"

#include "common/byte_order.h"

#include <atomic>

namespace velmora {

// 0 marks an unknown command code; the five known codes map to their kSize constants (e.g.
// SC_EXEC_SCSI_CMD gives 80).
std::size_t SrbSizeFor(std::uint8_t command) {
    switch (command) {
    case SC_HA_INQUIRY: return srb_ha_inquiry::kSize;
    case SC_GET_DEV_TYPE: return srb_get_dev_type::kSize;
    case SC_EXEC_SCSI_CMD: return srb_exec::kSize;
    case SC_ABORT_SRB: return srb_abort::kSize;
    case SC_RESET_DEV: return srb_reset::kSize;
    default: return 0;
    }
}

std::uint8_t LoadSrbStatus(std::span<std::uint8_t> srb) {
    // The acquire load pairs with the release store in StoreSrbStatus.
    return std::atomic_ref<std::uint8_t>(srb[srb::SRB_Status]).load(std::memory_order_acquire);
}

void StoreSrbStatus(std::span<std::uint8_t> srb, std::uint8_t status) {
    std::atomic_ref<std::uint8_t>(srb[srb::SRB_Status]).store(status, std::memory_order_release);
}

ExecSrbFields ReadExecSrb(std::span<const std::uint8_t> srb) {
    using namespace srb_exec;
    const std::uint8_t* p = srb.data();
    ExecSrbFields f;
    f.haId = p[srb::SRB_HaId];
    f.flags = p[srb::SRB_Flags];
    f.target = p[SRB_Target];
    f.lun = p[SRB_Lun];
    // The 32-bit fields are stored little-endian in the block.
    f.bufLen = LoadU32LE(p + SRB_BufLen);
    f.bufPointer = LoadU32LE(p + SRB_BufPointer);
    f.senseLen = p[SRB_SenseLen];
    f.cdbLen = p[SRB_CDBLen];
    f.postProc = LoadU32LE(p + SRB_PostProc);
    // All 16 CDB bytes are copied whatever cdbLen says, so the block must hold at least
    // srb_exec::kSize bytes.
    for (std::size_t i = 0; i < kCdbSize; ++i) f.cdb[i] = p[CDBByte + i];
    return f;
}

}  // namespace velmora
