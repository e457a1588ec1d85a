#pragma once
// The time base the simulated sounder runs on, given in from outside so that
// tests and headless runs control it: a steady clock for real time, or a
// clock the caller moves by hand.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace velmora::sim {

class SimClock {
public:
    virtual ~SimClock() = default;
    // Milliseconds from an arbitrary start; never goes backwards.
    virtual std::int64_t NowMs() const = 0;
};

class SteadySimClock final : public SimClock {
public:
    std::int64_t NowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// Stands still until moved; safe to move from another thread.
class ManualSimClock final : public SimClock {
public:
    explicit ManualSimClock(std::int64_t startMs = 0) : m_now(startMs) {}
    std::int64_t NowMs() const override { return m_now.load(); }
    void Advance(std::int64_t ms) { m_now.fetch_add(ms > 0 ? ms : 0); }

private:
    std::atomic<std::int64_t> m_now;
};

}  // namespace velmora::sim
