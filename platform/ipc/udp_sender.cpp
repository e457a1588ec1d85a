/*
 * Sends datagrams over one non-blocking UDP socket to an address fixed when Open runs. Open
 * resolves the host once and keeps the first result in m_address. Send reuses that address and
 * counts each datagram as sent or failed.
 */
#include "platform/ipc/udp_sender.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>

namespace velmora {

bool UdpSender::Open(const std::string& host, std::uint16_t port, std::string& error) {
    m_fd.reset();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    // The port is passed as decimal text, so no service-name lookup happens.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (status != 0 || !found) {
        error = host + ": " + ::gai_strerror(status);
        return false;
    }
    // Only the first getaddrinfo result is used, and its family decides whether the socket is IPv4
    // or IPv6.
    UniqueFd fd(::socket(found->ai_family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd || found->ai_addrlen > sizeof m_address) {
        error = std::string("socket: ") + std::strerror(errno);
        ::freeaddrinfo(found);
        return false;
    }
    const int on = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    std::memcpy(&m_address, found->ai_addr, found->ai_addrlen);
    m_addressLength = found->ai_addrlen;
    ::freeaddrinfo(found);
    m_fd = std::move(fd);
    return true;
}

bool UdpSender::Send(std::span<const std::uint8_t> datagram) {
    if (!m_fd) return false;
    const ssize_t n = ::sendto(m_fd.get(), datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr*>(&m_address), m_addressLength);
    // A short send and a -1 from a full buffer both count as failures.
    if (n != static_cast<ssize_t>(datagram.size())) {
        ++m_failed;
        return false;
    }
    ++m_sent;
    return true;
}

}  // namespace velmora
