#include "platform/serial/serial_port.h"

#include "platform/serial/termios_settings.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace velmora {

namespace {

// Unix98 pseudo-terminal slaves have majors 136..143.
bool IsPtySlave(int fd) {
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned major = ::major(st.st_rdev);
    return major >= 136 && major <= 143;
}

// A tty write never blocks for this many bytes once poll says it is writable.
constexpr std::size_t kWriteStep = 64;

std::int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& path, std::string& error) {
    Close();
    m_linkLost = false;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const std::string& why) {
        ::close(fd);
        error = path + ": " + why;
        return false;
    };
    if (!::isatty(fd)) return fail("not a serial device");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail("in use by another program");
    if (::ioctl(fd, TIOCEXCL) != 0) return fail(std::string("cannot be opened exclusively: ") + std::strerror(errno));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(std::strerror(errno));
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return fail(std::strerror(errno));
    m_fd = fd;
    m_path = path;
    m_pseudoTerminal = IsPtySlave(fd);
    m_settings = {BaudOfSpeed(::cfgetospeed(&t)), (t.c_cflag & CSIZE) == CS7 ? 7 : 8,
                  (t.c_cflag & PARENB) ? ((t.c_cflag & PARODD) ? 1 : 2) : 0, (t.c_cflag & CSTOPB) ? 2 : 0};
    return true;
}

bool SerialPort::Close() {
    if (m_fd < 0) return true;
    const int fd = m_fd;
    m_fd = -1;  // never closed twice, even when close fails
    return ::close(fd) == 0;
}

void SerialPort::Lose() {
    m_linkLost = true;
    Close();
}

bool SerialPort::Apply(const LineSettings& settings) {
    if (m_fd < 0) return false;
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0) return false;
    if (!MakeLinkTermios(settings, t)) return false;
    const int rc = ::tcsetattr(m_fd, TCSANOW, &t);
    // A pseudo-terminal rewrites the data bits and parity on every change, and
    // some C libraries then report a failure although the rest was applied;
    // what the device kept is the judge.
    termios got{};
    if (::tcgetattr(m_fd, &got) != 0) return false;
    if (rc != 0 && !m_pseudoTerminal) return false;
    if (!SettingsKept(t, got, m_pseudoTerminal)) return false;
    m_settings = settings;
    return true;
}

bool SerialPort::DrainOutput(int boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        int queued = 0;
        if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0) return false;
        if (queued <= 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool SerialPort::ChangeSettingsAfterOutput(const LineSettings& settings) {
    if (m_fd < 0) return false;
    int queued = 0;
    if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0) queued = 0;
    const double charUs = std::max(CharacterMicros(), 1.0);
    const int boundMs = static_cast<int>((queued + 2) * charUs / 1000.0) + 1000;
    (void)DrainOutput(boundMs);  // a stuck queue does not stop the change
    // The last characters are still in the transmitter (or the adapter) once
    // the queue is empty: wait out their wire time, two characters more.
    const std::int64_t until = std::max(m_wireFreeUs, NowUs()) + static_cast<std::int64_t>(2 * charUs);
    const std::int64_t wait = std::min<std::int64_t>(until - NowUs(), static_cast<std::int64_t>(boundMs) * 1000);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
    if (!Apply(settings)) return false;
    ::tcflush(m_fd, TCIFLUSH);
    return true;
}

ReadResult SerialPort::ReadByte() {
    ReadResult r;
    if (m_fd < 0) {
        r.outcome = ReadOutcome::LinkLost;  // nothing to wait for on a closed port
        return r;
    }
    pollfd p{m_fd, POLLIN, 0};
    const int n = ::poll(&p, 1, m_readTimeoutMs);
    if (n < 0) return r;  // interrupted: an empty read
    if (n == 0) return r;
    if ((p.revents & POLLIN) == 0) {
        Lose();
        r.outcome = ReadOutcome::LinkLost;
        return r;
    }
    std::uint8_t byte = 0;
    const ssize_t got = ::read(m_fd, &byte, 1);
    if (got == 1) {
        ++m_bytesRead;
        r.outcome = ReadOutcome::Byte;
        r.byte = byte;
        return r;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return r;
    // Readable yet nothing to read, or an I/O error: the device is gone.
    Lose();
    r.outcome = ReadOutcome::LinkLost;
    return r;
}

bool SerialPort::Write(std::span<const std::uint8_t> bytes) {
    if (m_fd < 0) return false;
    std::size_t done = 0;
    const double charUs = std::max(CharacterMicros(), 1.0);
    while (done < bytes.size()) {
        const std::size_t step = std::min(kWriteStep, bytes.size() - done);
        // Time for this step at the line rate, with a second to spare.
        const int boundMs = static_cast<int>(step * charUs / 1000.0) + 1000;
        pollfd p{m_fd, POLLOUT, 0};
        const int n = ::poll(&p, 1, boundMs);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            Lose();
            return false;
        }
        const ssize_t w = ::write(m_fd, bytes.data() + done, step);
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            if (errno == EIO) Lose();
            return false;
        }
        done += static_cast<std::size_t>(w);
        m_bytesWritten += static_cast<std::uint64_t>(w);
        m_wireFreeUs = std::max(m_wireFreeUs, NowUs()) + static_cast<std::int64_t>(static_cast<double>(w) * charUs);
    }
    return true;
}

void SerialPort::PurgeInput() {
    if (m_fd >= 0) ::tcflush(m_fd, TCIFLUSH);
}

}  // namespace velmora
