#pragma once
// The clock the recorder's port time-out is measured on: monotonic, in
// milliseconds, with the short sleep a polled port waits between status reads.
// The virtual clock advances only by its sleeps, so a time-out runs at once
// and the same way every time (tests, --fast runs).

#include <chrono>
#include <cstdint>
#include <thread>

namespace velmora {

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t NowMs() = 0;
    virtual void SleepMs(int milliseconds) = 0;
};

class SteadyClock final : public MonotonicClock {
public:
    std::int64_t NowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void SleepMs(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

class VirtualClock final : public MonotonicClock {
public:
    std::int64_t NowMs() override { return m_now; }
    void SleepMs(int milliseconds) override { m_now += milliseconds; }
    void Advance(std::int64_t milliseconds) { m_now += milliseconds; }

private:
    std::int64_t m_now = 0;
};

}  // namespace velmora
