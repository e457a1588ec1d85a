#pragma once
// CAspiSubs: the only code that talks to the SCSI manager. It owns one request
// block of each kind, finds the host adapters and the device type at every
// target, executes one SCSI command at a time and waits for it, aborts an
// outstanding command, and reports the manager's status in message boxes.
// It knows nothing of the sounder beyond the command descriptor blocks.
//
// Every buffer a command transfers into or out of is registered whole with the
// manager on first use and stays registered until this object is destroyed or
// its slot is needed for another buffer, so those buffers must outlive it
// (docs/bathyra-core.md). Transfers of any length within a buffer reuse its
// registration.

#include "platform/host/host.h"
#include "platform/scsi/aspi_manager.h"
#include "platform/scsi/aspi_srb.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

class CAspiSubs {
public:
    // The longest wait for a command's completion event: the firmware
    // operations (tag start and end, Program Tx and PS, Initialize NVM), which
    // may write flash memory for a long time.
    static constexpr std::uint32_t kCompletionWaitMs = 1'000'000;
    // The longest wait for every other command, which a sounder answers at
    // once: a sounder gone silent is noticed within this time (the command is
    // then taken as finished, still pending, and aborted before the next one)
    // instead of holding the program for the whole completion wait.
    static constexpr std::uint32_t kAnswerWaitMs = 10'000;
    // The device-type table covers this many adapters; further adapters are not scanned.
    static constexpr std::uint8_t kMaxAdapters = 8;
    static constexpr std::uint8_t kTargets = 8;
    // How long an abort waits for the aborted block to end, polling every millisecond.
    static constexpr int kAbortPolls = 2000;

    static constexpr std::string_view kExecAbortTimeout = "Timeout error on ExecSRB Abort";
    static constexpr std::string_view kResetAbortTimeout = "Timeout error on ResetSRB Abort";

    // The manager stands in for the host's SCSI manager library and must outlive this object.
    CAspiSubs(Host& host, AspiManager& manager);
    ~CAspiSubs();
    CAspiSubs(const CAspiSubs&) = delete;
    CAspiSubs& operator=(const CAspiSubs&) = delete;

    // 1 success, 0 failure (the manager's status shown unless the event could not be made).
    int InitializeASPI();
    int ScanHostAdapters();

    void SendSCSIInquiry();
    void SendSCSITestUnitReady();
    void SendSCSIRequestSense();
    // `buffer` must hold at least `length` bytes; the transfer never goes past it.
    void SendSCSIReceiveVMRCommand(std::uint16_t length, std::span<std::uint8_t> buffer, std::uint8_t type);
    // Transfers the low 8 bits of `length`, as the command block carries no more.
    void SendSCSISendVMRCommand(std::uint16_t length, std::span<std::uint8_t> buffer, std::uint8_t type);
    void SendBusDeviceReset();

    void AbortExecSRB();
    void AbortResetSRB();

    void ExtractInquiryStrings();

    void ShowAspiError(std::uint32_t status);
    // The detailed report of the last command (status, CDB, target status, sense).
    std::string CommandReportText() const;
    void ShowCommandReport();
    // Shows the report when the last command did not complete without error;
    // 1 when it did, else 0.
    int CheckCommandResult();

    // State.
    std::uint16_t AdapterCount() const { return m_AdapterCount; }
    // Adapters the table covers: the adapter count, at most kMaxAdapters.
    std::uint8_t ScannedAdapterCount() const;
    // 0xFF for no device, a failed query or an adapter beyond the table.
    std::uint8_t DeviceType(std::uint8_t adapter, std::uint8_t target) const;
    std::uint8_t CurrentAdapter() const { return m_CurrentAdapter; }
    std::uint8_t CurrentTarget() const { return m_CurrentTarget; }
    void SetCurrentDevice(std::uint8_t adapter, std::uint8_t target);
    std::string_view VendorIdentification() const { return std::string_view(m_VendorId.data()); }
    std::string_view ProductIdentification() const { return std::string_view(m_ProductId.data()); }
    std::span<const std::uint8_t> InquiryData() const { return m_InquiryData; }
    std::span<const std::uint8_t> SenseData() const { return m_SenseData; }
    // The exec block's status byte (read with acquire order).
    std::uint8_t ExecStatus();
    std::span<const std::uint8_t> ExecBlock() const { return m_ExecSrb; }
    std::uint32_t LastAspiStatus() const { return m_LastAspiStatus; }
    std::uint32_t LastWaitResult() const { return m_LastWaitResult; }
    // 1 while a command sent through the exec block has not ended: from the send
    // until its status is final, including after a wait that timed out.
    std::uint32_t ExecSRBPending() const { return m_ExecSRBPending; }
    std::uint32_t ResetSRBPending() const { return m_ResetSRBPending; }

    // Tests shorten the completion wait to see an outstanding command.
    void SetCompletionWaitMs(std::uint32_t ms) { m_CompletionWaitMs = ms; }
    void SetAnswerWaitMs(std::uint32_t ms) { m_AnswerWaitMs = ms; }
    // The last command's wait ended with the command still running.
    bool LastWaitTimedOut() const;

private:
    enum class Command { Inquiry, RequestSense, TestUnitReady, ReceiveVmr, SendVmr };
    // The commands that get the whole completion wait.
    static bool IsFirmwareOperation(Command command, const std::array<std::uint8_t, 6>& cdb);
    struct Registration {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        std::uint32_t handle = 0;
        std::uint64_t lastUse = 0;
    };

    void InitExecBlock();
    void Execute(Command command, std::uint8_t flags, std::span<std::uint8_t> buffer, std::uint32_t length,
                 const std::array<std::uint8_t, 6>& cdb);
    static std::string_view ErrorMessage(Command command);
    // Aborts a command still running in the exec block before the block is
    // reused; false when it would not end.
    bool EndOutstandingExec();
    bool WaitForFinal(std::span<std::uint8_t> block);
    // The manager's handle of a buffer, registering it on first use; 0 when the manager refuses it.
    std::uint32_t HandleFor(std::span<std::uint8_t> buffer);
    std::uint32_t BlockHandle(std::span<std::uint8_t> block);

    Host& m_host;
    AspiManager& m_manager;

    std::array<std::uint8_t, srb_ha_inquiry::kSize> m_HaInquirySrb{};
    std::array<std::uint8_t, srb_get_dev_type::kSize> m_DevTypeSrb{};
    std::array<std::uint8_t, srb_exec::kSize> m_ExecSrb{};
    std::array<std::uint8_t, srb_abort::kSize> m_AbortSrb{};
    std::array<std::uint8_t, srb_reset::kSize> m_ResetSrb{};
    std::shared_ptr<CompletionEvent> m_pCompletionEvent;
    std::uint32_t m_EventHandle = 0;

    std::uint8_t m_LastDeviceType = 0xFF;
    std::uint32_t m_LastWaitResult = 0;
    std::uint32_t m_LastAspiStatus = 0;
    std::uint32_t m_ExecSRBPending = 0;
    std::uint32_t m_ResetSRBPending = 0;
    std::uint16_t m_AdapterCount = 0;
    std::uint8_t m_CurrentAdapter = 0;
    std::uint8_t m_CurrentTarget = 0;
    std::uint8_t m_CurrentLun = 0;
    std::array<std::array<std::uint8_t, kTargets>, kMaxAdapters> m_DeviceTypes{};
    std::array<std::uint8_t, 32> m_InquiryData{};
    std::array<std::uint8_t, 18> m_SenseData{};
    std::array<char, 9> m_VendorId{};
    std::array<char, 17> m_ProductId{};
    std::uint32_t m_CompletionWaitMs = kCompletionWaitMs;
    std::uint32_t m_AnswerWaitMs = kAnswerWaitMs;

    std::array<Registration, 24> m_Registrations{};
    std::uint64_t m_RegistrationClock = 0;
};

}  // namespace velmora
