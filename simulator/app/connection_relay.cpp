/*
 * Relays each accepted PC connection to a freshly opened bus-server connection, one at a time on
 * the calling thread. RelayConnections accepts the PC, connects to the server and hands both
 * descriptors to Relay. Relay polls both ends: server bytes go to the client unchanged, while
 * client bytes pass through FrameCounter so that no send runs past the end of a request frame.
 * That split lets the fault count be checked exactly between frames. FrameCounter keeps its
 * partial prefix and remaining length across reads, since one frame can span several recv calls.
 */
#include "simulator/app/connection_relay.h"

#include "common/byte_order.h"
#include "common/scsi_wire.h"
#include "common/unix_socket.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::sim {

namespace {

// Follows the frames of the PC's byte stream: a 4-byte length, then the payload.
class FrameCounter {
public:
    // Takes `n` bytes; returns how many of them complete the current frame
    // when they do (counting it), else n.
    std::size_t Feed(const std::uint8_t* data, std::size_t n, bool& completed) {
        // Reset on every call; the loop stops at the first completed frame so the caller can act
        // before any byte of the next one is passed on.
        completed = false;
        std::size_t used = 0;
        while (used < n && !completed) {
            // Prefix bytes are gathered one at a time, so a prefix split across two reads still
            // assembles; the length is read little-endian once all of them are in.
            if (m_prefixGot < kScsiWirePrefixSize) {
                m_prefix[m_prefixGot++] = data[used++];
                if (m_prefixGot == kScsiWirePrefixSize) m_left = LoadU32LE(m_prefix.data());
            } else {
                // Takes no more than the payload still needs; for example, a length of 10 with 6
                // bytes at hand takes 6 and leaves m_left at 4 for the next call.
                const std::size_t take = std::min<std::size_t>(m_left, n - used);
                m_left -= static_cast<std::uint32_t>(take);
                used += take;
            }
            // Checked after either branch, so a zero-length frame completes as soon as the last
            // prefix byte arrives; m_left is already 0, so only the prefix count needs resetting.
            if (m_prefixGot == kScsiWirePrefixSize && m_left == 0) {
                completed = true;
                ++m_frames;
                m_prefixGot = 0;
            }
        }
        // For example, with n = 20 and 14 bytes still owed to the frame, this returns 14 with
        // completed set, and the caller feeds the other 6 next.
        return used;
    }
    std::uint64_t Frames() const { return m_frames; }

private:
    std::array<std::uint8_t, kScsiWirePrefixSize> m_prefix{};
    std::size_t m_prefixGot = 0;
    std::uint32_t m_left = 0;
    std::uint64_t m_frames = 0;
};

// Loops over partial sends; MSG_NOSIGNAL makes a vanished peer return an error instead of raising
// SIGPIPE, EINTR is retried, and any other failure or a zero send gives false.
bool SendAll(int fd, const std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Every return ends only this connection; RelayConnections then closes both ends and waits for the
// next PC.
void Relay(int client, int server, SimulatedSounder& sounder, const std::atomic<bool>& stop, CommandLog* log) {
    FrameCounter counter;
    std::array<std::uint8_t, 65536> buffer{};
    while (!stop.load()) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        // The poll timeout lets `stop` be rechecked even while both ends are idle.
        const int ready = ::poll(p, 2, kIoPollTickMs);
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        // POLLHUP and POLLERR also lead to recv, which then returns 0 or -1 and ends the relay.
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(server, buffer.data(), buffer.size(), 0);
            if (n <= 0 || !SendAll(client, buffer.data(), static_cast<std::size_t>(n))) return;
        }
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
            if (n <= 0) return;
            std::size_t done = 0;
            // Each pass sends at most up to the end of one frame, so the drop check below runs
            // between requests.
            while (done < static_cast<std::size_t>(n)) {
                bool completed = false;
                const std::size_t used =
                    counter.Feed(buffer.data() + done, static_cast<std::size_t>(n) - done, completed);
                // The request's last bytes reach the server before the check, so the server
                // handles the request whose reply the PC never receives.
                if (!SendAll(server, buffer.data() + done, used)) return;
                done += used;
                const std::uint32_t dropAfter = sounder.Faults().dropAfterRequests;
                // With dropAfter 3, the third completed frame ends the connection; 0 disables the
                // drop.
                if (completed && dropAfter > 0 && counter.Frames() >= dropAfter) {
                    if (log) log->AddNote("connection dropped after " + std::to_string(counter.Frames()) + " requests");
                    return;
                }
            }
        }
    }
}

}  // namespace

void RelayConnections(int listenFd, const std::string& serverPath, SimulatedSounder& sounder,
                      const std::atomic<bool>& stop, CommandLog* log) {
    while (!stop.load()) {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, kIoPollTickMs) <= 0) continue;
        // SOCK_CLOEXEC keeps the descriptor out of any child process.
        UniqueFd client(::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC));
        if (!client) continue;
        UniqueFd server = ConnectUnixSocket(serverPath);
        // If the server cannot be reached, the client UniqueFd closes at the end of this pass,
        // dropping the PC.
        if (!server) continue;
        Relay(client.get(), server.get(), sounder, stop, log);
        // Leaving closes both ends; the server finishes any command and takes the next connection.
    }
}

}  // namespace velmora::sim
