#pragma once
// The event a SCSI command signals when it ends: auto-reset (a wait that sees
// it signalled consumes the signal), not signalled when created. Wait results
// match the host's wait function: 0 signalled, 0x102 timed out.
//
// The SCSI manager the event is registered with may lend it a helper: a wait
// of a second or more first asks the helper to run, on the waiting thread, the
// queued command that will signal this event, instead of sleeping until the
// manager's worker thread has run it. Such a run is cut at the wait's end, and
// its command then stays pending as one still going on would (docs/scsi.md,
// Threads).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace velmora {

inline constexpr std::uint32_t kWaitObject0 = 0x000;
inline constexpr std::uint32_t kWaitTimeout = 0x102;
inline constexpr std::uint32_t kWaitInfinite = 0xFFFFFFFF;

class CompletionEvent {
public:
    class Helper {
    public:
        virtual ~Helper() = default;
        // Runs the queued command that signals `event` when it is next in
        // line and no other thread has taken it, stopping it at `deadline`
        // (the waiter's end; time_point::max() for none), after which it is
        // left pending and the event is not signalled; false when it did
        // nothing.
        virtual bool RunQueuedCommandFor(CompletionEvent& event,
                                         std::chrono::steady_clock::time_point deadline) = 0;
        // Gives the queued command that signals `event` to the worker at
        // once: its waiter will not run it (the wait is too short to).
        virtual void HandQueuedCommandFor(CompletionEvent& event) = 0;
    };

    // The shortest wait that lets a helper run the command on the waiting
    // thread. A caller that waits this long takes a command not done by then
    // as unanswered; shorter waits come from callers that look at a command
    // again after the wait and expect it to have gone on meanwhile, so they
    // hand the command to the worker at once and sleep.
    static constexpr std::uint32_t kRunMinWaitMs = 1'000;

    void Set();
    void Reset();
    // Waits up to timeoutMs (kWaitInfinite: without limit); kWaitObject0 when
    // the event was signalled, which also resets it, else kWaitTimeout.
    std::uint32_t Wait(std::uint32_t timeoutMs);

    // Lends the event a helper (the manager it is registered with).
    void SetHelper(Helper* helper);
    // Takes `helper` away if it is the event's helper, and returns once no
    // wait is still inside it.
    void RemoveHelper(Helper* helper);

private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    std::condition_variable m_helpEnded;
    bool m_signalled = false;
    Helper* m_helper = nullptr;
    int m_helping = 0;  // waits inside m_helper
};

}  // namespace velmora
