#pragma once
// The sounder's COM3 on a pseudo-terminal: the PC side opens the slave (or a
// symlink to it) as it would a serial device, and this side runs the
// Com3Interpreter on the master in its own thread.
//
// The sounder answers only when the PC's line settings match its COM3 as far
// as a pseudo-terminal carries them (rate and stop bits; the kernel keeps no
// data bits or parity for a pty): bytes sent at other settings are dropped, so
// a wrong setting meets silence as on a real line. Paced, every byte takes its
// real time on the wire both ways (10 bits per character at the rate): an
// answer starts once the byte that asked for it would have finished arriving,
// and each of its bytes reaches the PC when its ten bits have been sent.

#include "simulator/com3_interpreter.h"
#include "simulator/simulated_sounder.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmora::sim {

struct PtyCom3Options {
    std::string linkPath;  // a symlink to the slave made here; empty for none
    bool paced = false;
    ProcessorModule module = ProcessorModule::Main;
};

struct PtyCom3Counters {
    std::uint64_t bytesIn = 0;       // taken from the PC
    std::uint64_t bytesOut = 0;      // written to the PC
    std::uint64_t bytesDropped = 0;  // arrived at settings COM3 does not run at
};

class PtyCom3 {
public:
    PtyCom3(SimulatedSounder& sounder, PtyCom3Options options);
    ~PtyCom3();
    PtyCom3(const PtyCom3&) = delete;
    PtyCom3& operator=(const PtyCom3&) = delete;

    bool Start(std::string& error);
    // Stops the thread, closes the pseudo-terminal (the PC sees a hang-up) and
    // removes the symlink.
    void Stop();

    const std::string& SlavePath() const { return m_slavePath; }
    // The path a PC program opens: the symlink when there is one.
    const std::string& DevicePath() const { return m_options.linkPath.empty() ? m_slavePath : m_options.linkPath; }

    void SetFaults(SerialFaults faults);
    void SetPulseNames(bool lf, std::vector<std::string> names);
    void SetPaced(bool paced) { m_paced = paced; }
    // The cable is pulled once `bytesIn` bytes (counted from the start) were
    // taken from the PC: nothing more is taken or answered and the
    // pseudo-terminal is closed, so the PC sees a hang-up. Stop() and Start()
    // plug a cable in again (a new pseudo-terminal behind the same symlink).
    void PullCableAfter(std::uint64_t bytesIn);
    bool CablePulled() const { return m_pulled; }
    PtyCom3Counters Counters() const;
    bool InBootMonitor();
    // The printer module's running firmware version.
    std::string PrinterVersion();

private:
    void Run();
    bool SettingsMatch();
    void Take(const std::uint8_t* bytes, std::size_t n);
    enum class FlushResult { Idle, Wrote, NotDue, Stalled };
    // Writes what is due of the pending answer.
    FlushResult Flush();

    PtyCom3Options m_options;
    std::atomic<bool> m_paced;
    mutable std::mutex m_mutex;  // the interpreter, the pending output and the counters
    Com3Interpreter m_interpreter;
    std::string m_pending;
    PtyCom3Counters m_counters;
    int m_master = -1;
    int m_slave = -1;  // held open so the line and its settings outlive the PC's opens
    std::string m_slavePath;
    std::atomic<bool> m_stop{false};
    std::optional<std::uint64_t> m_pullAfter;  // guarded by m_mutex
    std::atomic<bool> m_pulled{false};
    std::thread m_thread;
    std::int64_t m_nextSlotUs = 0;     // when the next paced output byte has had its wire time
    // Where each pending answer begins (counted over all bytes ever queued)
    // and when the byte that asked for it is in.
    struct AnswerMark {
        std::uint64_t index;
        std::int64_t notBeforeUs;
    };
    std::deque<AnswerMark> m_answers;
    std::uint64_t m_queuedTotal = 0;
    std::int64_t m_lastArrivalUs = 0;  // when the last input byte finished arriving
};

}  // namespace velmora::sim
