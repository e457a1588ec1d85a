/*
 * Drives SCSI commands through an ASPI-style manager by filling fixed byte request blocks and
 * reading their status bytes back. ScanHostAdapters fills a table of device types per adapter and
 * target, and SetCurrentDevice picks the target that the exec and reset blocks address. Execute
 * will not rewrite the exec block while an earlier command still runs. It registers the block and
 * its data buffer with the manager, sends the block and waits on the completion event set up by
 * InitializeASPI. The abort methods and EndOutstandingExec clear a pending command, and the report
 * methods turn the block's status, target status and sense bytes into text.
 */
#include "bathyra/scsi/aspi_subs.h"

#include "bathyra/scsi/sounder_command_set.h"
#include "bathyra/scsi/status_texts.h"
#include "common/byte_order.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace velmora {

namespace {

// The length of the sense area requested in every exec block.
constexpr std::uint8_t kSenseLength = 14;
// Every command uses a 6-byte CDB.
constexpr std::uint8_t kCdbLength = 6;
// Every block asks for event notification; the direction bit is added only when data moves.
constexpr std::uint8_t kFlagsNoData = SRB_EVENT_NOTIFY;
constexpr std::uint8_t kFlagsDataIn = SRB_EVENT_NOTIFY | SRB_DIR_IN;
constexpr std::uint8_t kFlagsDataOut = SRB_EVENT_NOTIFY | SRB_DIR_OUT;

}  // namespace

std::string_view CAspiSubs::ErrorMessage(Command command) {
    switch (command) {
    case Command::Inquiry: return kInquiryError;
    case Command::RequestSense: return kRequestSenseError;
    case Command::TestUnitReady: return kTestUnitReadyError;
    case Command::ReceiveVmr: return kReceiveVmrError;
    case Command::SendVmr: return kSendVmrError;
    }
    // Reached only for a value outside the enum.
    return kSendVmrError;
}

CAspiSubs::CAspiSubs(Host& host, AspiManager& manager) : m_host(host), m_manager(manager) {
    // 0xFF marks "no device" in every cell until a scan fills the table.
    for (auto& row : m_DeviceTypes) row.fill(0xFF);
}

CAspiSubs::~CAspiSubs() {
    // After Unregister the manager never writes into these buffers again, even
    // for a command that is still running.
    for (Registration& r : m_Registrations) {
        // Every registered buffer and block, and then the event, is released.
        if (r.handle != 0) m_manager.Unregister(r.handle);
    }
    if (m_EventHandle != 0) m_manager.Unregister(m_EventHandle);
}

int CAspiSubs::InitializeASPI() {
    // The event is registered only once; later calls just scan again.
    if (!m_pCompletionEvent) {
        auto event = std::make_shared<CompletionEvent>();
        const std::uint32_t handle = m_manager.RegisterEvent(event);
        // No message is shown when the manager refuses the event.
        if (handle == 0) return 0;
        m_pCompletionEvent = std::move(event);
        m_EventHandle = handle;
    }
    if (ScanHostAdapters() != 1) {
        ShowAspiError(m_LastAspiStatus);
        return 0;
    }
    return 1;
}

int CAspiSubs::ScanHostAdapters() {
    const std::uint32_t info = m_manager.GetASPI32SupportInfo();
    // The status sits in bits 8-15 and the adapter count in the low byte; info 0x0102 gives status
    // 0x01 and 2 adapters.
    m_LastAspiStatus = (info >> 8) & 0xFFu;
    if (m_LastAspiStatus != SS_COMP) return 0;
    m_AdapterCount = static_cast<std::uint16_t>(info & 0xFFu);
    // Cleared again so that adapters or targets gone since the last scan read 0xFF.
    for (auto& row : m_DeviceTypes) row.fill(0xFF);

    // The current adapter and target serve as loop counters and keep their end values afterwards,
    // until SetCurrentDevice is called.
    for (m_CurrentAdapter = 0; m_CurrentAdapter < ScannedAdapterCount(); ++m_CurrentAdapter) {
        m_HaInquirySrb.fill(0);
        m_HaInquirySrb[srb::SRB_Cmd] = SC_HA_INQUIRY;
        m_HaInquirySrb[srb::SRB_HaId] = m_CurrentAdapter;
        (void)m_manager.SendASPI32Command(m_HaInquirySrb);

        for (m_CurrentTarget = 0; m_CurrentTarget < kTargets; ++m_CurrentTarget) {
            m_DevTypeSrb.fill(0);
            m_DevTypeSrb[srb::SRB_Cmd] = SC_GET_DEV_TYPE;
            m_DevTypeSrb[srb::SRB_HaId] = m_CurrentAdapter;
            m_DevTypeSrb[srb_get_dev_type::SRB_Target] = m_CurrentTarget;
            m_DevTypeSrb[srb_get_dev_type::SRB_Lun] = 0;
            const std::uint32_t status = m_manager.SendASPI32Command(m_DevTypeSrb);
            // A failed query records 0xFF, the same as no device.
            m_LastDeviceType = status == SS_COMP ? m_DevTypeSrb[srb_get_dev_type::SRB_DeviceType] : 0xFF;
            m_DeviceTypes[m_CurrentAdapter][m_CurrentTarget] = m_LastDeviceType;
        }
    }
    return 1;
}

std::uint8_t CAspiSubs::ScannedAdapterCount() const {
    // An adapter count of 12 scans only 8.
    return static_cast<std::uint8_t>(std::min<std::uint16_t>(m_AdapterCount, kMaxAdapters));
}

std::uint8_t CAspiSubs::DeviceType(std::uint8_t adapter, std::uint8_t target) const {
    if (adapter >= ScannedAdapterCount() || target >= kTargets) return 0xFF;
    return m_DeviceTypes[adapter][target];
}

void CAspiSubs::SetCurrentDevice(std::uint8_t adapter, std::uint8_t target) {
    m_CurrentAdapter = adapter;
    m_CurrentTarget = target;
    m_CurrentLun = 0;
}

std::uint8_t CAspiSubs::ExecStatus() { return LoadSrbStatus(m_ExecSrb); }

std::uint32_t CAspiSubs::HandleFor(std::span<std::uint8_t> buffer) {
    if (buffer.empty()) return 0;
    // The clock orders registrations by last use so that the oldest can be replaced.
    ++m_RegistrationClock;
    for (Registration& r : m_Registrations) {
        // A span inside a registered buffer reuses that buffer's handle: with 32 bytes registered
        // at p, the span p+8 of length 10 fits.
        if (r.handle != 0 && buffer.data() >= r.data && buffer.data() + buffer.size() <= r.data + r.size) {
            r.lastUse = m_RegistrationClock;
            return r.handle;
        }
    }
    // A span that does not fit any registration takes the slot of one that
    // starts at the same place (the same buffer seen larger), else a free slot,
    // else the slot used longest ago. Only called while no command runs, so a
    // released registration is never in use by the manager.
    Registration* slot = nullptr;
    for (Registration& r : m_Registrations) {
        if (r.handle != 0 && r.data == buffer.data()) {
            slot = &r;
            break;
        }
    }
    if (slot == nullptr) {
        for (Registration& r : m_Registrations) {
            if (r.handle == 0) {
                slot = &r;
                break;
            }
        }
    }
    if (slot == nullptr) {
        // Every slot is taken, so the one with the smallest lastUse is replaced.
        slot = &*std::min_element(m_Registrations.begin(), m_Registrations.end(),
                                  [](const Registration& a, const Registration& b) { return a.lastUse < b.lastUse; });
    }
    if (slot->handle != 0) {
        // The old registration is released before its slot is reused.
        m_manager.Unregister(slot->handle);
        *slot = Registration{};
    }
    const std::uint32_t handle = m_manager.RegisterBuffer(buffer);
    // On refusal the slot stays empty and 0 goes to the caller.
    if (handle == 0) return 0;
    *slot = Registration{buffer.data(), buffer.size(), handle, m_RegistrationClock};
    return handle;
}

std::uint32_t CAspiSubs::BlockHandle(std::span<std::uint8_t> block) { return HandleFor(block); }

void CAspiSubs::InitExecBlock() {
    m_ExecSrb.fill(0);
    m_ExecSrb[srb::SRB_Cmd] = SC_EXEC_SCSI_CMD;
    m_ExecSrb[srb::SRB_HaId] = m_CurrentAdapter;
    m_ExecSrb[srb::SRB_Flags] = kFlagsNoData;
    m_ExecSrb[srb_exec::SRB_Target] = m_CurrentTarget;
    m_ExecSrb[srb_exec::SRB_Lun] = m_CurrentLun;
    m_ExecSrb[srb_exec::SRB_SenseLen] = kSenseLength;
    m_ExecSrb[srb_exec::SRB_CDBLen] = kCdbLength;
    // The event handle in the post-processing field lets the manager signal the completion event.
    StoreU32LE(m_ExecSrb.data() + srb_exec::SRB_PostProc, m_EventHandle);
}

bool CAspiSubs::LastWaitTimedOut() const { return m_LastWaitResult == kWaitTimeout; }

bool CAspiSubs::IsFirmwareOperation(Command command, const std::array<std::uint8_t, 6>& cdb) {
    if (command != Command::SendVmr) return false;
    switch (cdb[2]) {
    case block_type::kProgramTx:
    case block_type::kTagStart:
    case block_type::kTagEnd:
    case block_type::kProgramPs:
    case block_type::kInitializeNvm: return true;
    default: return false;
    }
}

bool CAspiSubs::EndOutstandingExec() {
    // An abort is sent only for a command that was sent and still reads as pending; the status is
    // checked again afterwards.
    if (m_ExecSRBPending != 0 && ExecStatus() == SS_PENDING) AbortExecSRB();
    if (ExecStatus() == SS_PENDING && m_ExecSRBPending != 0) return false;
    m_ExecSRBPending = 0;
    return true;
}

bool CAspiSubs::WaitForFinal(std::span<std::uint8_t> block) {
    // Polls at most kAbortPolls times, about one millisecond apart.
    for (int i = 0; i < kAbortPolls && LoadSrbStatus(block) == SS_PENDING; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return LoadSrbStatus(block) != SS_PENDING;
}

void CAspiSubs::Execute(Command command, std::uint8_t flags, std::span<std::uint8_t> buffer, std::uint32_t length,
                        const std::array<std::uint8_t, 6>& cdb) {
    // The block must not be written while the manager may still complete it;
    // a command that would not stop leaves the new one refused as busy.
    if (!EndOutstandingExec()) {
        m_LastWaitResult = kWaitTimeout;  // the device still has not answered the last one
        m_LastAspiStatus = SS_ASPI_IS_BUSY;
        m_host.ShowMessage(ErrorMessage(command), MessageIcon::Error);
        ShowAspiError(m_LastAspiStatus);
        return;
    }

    // 1-2. Common initialisation, then the command's own settings.
    m_LastWaitResult = 0;
    InitExecBlock();
    // The length is clipped to the buffer: 300 bytes asked into a 256-byte buffer transfer 256. A
    // zero length sends no-data flags and a null buffer handle.
    const std::uint32_t bufLen = std::min<std::uint32_t>(length, static_cast<std::uint32_t>(buffer.size()));
    m_ExecSrb[srb::SRB_Flags] = bufLen > 0 ? flags : kFlagsNoData;
    StoreU32LE(m_ExecSrb.data() + srb_exec::SRB_BufLen, bufLen);
    // The block first, so that a buffer registration never takes its slot;
    // each buffer is registered whole, once, whatever length a transfer uses.
    (void)BlockHandle(m_ExecSrb);
    StoreU32LE(m_ExecSrb.data() + srb_exec::SRB_BufPointer, bufLen > 0 ? HandleFor(buffer) : 0);
    std::copy(cdb.begin(), cdb.end(), m_ExecSrb.begin() + srb_exec::CDBByte);

    // 3-5. Send; wait while the manager runs it.
    m_ExecSRBPending = 1;
    m_LastAspiStatus = m_manager.SendASPI32Command(m_ExecSrb);
    if (m_LastAspiStatus != SS_ASPI_IS_BUSY && ExecStatus() == SS_PENDING) {
        // With the defaults, firmware operations wait 1,000,000 ms and every other command waits
        // min(10,000, 1,000,000) = 10,000 ms.
        const std::uint32_t waitMs = IsFirmwareOperation(command, cdb) ? m_CompletionWaitMs
                                                                       : std::min(m_AnswerWaitMs, m_CompletionWaitMs);
        m_LastWaitResult = m_pCompletionEvent ? m_pCompletionEvent->Wait(waitMs) : kWaitTimeout;
        if (command == Command::TestUnitReady && m_pCompletionEvent) m_pCompletionEvent->Reset();
    } else {
        // 6. Rejected at once.
        const std::uint32_t s = m_LastAspiStatus;
        // These statuses bring no message box, and neither does no-device for an Inquiry.
        const bool quiet = s == SS_COMP || s == SS_PENDING || s == SS_ERR ||
                           (command == Command::Inquiry && s == SS_NO_DEVICE);
        if (!quiet) {
            m_host.ShowMessage(ErrorMessage(command), MessageIcon::Error);
            ShowAspiError(s);
        }
    }
    // 7. A command whose wait timed out is still running: it stays pending, so
    // that it is aborted before the block is reused or the layer goes away.
    m_ExecSRBPending = (m_LastAspiStatus != SS_ASPI_IS_BUSY && ExecStatus() == SS_PENDING) ? 1 : 0;
}

void CAspiSubs::SendSCSIInquiry() {
    m_InquiryData.fill(0);
    Execute(Command::Inquiry, kFlagsDataIn, m_InquiryData, kInquiryLength, InquiryCdb());
}

void CAspiSubs::SendSCSIRequestSense() {
    m_SenseData.fill(0);
    Execute(Command::RequestSense, kFlagsDataIn, m_SenseData, kSenseDataLength, RequestSenseCdb());
}

void CAspiSubs::SendSCSITestUnitReady() {
    Execute(Command::TestUnitReady, kFlagsNoData, {}, 0, TestUnitReadyCdb());
}

void CAspiSubs::SendSCSIReceiveVMRCommand(std::uint16_t length, std::span<std::uint8_t> buffer, std::uint8_t type) {
    Execute(Command::ReceiveVmr, kFlagsDataIn, buffer, length, ReceiveVmrCdb(length, type));
}

void CAspiSubs::SendSCSISendVMRCommand(std::uint16_t length, std::span<std::uint8_t> buffer, std::uint8_t type) {
    // Only the low byte of the length is transferred: a length of 300 transfers 44 bytes.
    Execute(Command::SendVmr, kFlagsDataOut, buffer, length & 0xFFu, SendVmrCdb(length, type));
}

void CAspiSubs::SendBusDeviceReset() {
    // A reset still running in the reset block is aborted before the block is rewritten.
    if (m_ResetSRBPending != 0 && LoadSrbStatus(m_ResetSrb) == SS_PENDING) AbortResetSRB();
    m_ResetSrb.fill(0);
    m_ResetSrb[srb::SRB_Cmd] = SC_RESET_DEV;
    m_ResetSrb[srb::SRB_HaId] = m_CurrentAdapter;
    m_ResetSrb[srb::SRB_Flags] = SRB_EVENT_NOTIFY;
    m_ResetSrb[srb_reset::SRB_Target] = m_CurrentTarget;
    m_ResetSrb[srb_reset::SRB_Lun] = 0;
    StoreU32LE(m_ResetSrb.data() + srb_reset::SRB_PostProc, m_EventHandle);
    (void)BlockHandle(m_ResetSrb);

    m_ResetSRBPending = 1;
    m_LastAspiStatus = m_manager.SendASPI32Command(m_ResetSrb);
    if (m_LastAspiStatus != SS_ASPI_IS_BUSY && LoadSrbStatus(m_ResetSrb) == SS_PENDING) {
        // A reset always gets the whole completion wait.
        m_LastWaitResult = m_pCompletionEvent ? m_pCompletionEvent->Wait(m_CompletionWaitMs) : kWaitTimeout;
    } else if (m_LastAspiStatus != SS_COMP && m_LastAspiStatus != SS_PENDING && m_LastAspiStatus != SS_ERR) {
        m_host.ShowMessage(kBusDeviceResetError, MessageIcon::Error);
        ShowAspiError(m_LastAspiStatus);
    }
    // As with the exec block, a reset still running after the wait stays marked pending.
    m_ResetSRBPending = (m_LastAspiStatus != SS_ASPI_IS_BUSY && LoadSrbStatus(m_ResetSrb) == SS_PENDING) ? 1 : 0;
}

void CAspiSubs::AbortExecSRB() {
    m_AbortSrb.fill(0);
    m_AbortSrb[srb::SRB_Cmd] = SC_ABORT_SRB;
    m_AbortSrb[srb::SRB_HaId] = m_CurrentAdapter;
    StoreU32LE(m_AbortSrb.data() + srb_abort::SRB_ToAbort, BlockHandle(m_ExecSrb));
    m_LastAspiStatus = m_manager.SendASPI32Command(m_AbortSrb);
    // When the block does not end in time, m_ExecSRBPending stays 1, so EndOutstandingExec fails
    // and the next command is refused as busy.
    if (!WaitForFinal(m_ExecSrb)) {
        m_host.ShowMessage(kExecAbortTimeout, MessageIcon::Error);
        return;
    }
    m_ExecSRBPending = 0;
}

void CAspiSubs::AbortResetSRB() {
    m_AbortSrb.fill(0);
    m_AbortSrb[srb::SRB_Cmd] = SC_ABORT_SRB;
    m_AbortSrb[srb::SRB_HaId] = m_CurrentAdapter;
    StoreU32LE(m_AbortSrb.data() + srb_abort::SRB_ToAbort, BlockHandle(m_ResetSrb));
    m_LastAspiStatus = m_manager.SendASPI32Command(m_AbortSrb);
    if (!WaitForFinal(m_ResetSrb)) {
        m_host.ShowMessage(kResetAbortTimeout, MessageIcon::Error);
        return;
    }
    m_ResetSRBPending = 0;
}

void CAspiSubs::ExtractInquiryStrings() {
    // Standard INQUIRY data: bytes 8-15 hold the vendor identification and bytes 16-31 the product
    // identification; each copy is ended with a zero.
    std::copy_n(m_InquiryData.begin() + 8, 8, m_VendorId.begin());
    m_VendorId[8] = '\0';
    std::copy_n(m_InquiryData.begin() + 16, 16, m_ProductId.begin());
    m_ProductId[16] = '\0';
}

void CAspiSubs::ShowAspiError(std::uint32_t status) { m_host.ShowMessage(AspiStatusText(status), MessageIcon::Error); }

std::string CAspiSubs::CommandReportText() const {
    const std::uint8_t* b = m_ExecSrb.data();
    char cdb[64];
    std::snprintf(cdb, sizeof cdb, "CDB: %2.2x %2.2x %2.2x %2.2x %2.2x %2.2x", b[srb_exec::CDBByte],
                  b[srb_exec::CDBByte + 1], b[srb_exec::CDBByte + 2], b[srb_exec::CDBByte + 3],
                  b[srb_exec::CDBByte + 4], b[srb_exec::CDBByte + 5]);
    std::string text;
    text += AspiStatusText(b[srb::SRB_Status]);
    text += '\n';
    text += cdb;
    text += '\n';
    text += TargetStatusText(b[srb_exec::SRB_TargStat]);
    text += '\n';
    // Fixed-format sense data: the sense key is the low nibble of byte 2, and byte 12 holds the
    // additional sense code.
    text += SenseKeyText(b[srb_exec::SenseArea + 2] & 0x0Fu);
    text += '\n';
    text += AdditionalSenseCodeText(b[srb_exec::SenseArea + 12]);
    text += '\n';
    return text;
}

void CAspiSubs::ShowCommandReport() { m_host.ShowMessage(CommandReportText(), MessageIcon::Error); }

int CAspiSubs::CheckCommandResult() {
    // Any status other than complete shows the full report.
    if (ExecStatus() == SS_COMP) return 1;
    ShowCommandReport();
    return 0;
}

}  // namespace velmora
