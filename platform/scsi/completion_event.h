#pragma once
// The event a SCSI command signals when it ends: auto-reset (a wait that sees
// it signalled consumes the signal), not signalled when created. Wait results
// match the host's wait function: 0 signalled, 0x102 timed out.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace velmora {

inline constexpr std::uint32_t kWaitObject0 = 0x000;
inline constexpr std::uint32_t kWaitTimeout = 0x102;
inline constexpr std::uint32_t kWaitInfinite = 0xFFFFFFFF;

class CompletionEvent {
public:
    void Set();
    void Reset();
    // Waits up to timeoutMs (kWaitInfinite: without limit); kWaitObject0 when
    // the event was signalled, which also resets it, else kWaitTimeout.
    std::uint32_t Wait(std::uint32_t timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_signalled = false;
};

}  // namespace velmora
