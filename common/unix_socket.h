#pragma once
// Unix-domain stream sockets for the local links between our programs: an
// owning descriptor, listen/connect by path, and bounded blocking reads and
// writes that can be stopped from outside.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace velmora {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// Binds and listens at `path`. A socket file left there by an earlier run is
// removed first; any other kind of file is left alone and the call fails.
// On failure the result is empty and `error` says why.
UniqueFd ListenUnixSocket(const std::string& path, std::string& error);
// Connects to `path`; empty on failure.
UniqueFd ConnectUnixSocket(const std::string& path);

enum class IoStatus { Ok, Closed, Stopped, TimedOut, Failed };

// How often a blocked read looks at its stop condition.
inline constexpr int kIoPollTickMs = 100;

// Reads exactly out.size() bytes. `stop` is asked between waits of at most
// kIoPollTickMs; timeoutMs < 0 waits without a limit. Closed: the peer closed
// the connection before all bytes came.
IoStatus ReadExact(int fd, std::span<std::uint8_t> out, const std::function<bool()>& stop, int timeoutMs);
// Writes all bytes; a peer that has gone gives false (never SIGPIPE).
bool WriteAll(int fd, std::span<const std::uint8_t> data);

}  // namespace velmora
