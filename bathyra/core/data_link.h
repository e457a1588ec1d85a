#pragma once
// CDataLink: the request-only server that offers the last ping's depths and
// heave to other programs (a survey package) on this machine. It stands in
// for a DDE server: service "VMR740EXE" (the socket's file name), topic
// "HypackData", items "Depths" and "Heave". The socket is served from the
// program's own thread through the host, so an answer always holds the values
// of one whole ping. Failures to start are silent: the program runs without
// the link. Protocol: docs/data-link.md.

#include "bathyra/core/data_link_items.h"
#include "platform/host/host.h"
#include "platform/ipc/link_server.h"

#include <string>

namespace velmora {

class CDataLink final : public LinkConversationHandler {
public:
    explicit CDataLink(Host& host);
    ~CDataLink() override;
    CDataLink(const CDataLink&) = delete;
    CDataLink& operator=(const CDataLink&) = delete;

    // Takes the socket at `socketPath` (empty: "VMR740EXE" in the runtime
    // folder) and has the host serve it.
    void InitializeDDELink(const std::string& socketPath = {});
    // Closes every conversation and the socket.
    void TerminateDDELink();

    // The values of the ping just processed.
    void TakePing(const DataLinkValues& values) { m_values = values; }
    const DataLinkValues& Values() const { return m_values; }

    bool Initialised() const { return m_initialised; }
    bool Registered() const { return m_registered; }
    std::size_t ConnectedCount() const { return m_server.ConnectedCount(); }
    const std::string& SocketPath() const { return m_server.Path(); }
    const LinkServerCounters& Counters() const { return m_server.Counters(); }

    // The server's callback.
    bool AcceptConnect(std::string_view service, std::string_view topic) override;
    std::size_t Request(std::string_view item, std::uint16_t format, std::span<std::uint8_t> data,
                        std::uint16_t& formatOut) override;

private:
    Host& m_host;
    LinkServer m_server;
    DataLinkValues m_values;
    bool m_initialised = false;
    bool m_registered = false;
};

}  // namespace velmora
