#include "simulator/pty_com3.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace velmora::sim {

namespace {

std::int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepUntilUs(std::int64_t us) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::microseconds(us)));
}

int BaudOf(speed_t s) {
    switch (s) {
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    default: return 0;
    }
}

}  // namespace

PtyCom3::PtyCom3(SimulatedSounder& sounder, PtyCom3Options options)
    : m_options(std::move(options)), m_paced(m_options.paced),
      m_interpreter(sounder, m_options.module) {}

PtyCom3::~PtyCom3() { Stop(); }

bool PtyCom3::Start(std::string& error) {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
        Stop();
        return false;
    }
    char name[128];
    if (::ptsname_r(m_master, name, sizeof name) != 0) {
        error = "cannot name the pseudo-terminal";
        Stop();
        return false;
    }
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        error = m_slavePath + ": " + std::strerror(errno);
        Stop();
        return false;
    }
    // Raw from the start, so nothing the sounder says is echoed back to it
    // before a PC program sets the line up.
    termios t{};
    if (::tcgetattr(m_slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(m_slave, TCSANOW, &t);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    if (!m_options.linkPath.empty()) {
        struct stat st{};
        if (::lstat(m_options.linkPath.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) {
                error = m_options.linkPath + ": exists and is not a symlink";
                m_options.linkPath.clear();
                Stop();
                return false;
            }
            ::unlink(m_options.linkPath.c_str());  // a stale link from an earlier run
        }
        if (::symlink(m_slavePath.c_str(), m_options.linkPath.c_str()) != 0) {
            error = m_options.linkPath + ": " + std::strerror(errno);
            m_options.linkPath.clear();
            Stop();
            return false;
        }
    }
    m_stop = false;
    m_pulled = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void PtyCom3::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
    m_master = m_slave = -1;
    if (!m_options.linkPath.empty()) {
        char target[256];
        const ssize_t n = ::readlink(m_options.linkPath.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == m_slavePath) {
            ::unlink(m_options.linkPath.c_str());
        }
    }
}

void PtyCom3::SetFaults(SerialFaults faults) {
    std::lock_guard lock(m_mutex);
    m_interpreter.SetFaults(std::move(faults));
}

void PtyCom3::SetPulseNames(bool lf, std::vector<std::string> names) {
    std::lock_guard lock(m_mutex);
    m_interpreter.Sentences().SetPulseNames(lf, std::move(names));
}

void PtyCom3::PullCableAfter(std::uint64_t bytesIn) {
    std::lock_guard lock(m_mutex);
    m_pullAfter = bytesIn;
}

PtyCom3Counters PtyCom3::Counters() const {
    std::lock_guard lock(m_mutex);
    return m_counters;
}

bool PtyCom3::InBootMonitor() {
    std::lock_guard lock(m_mutex);
    return m_interpreter.InBootMonitor();
}

std::string PtyCom3::PrinterVersion() {
    std::lock_guard lock(m_mutex);
    return m_interpreter.PrinterVersion();
}

bool PtyCom3::SettingsMatch() {
    termios t{};
    if (::tcgetattr(m_master, &t) != 0) return false;  // the master reads the slave's settings
    const Com3Settings want = m_interpreter.Settings();
    return BaudOf(::cfgetospeed(&t)) == want.baud && ((t.c_cflag & CSTOPB) != 0) == want.twoStopBits;
}

void PtyCom3::Take(const std::uint8_t* bytes, std::size_t n) {
    std::lock_guard lock(m_mutex);
    if (!SettingsMatch()) {
        m_counters.bytesDropped += n;
        return;
    }
    const std::int64_t charUs = 10'000'000 / std::max(1, m_interpreter.Settings().baud);
    // The bytes of one read were written together: each has finished arriving
    // one character time after the one before it, the first one character
    // time after they were written (when the line was idle). They are taken at
    // once; an answer a byte starts is marked so that it is not sent before
    // that byte is in.
    m_lastArrivalUs = std::max(m_lastArrivalUs, NowUs());
    for (std::size_t i = 0; i < n; ++i) {
        if (m_pullAfter && m_counters.bytesIn >= *m_pullAfter) {
            m_pullAfter.reset();
            m_pulled = true;
            return;
        }
        m_lastArrivalUs += charUs;
        const std::size_t before = m_pending.size();
        ++m_counters.bytesIn;
        m_interpreter.Feed(bytes[i], m_pending);
        const std::size_t added = m_pending.size() - before;
        if (added == 0) continue;
        if (m_paced) m_answers.push_back({m_queuedTotal, m_lastArrivalUs});
        m_queuedTotal += added;
    }
}

PtyCom3::FlushResult PtyCom3::Flush() {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty()) return FlushResult::Idle;
    std::size_t n = m_pending.size();
    const std::uint64_t next = m_counters.bytesOut;  // the index of the next byte to send
    const std::int64_t charUs = 10'000'000 / std::max(1, m_interpreter.Settings().baud);
    if (m_paced) {
        const std::int64_t now = NowUs();
        // An answer's first byte is there one character time after the byte
        // that asked for it is in, and not before the answer ahead of it.
        while (!m_answers.empty() && m_answers.front().index <= next) {
            if (m_answers.front().index == next) {
                m_nextSlotUs = std::max(m_nextSlotUs, m_answers.front().notBeforeUs + charUs);
            }
            m_answers.pop_front();
        }
        if (m_nextSlotUs < now - 20'000) m_nextSlotUs = now;  // pacing just switched on
        if (now < m_nextSlotUs) return FlushResult::NotDue;
        n = std::min<std::size_t>(n, static_cast<std::size_t>((now - m_nextSlotUs) / charUs) + 1);
        if (!m_answers.empty()) n = std::min<std::size_t>(n, m_answers.front().index - next);
    } else {
        m_answers.clear();
    }
    const ssize_t w = ::write(m_master, m_pending.data(), n);
    if (w <= 0) return FlushResult::Stalled;  // the PC's input is full: wait for room
    if (m_paced) m_nextSlotUs += static_cast<std::int64_t>(w) * charUs;
    m_pending.erase(0, static_cast<std::size_t>(w));
    m_counters.bytesOut += static_cast<std::uint64_t>(w);
    return FlushResult::Wrote;
}

void PtyCom3::Run() {
    std::uint8_t buffer[256];
    while (!m_stop) {
        if (m_pulled) {
            // The PC side sees a hang-up once the master is gone.
            ::close(m_master);
            ::close(m_slave);
            m_master = m_slave = -1;
            return;
        }
        const FlushResult flushed = Flush();
        pollfd p{m_master, POLLIN, 0};
        int timeoutMs = 20;
        if (flushed == FlushResult::Wrote) {
            timeoutMs = 0;  // look for input, then write on
        } else if (flushed == FlushResult::Stalled) {
            p.events |= POLLOUT;
        } else if (flushed == FlushResult::NotDue) {
            std::int64_t at = 0;
            {
                std::lock_guard lock(m_mutex);
                at = m_nextSlotUs;
            }
            // Input first; otherwise sleep to the next slot (finer than poll's milliseconds).
            if (::poll(&p, 1, 0) <= 0) {
                if (at > NowUs()) SleepUntilUs(std::min(at, NowUs() + 20'000));
                continue;
            }
            timeoutMs = 0;
        }
        if (::poll(&p, 1, timeoutMs) <= 0) continue;
        if ((p.revents & POLLIN) == 0) {
            // Room reported, or a hang-up without input: never spin on it.
            std::this_thread::sleep_for(std::chrono::milliseconds((p.revents & POLLOUT) ? 1 : 5));
            continue;
        }
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) Take(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace velmora::sim
