/*
 * Implements an auto-reset event whose Wait may first lend its thread to a helper. A wait of at
 * least kRunMinWaitMs asks the helper to run the command, and a shorter wait hands the command
 * off; either way it then sleeps on the flag. m_helping counts waits inside the helper, so
 * RemoveHelper can block until none remain.
 */
#include "platform/scsi/completion_event.h"

#include <chrono>

namespace velmora {

void CompletionEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    // notify_one is enough because the first waiter to see the flag clears it.
    m_signal.notify_one();
}

void CompletionEvent::Reset() {
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

std::uint32_t CompletionEvent::Wait(std::uint32_t timeoutMs) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    if (!m_signalled && m_helper != nullptr) {
        // The helper signals this event (under its own lock, then ours), so
        // ours is not held while it runs.
        Helper* helper = m_helper;
        // Counted before unlocking, so a RemoveHelper that runs meanwhile waits for this call.
        ++m_helping;
        lock.unlock();
        // A 500 ms timeout hands the command off; a 2000 ms timeout runs it here with deadline
        // start + 2000 ms.
        if (timeoutMs >= kRunMinWaitMs) {
            const auto deadline = timeoutMs == kWaitInfinite ? std::chrono::steady_clock::time_point::max()
                                                             : start + std::chrono::milliseconds(timeoutMs);
            (void)helper->RunQueuedCommandFor(*this, deadline);
        } else {
            helper->HandQueuedCommandFor(*this);
        }
        lock.lock();
        if (--m_helping == 0) m_helpEnded.notify_all();
    }
    const auto signalled = [this] { return m_signalled; };
    if (timeoutMs == kWaitInfinite) {
        m_signal.wait(lock, signalled);
    } else if (!m_signal.wait_until(lock, start + std::chrono::milliseconds(timeoutMs), signalled)) {
        return kWaitTimeout;
    }
    m_signalled = false;
    return kWaitObject0;
}

void CompletionEvent::SetHelper(Helper* helper) {
    std::lock_guard lock(m_mutex);
    m_helper = helper;
}

void CompletionEvent::RemoveHelper(Helper* helper) {
    std::unique_lock lock(m_mutex);
    if (m_helper == helper) m_helper = nullptr;
    // It blocks even when `helper` was not this event's helper, until no wait is inside a helper.
    m_helpEnded.wait(lock, [this] { return m_helping == 0; });
}

}  // namespace velmora
