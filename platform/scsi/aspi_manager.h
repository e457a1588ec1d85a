#pragma once
// The ASPI-compatible SCSI manager: the two functions the PC program calls
// (GetASPI32SupportInfo, SendASPI32Command) over byte-exact request blocks,
// on top of any ScsiBusModel. Execute and reset requests complete on the
// manager's own worker thread; HA inquiry, get device type and abort complete
// before SendASPI32Command returns.
//
// The blocks' 32-bit pointer fields carry handles from this manager:
//   - SRB_BufPointer: a buffer registered with RegisterBuffer; SRB_BufLen
//     must not exceed its registered length.
//   - SRB_PostProc: an event registered with RegisterEvent.
//   - SRB_ToAbort: the handle of the exec or reset block to abort, which is
//     itself registered with RegisterBuffer.
// Exec and reset blocks must be registered too (RegisterBuffer over the whole
// block) before they are sent: the worker writes results only into memory
// that is registered at that moment, and after Unregister returns it never
// touches that memory again. See docs/scsi.md.
//
// A registered event gets the manager as its helper: a caller that waits on
// the event for a second or more runs its own queued command on its own
// thread, which saves two thread hand-offs per command. The worker watches
// such a run and stops it when the wait ends; the block then stays SS_PENDING
// until it is aborted. Requests nobody waits for that way are run by the
// worker (after kHelpWindow when they name an event).

#include "common/scsi_bus_model.h"
#include "platform/scsi/aspi_handle_registry.h"
#include "platform/scsi/completion_event.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

namespace velmora {

class AspiManager final : public CompletionEvent::Helper {
public:
    // Exec and reset requests that may wait in the queue at once (including
    // the one running); one more is refused with SS_ASPI_IS_BUSY.
    static constexpr std::size_t kQueueCapacity = 4;
    // How long an abort of a running request waits for the device to stop.
    static constexpr int kAbortWaitMs = 1000;
    // How long a request that names an event stays for its waiter to run it
    // before the worker takes it.
    static constexpr std::chrono::milliseconds kHelpWindow{1};

    // The bus must outlive the manager. Tests lengthen the help window to see
    // which thread runs a request.
    explicit AspiManager(ScsiBusModel& bus, std::chrono::milliseconds helpWindow = kHelpWindow);
    // Aborts queued and running requests (each ends with SS_ABORTED and its
    // event signalled) and joins the worker.
    ~AspiManager() override;
    AspiManager(const AspiManager&) = delete;
    AspiManager& operator=(const AspiManager&) = delete;

    // Scans the bus afresh (waiting for a running command to end first).
    // Bits 8-15: SS_COMP, or SS_FAILED_INIT when the bus cannot be reached;
    // bits 0-7: the number of host adapters.
    std::uint32_t GetASPI32SupportInfo();

    // Takes one request block. Returns SS_PENDING for an accepted exec or
    // reset request (the block's status byte stays SS_PENDING until the
    // worker completes it), otherwise the final status, which is also stored
    // in the block's status byte when the block is long enough to hold one
    // (SS_ASPI_IS_BUSY leaves the block untouched). An abort of a running
    // request waits up to kAbortWaitMs for the device to stop.
    std::uint32_t SendASPI32Command(std::span<std::uint8_t> srb);

    // Handle registry; each returns 0 when the registry is full or the
    // argument is empty.
    std::uint32_t RegisterBuffer(std::span<std::uint8_t> memory);
    std::uint32_t RegisterEvent(std::shared_ptr<CompletionEvent> event);
    // After this returns the manager no longer uses what the handle named. A
    // request still running that uses it completes without writing there.
    void Unregister(std::uint32_t handle);

    // CompletionEvent::Helper: runs the oldest queued request on the calling
    // thread when it signals `event` and no request is running; otherwise
    // hands the event's queued requests to the worker at once. A run still
    // going at `deadline` is stopped, and one that ends after it is left
    // pending (Abandoned), its event not signalled.
    bool RunQueuedCommandFor(CompletionEvent& event, std::chrono::steady_clock::time_point deadline) override;
    void HandQueuedCommandFor(CompletionEvent& event) override;

private:
    using Clock = std::chrono::steady_clock;
    // Abandoned: run by a waiter whose wait ended first; the block stays
    // SS_PENDING, as for a command still going on, until it is aborted.
    enum class SlotState : std::uint8_t { Free, Queued, Running, Abandoned };
    struct Request {
        SlotState state = SlotState::Free;
        std::uint64_t ticket = 0;
        Clock::time_point pickUpAt;                        // the worker leaves it until then
        Clock::time_point waiterDeadline = Clock::time_point::max();  // a waiter's run ends by then
        bool abortRequested = false;                       // by an abort or the manager's end
        std::uint8_t command = 0;
        std::uint8_t adapter = 0;
        std::uint8_t target = 0;
        std::uint32_t blockHandle = 0;
        const std::uint8_t* blockAddress = nullptr;  // identifies the block; never read through
        std::uint32_t bufferHandle = 0;
        std::uint32_t eventHandle = 0;
        std::uint8_t senseLen = 0;
        std::uint8_t cdbLen = 0;
        std::array<std::uint8_t, kScsiMaxCdbLength> cdb{};
        ScsiDirection direction = ScsiDirection::None;
        std::vector<std::uint8_t> staging;  // data moved to or from the device; capacity kept
        std::stop_source stop;              // replaced only after it has been used
    };
    struct Scan {
        bool done = false;
        bool reachable = false;
        std::vector<std::array<std::uint8_t, kScsiTargetsPerAdapter>> deviceTypes;
    };

    std::uint8_t HaInquiry(std::span<std::uint8_t> srb);
    std::uint8_t GetDeviceType(std::span<std::uint8_t> srb);
    std::uint8_t QueueExec(std::span<std::uint8_t> srb);
    std::uint8_t QueueReset(std::span<std::uint8_t> srb);
    std::uint8_t Abort(std::span<std::uint8_t> srb);
    // Caller holds m_mutex for these.
    std::uint8_t AdapterCountLocked();
    bool BlockInFlightLocked(const std::uint8_t* block) const;
    Request* FreeSlotLocked();
    Request* OldestQueuedLocked();
    // Makes the queued commands that signal `event` due for the worker now.
    void HandQueuedLocked(CompletionEvent& event);
    bool AnyRunningLocked() const;
    // Stops runs on waiting threads whose wait has ended; gives the earliest
    // end of a wait still ahead (time_point::max() for none).
    Clock::time_point StopOverdueRunsLocked(Clock::time_point now);
    std::uint8_t Enqueue(Request& request, std::span<std::uint8_t> srb);
    void CompleteLocked(Request& request, const ScsiResult& result, bool aborted);

    void EnsureScanned();
    void ScanBus();
    void WorkerLoop();
    // Runs a request this thread marked Running, then completes and frees it;
    // takes and gives back the lock.
    void RunAndComplete(Request& request, std::unique_lock<std::mutex>& lock);
    ScsiResult Run(Request& request);

    ScsiBusModel& m_bus;
    std::mutex m_busMutex;  // one call into the bus at a time

    std::mutex m_mutex;     // everything below
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    AspiHandleRegistry m_registry;
    std::array<Request, kQueueCapacity> m_requests;
    std::uint64_t m_nextTicket = 1;
    Scan m_scan;
    bool m_shuttingDown = false;
    bool m_workerIdle = false;  // the worker sleeps until notified
    // When the sleeping worker looks again by itself (max: only when
    // notified; min: it is awake and looks before it sleeps).
    Clock::time_point m_workerWakeAt = Clock::time_point::min();
    const std::chrono::milliseconds m_helpWindow;

    std::thread m_worker;  // last: it starts after the rest, and the destructor joins it first
};

}  // namespace velmora
