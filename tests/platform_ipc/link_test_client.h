#pragma once
// A client for driving the link server from the test's own thread: it sends
// a frame, then services the server (as the program's event loop would) until
// the answer is there or a bound passes, then reads it.

#include "platform/ipc/link_frame.h"
#include "platform/ipc/link_server.h"
#include "common/unix_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <cstring>
#include <vector>

namespace velmora::test {

inline constexpr int kAnswerBoundMs = 5000;

struct Answer {
    int type = -1;  // -1: the connection closed; -2: nothing came within the bound
    std::vector<std::uint8_t> payload;
};

// Serves the link once, waiting at most the given milliseconds for something to do
// (the server itself, or the host that watches it).
using ServeOnce = std::function<void(int)>;

inline ServeOnce Serving(LinkServer& server) {
    return [&server](int waitMs) {
        pollfd s{server.ServiceFd(), POLLIN, 0};
        if (::poll(&s, 1, waitMs) > 0) server.Service();
    };
}

// Serves until `fd` is readable (or has hung up) or the bound passes.
inline bool PumpUntilReadable(const ServeOnce& serve, int fd, int boundMs = kAnswerBoundMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) return true;
        serve(10);
    }
    return false;
}
inline bool PumpUntilReadable(LinkServer& server, int fd, int boundMs = kAnswerBoundMs) {
    return PumpUntilReadable(Serving(server), fd, boundMs);
}

class TestClient {
public:
    explicit TestClient(const std::string& path) {
        m_fd = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        m_connected = ::connect(m_fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    bool connected() const { return m_connected; }
    int fd() const { return m_fd.get(); }
    void Close() { m_fd.reset(); }

    bool Send(std::span<const std::uint8_t> bytes) { return WriteAll(m_fd.get(), bytes); }
    bool Connect(std::string_view topic, std::string_view service = "VMR740EXE") {
        LinkFrameWriter frame(LinkFrameType::Connect);
        frame.AddName(service);
        frame.AddName(topic);
        return Send(frame.Bytes());
    }
    bool Request(std::string_view item, std::uint16_t format = 1) {
        LinkFrameWriter frame(LinkFrameType::Request);
        frame.AddU16(format);
        frame.AddName(item);
        return Send(frame.Bytes());
    }

    // The next answer, serving the link meanwhile.
    Answer Read(LinkServer& server) { return Read(Serving(server)); }
    Answer Read(const ServeOnce& serve) {
        Answer answer;
        if (!PumpUntilReadable(serve, m_fd.get())) {
            answer.type = -2;
            return answer;
        }
        std::uint8_t head[kLinkHeaderSize];
        if (ReadExact(m_fd.get(), head, nullptr, kAnswerBoundMs) != IoStatus::Ok) return answer;
        LinkFrameHeader header;
        if (ParseLinkHeader(head, header) != HeaderStatus::Ok) return answer;
        answer.payload.resize(header.length);
        if (ReadExact(m_fd.get(), answer.payload, nullptr, kAnswerBoundMs) != IoStatus::Ok) return answer;
        answer.type = header.type;
        return answer;
    }

private:
    UniqueFd m_fd;
    bool m_connected = false;
};

}  // namespace velmora::test
