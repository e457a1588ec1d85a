#pragma once
// One UDP socket that sends datagrams to one address without ever blocking
// (a full send buffer drops the datagram and counts it). The address is
// resolved once, when the sender is opened.

#include "common/unix_socket.h"

#include <cstdint>
#include <span>
#include <string>
#include <sys/socket.h>

namespace velmora {

class UdpSender {
public:
    // Resolves `host` (a name, an IPv4 or an IPv6 address) and makes the
    // socket; broadcast addresses are allowed. False with `error`.
    bool Open(const std::string& host, std::uint16_t port, std::string& error);
    void Close() { m_fd.reset(); }
    bool IsOpen() const { return static_cast<bool>(m_fd); }
    // False when the datagram could not be sent (it is counted).
    bool Send(std::span<const std::uint8_t> datagram);
    std::uint64_t Sent() const { return m_sent; }
    std::uint64_t Failed() const { return m_failed; }

private:
    UniqueFd m_fd;
    sockaddr_storage m_address{};
    socklen_t m_addressLength = 0;
    std::uint64_t m_sent = 0;
    std::uint64_t m_failed = 0;
};

}  // namespace velmora
