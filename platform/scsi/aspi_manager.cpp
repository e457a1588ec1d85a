#include "platform/scsi/aspi_manager.h"

#include "common/byte_order.h"
#include "platform/scsi/aspi_srb.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

namespace velmora {

namespace {

constexpr std::uint8_t kHostAdapterScsiId = 7;
constexpr char kManagerId[] = "Velmora ASPI";

void StoreText(std::span<std::uint8_t> srb, std::size_t offset, std::size_t width, const std::string& text) {
    std::fill_n(srb.begin() + static_cast<std::ptrdiff_t>(offset), width, std::uint8_t{0});
    std::memcpy(srb.data() + offset, text.data(), std::min(width, text.size()));
}

}  // namespace

AspiManager::AspiManager(ScsiBusModel& bus, std::chrono::milliseconds helpWindow)
    : m_bus(bus), m_helpWindow(helpWindow), m_worker([this] { WorkerLoop(); }) {}

AspiManager::~AspiManager() {
    std::vector<std::shared_ptr<CompletionEvent>> events;
    {
        std::lock_guard lock(m_mutex);
        m_shuttingDown = true;
        for (Request& r : m_requests) {
            if (r.state == SlotState::Queued || r.state == SlotState::Abandoned) {
                CompleteLocked(r, ScsiResult{}, true);
                r.state = SlotState::Free;
            } else if (r.state == SlotState::Running) {
                r.abortRequested = true;
                r.stop.request_stop();
            }
        }
        events = m_registry.Events();
    }
    // A waiter may be running a request on its own thread: it was asked to
    // stop above, and the manager must outlive that run.
    for (const std::shared_ptr<CompletionEvent>& event : events) event->RemoveHelper(this);
    m_queued.notify_all();
    m_worker.join();
}

std::uint32_t AspiManager::GetASPI32SupportInfo() {
    ScanBus();
    std::lock_guard lock(m_mutex);
    if (!m_scan.reachable) return std::uint32_t{SS_FAILED_INIT} << 8;
    return (std::uint32_t{SS_COMP} << 8) | AdapterCountLocked();
}

std::uint32_t AspiManager::SendASPI32Command(std::span<std::uint8_t> srb) {
    if (srb.empty()) return SS_INVALID_SRB;
    const std::uint8_t command = srb[srb::SRB_Cmd];
    const std::size_t need = SrbSizeFor(command);
    std::uint8_t status = SS_INVALID_CMD;
    if (need != 0 && srb.size() < need) {
        status = SS_INVALID_SRB;
    } else if (need != 0) {
        EnsureScanned();
        switch (command) {
        case SC_HA_INQUIRY: status = HaInquiry(srb); break;
        case SC_GET_DEV_TYPE: status = GetDeviceType(srb); break;
        case SC_EXEC_SCSI_CMD: status = QueueExec(srb); break;
        case SC_ABORT_SRB: status = Abort(srb); break;
        case SC_RESET_DEV: status = QueueReset(srb); break;
        default: break;
        }
    }
    // An accepted request already holds SS_PENDING; a busy refusal may concern a
    // block that is still in flight, whose status belongs to the worker.
    if (status != SS_PENDING && status != SS_ASPI_IS_BUSY && srb.size() > srb::SRB_Status) {
        StoreSrbStatus(srb, status);
    }
    return status;
}

std::uint32_t AspiManager::RegisterBuffer(std::span<std::uint8_t> memory) {
    std::lock_guard lock(m_mutex);
    return m_registry.AddBuffer(memory);
}

std::uint32_t AspiManager::RegisterEvent(std::shared_ptr<CompletionEvent> event) {
    CompletionEvent* const raw = event.get();
    std::uint32_t handle = 0;
    {
        std::lock_guard lock(m_mutex);
        handle = m_registry.AddEvent(std::move(event));
    }
    // Only a registered event gets the helper: the destructor and Unregister
    // take it back from registered events alone.
    if (handle != 0) raw->SetHelper(this);
    return handle;
}

void AspiManager::Unregister(std::uint32_t handle) {
    std::shared_ptr<CompletionEvent> event;
    {
        std::lock_guard lock(m_mutex);
        event = m_registry.SharedEvent(handle);
        (void)m_registry.Remove(handle);
    }
    // Outside the lock: a wait inside this manager needs it to finish.
    if (event) event->RemoveHelper(this);
}

bool AspiManager::RunQueuedCommandFor(CompletionEvent& event, Clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    if (m_shuttingDown) return false;
    Request* next = OldestQueuedLocked();
    if (next != nullptr && m_registry.Event(next->eventHandle) == &event && !AnyRunningLocked()) {
        next->state = SlotState::Running;
        next->waiterDeadline = deadline;
        // The worker stops the run at the deadline; it is woken only when it
        // would not look again before then by itself.
        if (deadline < m_workerWakeAt) m_queued.notify_one();
        RunAndComplete(*next, lock);
        return true;
    }
    // Not next in line (or already taken): the worker runs it in order, at once.
    HandQueuedLocked(event);
    return false;
}

void AspiManager::HandQueuedCommandFor(CompletionEvent& event) {
    std::lock_guard lock(m_mutex);
    if (!m_shuttingDown) HandQueuedLocked(event);
}

void AspiManager::HandQueuedLocked(CompletionEvent& event) {
    bool handed = false;
    for (Request& r : m_requests) {
        if (r.state == SlotState::Queued && m_registry.Event(r.eventHandle) == &event) {
            r.pickUpAt = {};
            handed = true;
        }
    }
    if (handed) m_queued.notify_one();
}

std::uint8_t AspiManager::HaInquiry(std::span<std::uint8_t> srb) {
    using namespace srb_ha_inquiry;
    std::lock_guard lock(m_mutex);
    const std::uint8_t count = AdapterCountLocked();
    const std::uint8_t ha = srb[srb::SRB_HaId];
    if (ha >= count) return SS_INVALID_HA;
    srb[HA_Count] = count;
    srb[HA_SCSI_ID] = kHostAdapterScsiId;
    StoreText(srb, HA_ManagerId, 16, kManagerId);
    StoreText(srb, HA_Identifier, 16, "Adapter " + std::to_string(ha));
    std::fill_n(srb.begin() + HA_Unique, 16, std::uint8_t{0});
    srb[HA_Unique_MaxTargets] = kScsiTargetsPerAdapter;
    StoreU32LE(srb.data() + HA_Unique_MaxTransfer, kScsiMaxTransferLength);
    return SS_COMP;
}

std::uint8_t AspiManager::GetDeviceType(std::span<std::uint8_t> srb) {
    using namespace srb_get_dev_type;
    std::lock_guard lock(m_mutex);
    const std::uint8_t ha = srb[srb::SRB_HaId];
    const std::uint8_t target = srb[SRB_Target];
    if (ha >= AdapterCountLocked()) return SS_INVALID_HA;
    if (target >= kScsiTargetsPerAdapter) return SS_INVALID_SRB;
    const std::uint8_t type = srb[SRB_Lun] == 0 ? m_scan.deviceTypes[ha][target] : kScsiDeviceTypeNone;
    srb[SRB_DeviceType] = type;
    return type == kScsiDeviceTypeNone ? SS_NO_DEVICE : SS_COMP;
}

std::uint8_t AspiManager::QueueExec(std::span<std::uint8_t> srb) {
    const ExecSrbFields f = ReadExecSrb(srb);
    std::lock_guard lock(m_mutex);
    const std::uint32_t blockHandle = m_registry.BufferHandleAt(srb.data(), srb_exec::kSize);
    if (blockHandle == 0) return SS_INVALID_SRB;
    if (BlockInFlightLocked(srb.data())) return SS_ASPI_IS_BUSY;
    if (f.haId >= AdapterCountLocked()) return SS_INVALID_HA;
    if (f.target >= kScsiTargetsPerAdapter) return SS_INVALID_SRB;
    if (f.lun != 0) return SS_NO_DEVICE;
    if ((f.flags & SRB_POSTING) != 0) return SS_INVALID_SRB;  // no callbacks: events only
    if (f.cdbLen < kScsiMinCdbLength || f.cdbLen > kScsiMaxCdbLength) return SS_INVALID_SRB;
    if (f.bufLen > kScsiMaxTransferLength) return SS_BUFFER_TO_BIG;

    const bool in = (f.flags & SRB_DIR_IN) != 0;
    const bool out = (f.flags & SRB_DIR_OUT) != 0;
    if (in && out) return SS_INVALID_SRB;
    std::span<std::uint8_t> buffer;
    if (f.bufLen > 0) {
        if (!in && !out) return SS_INVALID_SRB;  // a transfer needs a direction
        buffer = m_registry.Buffer(f.bufPointer);
        if (buffer.size() < f.bufLen) return SS_INVALID_SRB;  // unknown handle, or longer than registered
    }
    std::uint32_t eventHandle = 0;
    if ((f.flags & SRB_EVENT_NOTIFY) != 0) {
        if (m_registry.Event(f.postProc) == nullptr) return SS_INVALID_SRB;
        eventHandle = f.postProc;
    }
    Request* r = FreeSlotLocked();
    if (r == nullptr) return SS_ASPI_IS_BUSY;

    r->command = SC_EXEC_SCSI_CMD;
    r->adapter = f.haId;
    r->target = f.target;
    r->blockHandle = blockHandle;
    r->blockAddress = srb.data();
    r->bufferHandle = f.bufLen > 0 ? f.bufPointer : 0;
    r->eventHandle = eventHandle;
    r->senseLen = f.senseLen;
    r->cdbLen = f.cdbLen;
    r->cdb = f.cdb;
    r->direction = f.bufLen == 0 ? ScsiDirection::None : (in ? ScsiDirection::In : ScsiDirection::Out);
    r->staging.assign(f.bufLen, 0);
    if (r->direction == ScsiDirection::Out) std::copy_n(buffer.begin(), f.bufLen, r->staging.begin());
    return Enqueue(*r, srb);
}

std::uint8_t AspiManager::QueueReset(std::span<std::uint8_t> srb) {
    using namespace srb_reset;
    std::lock_guard lock(m_mutex);
    const std::uint32_t blockHandle = m_registry.BufferHandleAt(srb.data(), kSize);
    if (blockHandle == 0) return SS_INVALID_SRB;
    if (BlockInFlightLocked(srb.data())) return SS_ASPI_IS_BUSY;
    const std::uint8_t ha = srb[srb::SRB_HaId];
    const std::uint8_t flags = srb[srb::SRB_Flags];
    if (ha >= AdapterCountLocked()) return SS_INVALID_HA;
    if (srb[SRB_Target] >= kScsiTargetsPerAdapter) return SS_INVALID_SRB;
    if (srb[SRB_Lun] != 0) return SS_NO_DEVICE;
    if ((flags & SRB_POSTING) != 0) return SS_INVALID_SRB;
    std::uint32_t eventHandle = 0;
    if ((flags & SRB_EVENT_NOTIFY) != 0) {
        eventHandle = LoadU32LE(srb.data() + SRB_PostProc);
        if (m_registry.Event(eventHandle) == nullptr) return SS_INVALID_SRB;
    }
    Request* r = FreeSlotLocked();
    if (r == nullptr) return SS_ASPI_IS_BUSY;

    r->command = SC_RESET_DEV;
    r->adapter = ha;
    r->target = srb[SRB_Target];
    r->blockHandle = blockHandle;
    r->blockAddress = srb.data();
    r->bufferHandle = 0;
    r->eventHandle = eventHandle;
    r->senseLen = 0;
    r->cdbLen = 0;
    r->direction = ScsiDirection::None;
    r->staging.clear();
    return Enqueue(*r, srb);
}

std::uint8_t AspiManager::Abort(std::span<std::uint8_t> srb) {
    const std::uint32_t toAbort = LoadU32LE(srb.data() + srb_abort::SRB_ToAbort);
    std::unique_lock lock(m_mutex);
    if (srb[srb::SRB_HaId] >= AdapterCountLocked()) return SS_INVALID_HA;
    const std::span<std::uint8_t> target = m_registry.Buffer(toAbort);
    if (target.empty()) return SS_INVALID_SRB;
    for (Request& r : m_requests) {
        if (r.state == SlotState::Free || r.blockAddress != target.data()) continue;
        if (r.state == SlotState::Queued || r.state == SlotState::Abandoned) {
            CompleteLocked(r, ScsiResult{}, true);
            r.state = SlotState::Free;
        } else {
            // The device decides how soon it stops; the block ends SS_ABORTED
            // either way. Waiting a little here lets a caller that polls the
            // status byte find it final at once.
            r.abortRequested = true;
            r.stop.request_stop();
            const std::uint64_t ticket = r.ticket;
            m_finished.wait_for(lock, std::chrono::milliseconds(kAbortWaitMs),
                                [&] { return r.state == SlotState::Free || r.ticket != ticket; });
        }
        return SS_COMP;
    }
    return SS_ABORT_FAIL;
}

std::uint8_t AspiManager::AdapterCountLocked() {
    return m_scan.reachable ? static_cast<std::uint8_t>(m_scan.deviceTypes.size()) : 0;
}

bool AspiManager::BlockInFlightLocked(const std::uint8_t* block) const {
    return std::any_of(m_requests.begin(), m_requests.end(), [&](const Request& r) {
        return r.state != SlotState::Free && r.blockAddress == block;
    });
}

AspiManager::Request* AspiManager::FreeSlotLocked() {
    for (Request& r : m_requests) {
        if (r.state == SlotState::Free) return &r;
    }
    return nullptr;
}

std::uint8_t AspiManager::Enqueue(Request& request, std::span<std::uint8_t> srb) {
    if (request.stop.stop_requested()) request.stop = std::stop_source{};
    request.ticket = m_nextTicket++;
    request.state = SlotState::Queued;
    request.waiterDeadline = Clock::time_point::max();
    request.abortRequested = false;
    // A signal left over from an earlier command must not end the wait for this one.
    CompletionEvent* event = m_registry.Event(request.eventHandle);
    if (event != nullptr) event->Reset();
    StoreSrbStatus(srb, SS_PENDING);
    // A request with an event is left a moment for its waiter to run it
    // (RunQueuedCommandFor); the worker takes it after kHelpWindow when nobody
    // did. While requests keep coming the worker looks once a window instead
    // of being woken by each; an idle worker is woken by the first.
    if (event != nullptr) {
        request.pickUpAt = std::chrono::steady_clock::now() + m_helpWindow;
        if (m_workerIdle) m_queued.notify_one();
    } else {
        request.pickUpAt = {};
        m_queued.notify_one();
    }
    return SS_PENDING;
}

void AspiManager::CompleteLocked(Request& request, const ScsiResult& result, bool aborted) {
    const bool good = result.hostStatus == kHostStatusOk && result.targetStatus == kTargetStatusGood;
    const std::uint8_t status = aborted ? SS_ABORTED : (good ? SS_COMP : SS_ERR);

    if (!aborted && request.direction == ScsiDirection::In) {
        const std::span<std::uint8_t> buffer = m_registry.Buffer(request.bufferHandle);
        const std::size_t n = std::min<std::size_t>(result.transferred, request.staging.size());
        if (buffer.size() >= request.staging.size()) std::copy_n(request.staging.begin(), n, buffer.begin());
    }

    const std::span<std::uint8_t> block = m_registry.Buffer(request.blockHandle);
    if (!block.empty()) {
        // HaStat and TargStat sit at the same offsets in exec and reset blocks.
        block[srb_exec::SRB_HaStat] = aborted ? kHostStatusOk : result.hostStatus;
        block[srb_exec::SRB_TargStat] = aborted ? kTargetStatusGood : result.targetStatus;
        if (request.command == SC_EXEC_SCSI_CMD && !aborted &&
            result.targetStatus == kTargetStatusCheckCondition) {
            const std::size_t n = std::min<std::size_t>(
                {request.senseLen, srb_exec::kSenseAreaSize, result.senseLength, kScsiMaxSenseLength});
            std::copy_n(result.sense.begin(), n, block.begin() + srb_exec::SenseArea);
        }
        StoreSrbStatus(block, status);
    }
    if (CompletionEvent* event = m_registry.Event(request.eventHandle)) event->Set();
}

void AspiManager::EnsureScanned() {
    {
        std::lock_guard lock(m_mutex);
        if (m_scan.done) return;
    }
    ScanBus();
}

void AspiManager::ScanBus() {
    Scan fresh;
    fresh.done = true;
    {
        std::lock_guard busLock(m_busMutex);
        if (const std::optional<std::uint8_t> count = m_bus.AdapterCount()) {
            fresh.reachable = true;
            fresh.deviceTypes.resize(*count);
            for (std::uint8_t ha = 0; ha < *count; ++ha) {
                for (std::uint8_t t = 0; t < kScsiTargetsPerAdapter; ++t) {
                    fresh.deviceTypes[ha][t] = m_bus.DeviceType(ha, t);
                }
            }
        }
    }
    std::lock_guard lock(m_mutex);
    m_scan = std::move(fresh);
}

AspiManager::Request* AspiManager::OldestQueuedLocked() {
    Request* next = nullptr;
    for (Request& r : m_requests) {
        if (r.state == SlotState::Queued && (next == nullptr || r.ticket < next->ticket)) next = &r;
    }
    return next;
}

bool AspiManager::AnyRunningLocked() const {
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [](const Request& r) { return r.state == SlotState::Running; });
}

AspiManager::Clock::time_point AspiManager::StopOverdueRunsLocked(Clock::time_point now) {
    Clock::time_point earliest = Clock::time_point::max();
    for (Request& r : m_requests) {
        if (r.state != SlotState::Running || r.waiterDeadline == Clock::time_point::max()) continue;
        if (r.waiterDeadline <= now) {
            r.stop.request_stop();
        } else {
            earliest = std::min(earliest, r.waiterDeadline);
        }
    }
    return earliest;
}

void AspiManager::RunAndComplete(Request& request, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    const ScsiResult result = Run(request);
    lock.lock();
    if (!request.abortRequested && Clock::now() >= request.waiterDeadline) {
        // Its waiter has given up and will not look at a result: the command
        // counts as still going on, as it would on the worker, until an abort.
        request.state = SlotState::Abandoned;
    } else {
        CompleteLocked(request, result, request.stop.stop_requested());
        request.state = SlotState::Free;
    }
    m_finished.notify_all();
    // The worker leaves queued requests alone while a waiter runs one.
    if (OldestQueuedLocked() != nullptr) m_queued.notify_one();
}

void AspiManager::WorkerLoop() {
    std::unique_lock lock(m_mutex);
    std::uint64_t seenTicket = m_nextTicket;
    for (;;) {
        if (m_shuttingDown) return;
        const Clock::time_point now = Clock::now();
        // Whatever else it does, the worker wakes when a waiter's run is due to stop.
        Clock::time_point wakeAt = StopOverdueRunsLocked(now);
        Request* next = OldestQueuedLocked();
        const bool running = AnyRunningLocked();
        if (next != nullptr && !running && next->pickUpAt <= now) {
            next->state = SlotState::Running;
            RunAndComplete(*next, lock);
            continue;
        }
        bool idle = false;
        if (next != nullptr && !running) {
            wakeAt = std::min(wakeAt, next->pickUpAt);
        } else if (next == nullptr && m_nextTicket != seenTicket) {
            // Requests came lately: look again after a window instead of being
            // woken by each of them.
            seenTicket = m_nextTicket;
            wakeAt = std::min(wakeAt, now + m_helpWindow);
        } else if (next == nullptr) {
            idle = true;  // the next request wakes it
        }
        // With a request queued behind a running one, the end of that run wakes it.
        m_workerIdle = idle;
        m_workerWakeAt = wakeAt;
        if (wakeAt == Clock::time_point::max()) {
            m_queued.wait(lock);
        } else {
            m_queued.wait_until(lock, wakeAt);
        }
        m_workerIdle = false;
        m_workerWakeAt = Clock::time_point::min();
    }
}

ScsiResult AspiManager::Run(Request& request) {
    // A running request's fields are left alone by every other thread; only its
    // stop source is touched, which is thread-safe.
    std::lock_guard busLock(m_busMutex);
    const std::stop_token stop = request.stop.get_token();
    if (stop.stop_requested()) return {};
    if (request.command == SC_RESET_DEV) return m_bus.ResetDevice(request.adapter, request.target, stop);
    ScsiCommand command;
    if (request.waiterDeadline != Clock::time_point::max()) {
        // A bus that cannot be stopped (SG_IO) gives up by itself when the waiter does.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(request.waiterDeadline - Clock::now());
        command.timeLimitMs = static_cast<std::uint32_t>(std::clamp<std::int64_t>(left.count(), 1, UINT32_MAX));
    }
    command.cdb = std::span<const std::uint8_t>(request.cdb.data(), request.cdbLen);
    command.direction = request.direction;
    command.data = request.staging;
    ScsiResult result = m_bus.Execute(request.adapter, request.target, command, stop);
    result.transferred = std::min<std::uint32_t>(result.transferred, static_cast<std::uint32_t>(request.staging.size()));
    result.senseLength = std::min<std::uint8_t>(result.senseLength, kScsiMaxSenseLength);
    return result;
}

}  // namespace velmora
