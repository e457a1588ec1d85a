/*
 * Wraps the POSIX calls for a Unix-domain stream socket: building the address, listening,
 * connecting, and moving whole buffers in or out. ReadExact polls in short ticks so that it can
 * check a stop callback and a deadline between waits. WriteAll does not poll; it keeps calling
 * send until every byte has been taken or send fails.
 */
#include "common/unix_socket.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora {

namespace {

// The path must fit in sun_path with room left for a terminating zero, which the memset supplies.
// An empty path is refused.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

}  // namespace

void UniqueFd::reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

UniqueFd ListenUnixSocket(const std::string& path, std::string& error) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) {
        error = "socket path is empty or longer than " + std::to_string(sizeof address.sun_path - 1) + " bytes: " + path;
        return {};
    }
    struct stat st;
    // Only an existing socket file is removed; any other file at the path makes listening fail
    // instead of being deleted.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = "not a socket, left alone: " + path;
            return {};
        }
        ::unlink(path.c_str());
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        error = std::string("socket: ") + std::strerror(errno);
        return {};
    }
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.get(), 4) != 0) {
        error = path + ": " + std::strerror(errno);
        return {};
    }
    return fd;
}

UniqueFd ConnectUnixSocket(const std::string& path) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return {};
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
    return fd;
}

IoStatus ReadExact(int fd, std::span<std::uint8_t> out, const std::function<bool()>& stop, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // With a negative timeout the deadline is never consulted, and the read waits until it gets
    // data, the peer closes, an error occurs or a stop is requested.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::size_t got = 0;
    while (got < out.size()) {
        if (stop && stop()) return IoStatus::Stopped;
        int wait = kIoPollTickMs;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return IoStatus::TimedOut;
            // Poll waits at most one tick, or less when the deadline is nearer, so the stop
            // callback and the deadline are both rechecked often.
            if (left < wait) wait = static_cast<int>(left);
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return IoStatus::Failed;
        }
        if (ready == 0) continue;
        const ssize_t n = ::recv(fd, out.data() + got, out.size() - got, 0);
        // A zero-byte recv means the peer closed. A reset connection is reported the same way, and
        // other errors as Failed.
        if (n == 0) return IoStatus::Closed;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return errno == ECONNRESET ? IoStatus::Closed : IoStatus::Failed;
        }
        got += static_cast<std::size_t>(n);
    }
    return IoStatus::Ok;
}

bool WriteAll(int fd, std::span<const std::uint8_t> data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace velmora
