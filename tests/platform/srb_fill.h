/*
 * Inline helpers that zero an SRB and write only the fields one ASPI command type needs, at the
 * offsets from aspi_srb.h. Each helper clears exactly its block type's size, so the span must be
 * at least that long. Multi-byte fields are stored little-endian. The buffer, event and abort
 * fields take handles returned by the manager's Register calls.
 */
#pragma once
// Request blocks filled the way the PC program's SCSI layer fills them.

#include "common/byte_order.h"
#include "platform/scsi/aspi_srb.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace velmora::test {

inline void FillExecSrb(std::span<std::uint8_t> srb, std::uint8_t ha, std::uint8_t target, std::uint8_t flags,
                        std::uint32_t bufLen, std::uint32_t bufHandle, std::uint32_t eventHandle,
                        std::initializer_list<std::uint8_t> cdb) {
    using namespace srb_exec;
    // Zeroing first means a reused SRB carries no old status, sense or CDB bytes into the next
    // command.
    std::fill_n(srb.begin(), kSize, std::uint8_t{0});
    srb[srb::SRB_Cmd] = SC_EXEC_SCSI_CMD;
    srb[srb::SRB_HaId] = ha;
    srb[srb::SRB_Flags] = flags;
    srb[SRB_Target] = target;
    StoreU32LE(srb.data() + SRB_BufLen, bufLen);
    StoreU32LE(srb.data() + SRB_BufPointer, bufHandle);
    srb[SRB_SenseLen] = 14;
    // The CDB length comes from the list's size, so a six-byte list gives 6.
    srb[SRB_CDBLen] = static_cast<std::uint8_t>(cdb.size());
    // With SRB_EVENT_NOTIFY set, the manager signals the event registered under this handle when
    // the command ends.
    StoreU32LE(srb.data() + SRB_PostProc, eventHandle);
    std::copy(cdb.begin(), cdb.end(), srb.begin() + CDBByte);
}

inline void FillResetSrb(std::span<std::uint8_t> srb, std::uint8_t ha, std::uint8_t target,
                         std::uint32_t eventHandle) {
    std::fill_n(srb.begin(), srb_reset::kSize, std::uint8_t{0});
    srb[srb::SRB_Cmd] = SC_RESET_DEV;
    srb[srb::SRB_HaId] = ha;
    // Reset always completes through the event, so callers wait for it as they do for an exec.
    srb[srb::SRB_Flags] = SRB_EVENT_NOTIFY;
    srb[srb_reset::SRB_Target] = target;
    StoreU32LE(srb.data() + srb_reset::SRB_PostProc, eventHandle);
}

inline void FillAbortSrb(std::span<std::uint8_t> srb, std::uint8_t ha, std::uint32_t toAbort) {
    std::fill_n(srb.begin(), srb_abort::kSize, std::uint8_t{0});
    srb[srb::SRB_Cmd] = SC_ABORT_SRB;
    srb[srb::SRB_HaId] = ha;
    // The block to abort is named by the handle it was registered under.
    StoreU32LE(srb.data() + srb_abort::SRB_ToAbort, toAbort);
}

inline void FillGetDevTypeSrb(std::span<std::uint8_t> srb, std::uint8_t ha, std::uint8_t target) {
    std::fill_n(srb.begin(), srb_get_dev_type::kSize, std::uint8_t{0});
    srb[srb::SRB_Cmd] = SC_GET_DEV_TYPE;
    srb[srb::SRB_HaId] = ha;
    srb[srb_get_dev_type::SRB_Target] = target;
}

// Host adapter inquiry needs only the command code and the adapter.
inline void FillHaInquirySrb(std::span<std::uint8_t> srb, std::uint8_t ha) {
    std::fill_n(srb.begin(), srb_ha_inquiry::kSize, std::uint8_t{0});
    srb[srb::SRB_Cmd] = SC_HA_INQUIRY;
    srb[srb::SRB_HaId] = ha;
}

}  // namespace velmora::test
