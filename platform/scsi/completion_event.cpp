#include "platform/scsi/completion_event.h"

#include <chrono>

namespace velmora {

void CompletionEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_signal.notify_one();
}

void CompletionEvent::Reset() {
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

std::uint32_t CompletionEvent::Wait(std::uint32_t timeoutMs) {
    std::unique_lock lock(m_mutex);
    const auto signalled = [this] { return m_signalled; };
    if (timeoutMs == kWaitInfinite) {
        m_signal.wait(lock, signalled);
    } else if (!m_signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled)) {
        return kWaitTimeout;
    }
    m_signalled = false;
    return kWaitObject0;
}

}  // namespace velmora
