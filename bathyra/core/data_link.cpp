/*
 * Runs a request-only link server on a local socket. The socket is serviced through the host's
 * readable-descriptor watch, so requests are answered on the program's own thread.
 * InitializeDDELink starts the server and registers its descriptor with the host; TerminateDDELink
 * undoes both and may be called repeatedly. Request encodes the values from the latest TakePing
 * into the named item.
 */
#include "bathyra/core/data_link.h"

#include "platform/ipc/runtime_socket.h"

#include <algorithm>
#include <cstring>

namespace velmora {

CDataLink::CDataLink(Host& host) : m_host(host), m_server(*this) {}

CDataLink::~CDataLink() { TerminateDDELink(); }

void CDataLink::InitializeDDELink(const std::string& socketPath) {
    // Calling again first drops any earlier socket and watch.
    TerminateDDELink();
    std::string error;
    const std::string path = socketPath.empty() ? RuntimeSocketPath(kDataLinkService, error) : socketPath;
    if (path.empty() || !m_server.Start(path, error)) {
        m_host.Trace("data link not started: " + error);
        return;
    }
    // Registered means the socket was taken. It is cleared again below if the host refuses the
    // watch, and only a successful watch makes the link initialised.
    m_registered = true;
    if (!m_host.WatchReadable(m_server.ServiceFd(), [this] { m_server.Service(); })) {
        m_host.Trace("data link not started: the host cannot serve it");
        m_server.Stop();
        m_registered = false;
        return;
    }
    m_initialised = true;
}

void CDataLink::TerminateDDELink() {
    // The watch exists only once initialised, so it is removed only then.
    if (m_initialised) m_host.UnwatchReadable(m_server.ServiceFd());
    m_server.Stop();
    m_initialised = false;
    m_registered = false;
}

// The service name is ignored; only the topic decides.
bool CDataLink::AcceptConnect(std::string_view, std::string_view topic) {
    return SameLinkName(topic, kDataLinkTopic);
}

std::size_t CDataLink::Request(std::string_view item, std::uint16_t, std::span<std::uint8_t> data,
                               std::uint16_t& formatOut) {
    DataLinkItem bytes;
    if (SameLinkName(item, kDepthsItem)) {
        bytes = EncodeDepthsItem(m_values);
    } else if (SameLinkName(item, kHeaveItem)) {
        bytes = EncodeHeaveItem(m_values);
    } else {
        // An unknown item yields 0 bytes and leaves formatOut unchanged.
        return 0;
    }
    // Whatever format was asked for, the item goes out in the link's own.
    formatOut = kLinkItemFormat;
    // The item is cut to the caller's buffer, and the returned size is the number of bytes copied.
    const std::size_t size = std::min(bytes.size(), data.size());
    std::memcpy(data.data(), bytes.data(), size);
    return size;
}

}  // namespace velmora
