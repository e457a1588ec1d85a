/*
 * Acts as a client of the sim SCSI manager. The constructor registers an exec request block, a
 * data buffer and an event with the manager, and the destructor unregisters them. Start fills the
 * exec block with the adapter, target, flags, length, CDB and the buffer and event handles, then
 * sends it. Wait blocks on the event while the status is pending and copies out the status, sense
 * and data, and Exec fills the buffer and runs both steps. Every command reuses the one exec block
 * and buffer, so each command must be waited for before the next Start.
 */
#include "aspi_client.h"

#include "common/byte_order.h"
#include "platform/srb_fill.h"

#include <algorithm>
#include <cstring>

namespace velmora::test {

// The exec block, buffer and event reach the manager only through these handles, which Start
// writes into the exec block.
AspiClient::AspiClient(ScsiBusModel& bus) : m_manager(bus) {
    m_execHandle = m_manager.RegisterBuffer(m_exec);
    m_bufferHandle = m_manager.RegisterBuffer(m_buffer);
    m_eventHandle = m_manager.RegisterEvent(m_event);
}

AspiClient::~AspiClient() {
    m_manager.Unregister(m_execHandle);
    m_manager.Unregister(m_bufferHandle);
    m_manager.Unregister(m_eventHandle);
}

// Sends a get-device-type request and reads the type from the same block. The manager's return
// value is ignored, so a failed query returns the zero the block was initialised with, as the
// zero-adapter test expects.
std::uint8_t AspiClient::DeviceType(std::uint8_t adapter, std::uint8_t target) {
    std::array<std::uint8_t, srb_get_dev_type::kSize> block{};
    FillGetDevTypeSrb(block, adapter, target);
    (void)m_manager.SendASPI32Command(block);
    return block[srb_get_dev_type::SRB_DeviceType];
}

void AspiClient::Start(std::uint8_t adapter, std::uint8_t target, std::uint8_t flags, std::uint32_t length,
                       std::span<const std::uint8_t> cdb) {
    // Clearing the whole block removes the previous command's status, sense and fields before the
    // new ones are written.
    std::fill_n(m_exec.begin(), m_exec.size(), std::uint8_t{0});
    m_exec[srb::SRB_Cmd] = SC_EXEC_SCSI_CMD;
    m_exec[srb::SRB_HaId] = adapter;
    m_exec[srb::SRB_Flags] = flags;
    m_exec[srb_exec::SRB_Target] = target;
    StoreU32LE(m_exec.data() + srb_exec::SRB_BufLen, length);
    StoreU32LE(m_exec.data() + srb_exec::SRB_BufPointer, m_bufferHandle);
    m_exec[srb_exec::SRB_SenseLen] = 14;
    m_exec[srb_exec::SRB_CDBLen] = static_cast<std::uint8_t>(cdb.size());
    // With SRB_EVENT_NOTIFY set, the event handle in the post-proc field is what the manager
    // signals when the command completes.
    StoreU32LE(m_exec.data() + srb_exec::SRB_PostProc, m_eventHandle);
    std::copy(cdb.begin(), cdb.end(), m_exec.begin() + srb_exec::CDBByte);
    (void)m_manager.SendASPI32Command(m_exec);
}

AspiOutcome AspiClient::Wait(std::uint32_t length) {
    AspiOutcome o;
    // Waits only while the status is pending, so commands refused or finished at once return
    // immediately. The wait's result is ignored, so a timeout still reads whatever status the
    // block holds.
    if (LoadSrbStatus(m_exec) == SS_PENDING) (void)m_event->Wait(30000);
    o.status = LoadSrbStatus(m_exec);
    o.hostStatus = m_exec[srb_exec::SRB_HaStat];
    o.targetStatus = m_exec[srb_exec::SRB_TargStat];
    // Copies 16 bytes from the sense area even though Start asked for 14, so the last two bytes
    // are whatever that area holds.
    std::copy_n(m_exec.begin() + srb_exec::SenseArea, 16, o.sense.begin());
    // The data is cut to the requested length and never runs past the buffer's size.
    o.data.assign(m_buffer.begin(), m_buffer.begin() + std::min<std::size_t>(length, m_buffer.size()));
    return o;
}

AspiOutcome AspiClient::Exec(std::uint8_t adapter, std::uint8_t target, std::uint8_t flags, std::uint32_t length,
                             std::span<const std::uint8_t> cdb, std::span<const std::uint8_t> out) {
    // Zeroing the buffer keeps an earlier command's data out of this command's result; `out` is
    // copied in only as far as the buffer reaches.
    std::fill(m_buffer.begin(), m_buffer.end(), std::uint8_t{0});
    std::copy_n(out.begin(), std::min(out.size(), m_buffer.size()), m_buffer.begin());
    Start(adapter, target, flags, length, cdb);
    return Wait(length);
}

std::uint8_t AspiClient::AbortExec() {
    std::array<std::uint8_t, srb_abort::kSize> block{};
    // The abort names the adapter of the last exec block and that block's handle.
    FillAbortSrb(block, m_exec[srb::SRB_HaId], m_execHandle);
    return static_cast<std::uint8_t>(m_manager.SendASPI32Command(block));
}

AspiOutcome AspiClient::Inquiry(std::uint8_t adapter, std::uint8_t target) {
    // An allocation length of 0x20 asks for 32 bytes, which matches the transfer length and the 32
    // bytes InquiryProduct reads.
    const std::uint8_t cdb[6] = {0x12, 0, 0, 0, 0x20, 0};
    return Exec(adapter, target, SRB_EVENT_NOTIFY | SRB_DIR_IN, 32, cdb);
}

AspiOutcome AspiClient::TestUnitReady(std::uint8_t adapter, std::uint8_t target) {
    const std::uint8_t cdb[6] = {0, 0, 0, 0, 0, 0};
    return Exec(adapter, target, SRB_EVENT_NOTIFY, 0, cdb);
}

AspiOutcome AspiClient::RequestSense(std::uint8_t adapter, std::uint8_t target) {
    const std::uint8_t cdb[6] = {0x03, 0, 0, 0, 0x12, 0};
    return Exec(adapter, target, SRB_EVENT_NOTIFY | SRB_DIR_IN, 18, cdb);
}

AspiOutcome AspiClient::Receive(std::uint8_t adapter, std::uint8_t target, std::uint8_t type, std::uint16_t length) {
    // The length is split big-endian into CDB bytes 3 and 4; for example, 10 becomes 0x00 and
    // 0x0A.
    const std::uint8_t cdb[6] = {0x09, 0, type, static_cast<std::uint8_t>(length >> 8),
                                 static_cast<std::uint8_t>(length), 0};
    return Exec(adapter, target, SRB_EVENT_NOTIFY | SRB_DIR_IN, length, cdb);
}

AspiOutcome AspiClient::Send(std::uint8_t adapter, std::uint8_t target, std::uint8_t type,
                             std::span<const std::uint8_t> block) {
    // Only one CDB byte holds the block size, and the transfer length is masked the same way, so a
    // 300-byte block sends 300 & 0xFF = 44 bytes. The out direction is set only when there is a
    // block to send.
    const std::uint8_t cdb[6] = {0x0B, 0, type, 0, static_cast<std::uint8_t>(block.size()), 0};
    return Exec(adapter, target, SRB_EVENT_NOTIFY | (block.empty() ? 0 : SRB_DIR_OUT),
                static_cast<std::uint32_t>(block.size() & 0xFF), cdb, block);
}

// Vendor text is inquiry bytes 8–15 and product text is bytes 16–31. Each helper returns an empty
// string when the data is too short.
std::string InquiryVendor(const AspiOutcome& inquiry) {
    return inquiry.data.size() >= 16 ? std::string(inquiry.data.begin() + 8, inquiry.data.begin() + 16) : "";
}

std::string InquiryProduct(const AspiOutcome& inquiry) {
    return inquiry.data.size() >= 32 ? std::string(inquiry.data.begin() + 16, inquiry.data.begin() + 32) : "";
}

}  // namespace velmora::test
