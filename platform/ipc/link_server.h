#pragma once
// The request-only server of the local data link: a Unix stream socket that
// several clients may hold conversations on at once. It never blocks and never
// runs on a thread of its own: the program's event loop watches ServiceFd()
// (an epoll descriptor that becomes readable whenever a client connects,
// sends or can take more output) and calls Service() on its own thread, so
// answers are made between the program's other work and always from one
// consistent state.
//
// Each client has fixed input and output buffers: a frame that would not fit
// (or is malformed) closes that client only; a client that does not read its
// answers is not read from until it does; replies are sent with MSG_NOSIGNAL
// so a client that vanished never raises SIGPIPE.

#include "common/unix_socket.h"
#include "platform/ipc/link_frame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace velmora {

// Answers the conversations (the server's callback).
class LinkConversationHandler {
public:
    virtual ~LinkConversationHandler() = default;
    // A client asks for a conversation on `topic` (any service name reached the socket).
    virtual bool AcceptConnect(std::string_view service, std::string_view topic) = 0;
    // The bytes of `item` written into `data` (at most its size); 0: no data.
    // `format` is what the client asked for; `formatOut` is what is handed out.
    virtual std::size_t Request(std::string_view item, std::uint16_t format, std::span<std::uint8_t> data,
                                std::uint16_t& formatOut) = 0;
};

struct LinkServerCounters {
    std::uint64_t accepted = 0;        // connections taken
    std::uint64_t turnedAway = 0;      // connections closed at once: every client slot was taken
    std::uint64_t refused = 0;         // conversations refused (wrong topic)
    std::uint64_t requests = 0;        // requests answered (data or no data)
    std::uint64_t protocolErrors = 0;  // clients closed for a malformed or unexpected frame
};

class LinkServer {
public:
    static constexpr std::size_t kMaxClients = 16;
    static constexpr std::size_t kOutputBufferSize = 2048;
    // The longest item an answer carries.
    static constexpr std::size_t kMaxItemSize = 64;

    explicit LinkServer(LinkConversationHandler& handler);
    ~LinkServer();
    LinkServer(const LinkServer&) = delete;
    LinkServer& operator=(const LinkServer&) = delete;

    // Takes the socket at `path` (see ListenExclusive); false with `error`.
    bool Start(const std::string& path, std::string& error);
    // Closes every client and the socket, and removes the socket file when it
    // is still the one this server made.
    void Stop();
    bool Started() const { return static_cast<bool>(m_listener); }
    const std::string& Path() const { return m_path; }

    // The descriptor to watch for reading; -1 when not started.
    int ServiceFd() const { return m_epoll.get(); }
    // Handles everything that is ready now, without waiting.
    void Service();

    std::size_t ClientCount() const;
    std::size_t ConnectedCount() const;
    const LinkServerCounters& Counters() const { return m_counters; }

private:
    struct Client;
    void Accept();
    void ServiceClient(Client& client, std::uint32_t events);
    // Handles the complete frames in the input; false when the client must close.
    bool HandleFrames(Client& client);
    bool HandleFrame(Client& client, const LinkFrameHeader& header, std::span<const std::uint8_t> payload);
    bool Queue(Client& client, std::span<const std::uint8_t> frame);
    bool Flush(Client& client);
    void UpdateInterest(Client& client);
    void Close(Client& client);

    LinkConversationHandler& m_handler;
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    UniqueFd m_listener;
    UniqueFd m_epoll;
    std::array<std::unique_ptr<Client>, kMaxClients> m_clients;
    LinkServerCounters m_counters;
};

}  // namespace velmora
