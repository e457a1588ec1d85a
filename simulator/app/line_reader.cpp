/*
 * Buffers the bytes read from the descriptor in m_pending and hands out one line per Next call,
 * keeping any bytes after the newline for the next call. When the buffer passes kMaxLine without a
 * newline, it is dropped, and m_skipping makes the next newline end an overlong line. WriteText
 * sends a whole reply, falling back to write for descriptors that are not sockets, such as
 * standard output.
 */
#include "simulator/app/line_reader.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::sim {

LineStatus LineReader::Next(std::string& line, const std::atomic<bool>& stop) {
    for (;;) {
        // A line already buffered is returned before any read, so several lines from one read come
        // out one per call.
        const auto end = m_pending.find('\n');
        if (end != std::string::npos) {
            const bool wasSkipping = m_skipping;
            m_skipping = false;
            line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            // Drops a trailing CR so CRLF input yields the same line as LF input.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (wasSkipping) return LineStatus::TooLong;
            // A line that arrives together with its newline is never cleared by the check below,
            // so its length is checked here.
            if (line.size() > kMaxLine) return LineStatus::TooLong;
            return LineStatus::Line;
        }
        // For example, 5000 bytes with no newline are discarded; when the newline finally arrives,
        // the tail before it is returned as TooLong.
        if (m_pending.size() > kMaxLine) {
            m_pending.clear();
            m_skipping = true;
        }
        if (stop.load()) return LineStatus::Stopped;
        pollfd p{m_fd, POLLIN, 0};
        // The 100 ms timeout bounds how long a stop request waits to be noticed.
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) return LineStatus::Closed;
        if (ready <= 0) continue;
        char buffer[1024];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return LineStatus::Closed;
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
}

bool WriteText(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        // send fails with ENOTSOCK on a pipe or terminal, so such descriptors are written with
        // write instead.
        if (n < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(fd, text.data() + sent, text.size() - sent);
            if (w <= 0) return false;
            sent += static_cast<std::size_t>(w);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace velmora::sim
