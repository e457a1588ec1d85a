/*
 * A non-blocking Unix socket server driven by polling. Start creates an epoll set, an exclusive
 * listener and a fixed pool of kMaxClients slots with fixed input and output buffers. Service
 * takes ready events without waiting and Accept fills free slots. ServiceClient reads bytes, and
 * HandleFrames and HandleFrame decode whole frames, ask the LinkConversationHandler about connects
 * and items, and queue answers for Flush. A frame is handled only when output has room for the
 * largest answer. UpdateInterest switches the epoll mask between reading and writing to match.
 * Close resets a slot for reuse.
 */
#include "platform/ipc/link_server.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ipc/runtime_socket.h"

namespace velmora {

namespace {

// The listener's epoll tag. Client events carry their slot index, which is below kMaxClients and
// so never equals this tag.
constexpr std::uint64_t kListenerTag = ~std::uint64_t{0};
// At most this many events per call. Registrations are level-triggered, so the rest stay ready for
// the next Service.
constexpr int kEventsPerPass = 32;
// The largest answer: a data frame with a full-length item name and item.
constexpr std::size_t kMaxAnswer = kLinkHeaderSize + 3 + kMaxLinkName + LinkServer::kMaxItemSize;
// The largest answer is the header, a 2-byte format, a name-length byte, a full name and a full
// item. Two of them fit, so a frame can still be answered while one answer is unsent.
static_assert(LinkServer::kOutputBufferSize >= 2 * kMaxAnswer);

}  // namespace

struct LinkServer::Client {
    std::size_t index = 0;
    UniqueFd fd;
    bool open = false;
    bool connected = false;
    bool closeAfterFlush = false;
    bool peerClosed = false;  // the client sent all it will: answer what came, then close
    // The epoll mask last registered, so UpdateInterest calls epoll_ctl only when it changes.
    std::uint32_t interest = 0;
    // Sized for one largest frame, so a complete frame fits once the frames before it are
    // consumed.
    std::array<std::uint8_t, kMaxLinkFrame> input{};
    std::size_t inputLength = 0;
    std::array<std::uint8_t, kOutputBufferSize> output{};
    std::size_t outputStart = 0;
    std::size_t outputLength = 0;
};

LinkServer::LinkServer(LinkConversationHandler& handler) : m_handler(handler) {}

LinkServer::~LinkServer() { Stop(); }

bool LinkServer::Start(const std::string& path, std::string& error) {
    // Starting again first stops any earlier instance and closes its clients.
    Stop();
    UniqueFd epoll(::epoll_create1(EPOLL_CLOEXEC));
    if (!epoll) {
        error = std::string("epoll: ") + std::strerror(errno);
        return false;
    }
    UniqueFd listener = ListenExclusive(path, error);
    if (!listener) return false;
    struct stat st;
    // The socket file's device and inode are kept so Stop can tell this server's file from a later
    // one at the same path.
    if (::fstat(listener.get(), &st) == 0 && ::stat(path.c_str(), &st) == 0) {
        m_device = st.st_dev;
        m_inode = st.st_ino;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenerTag;
    if (::epoll_ctl(epoll.get(), EPOLL_CTL_ADD, listener.get(), &event) != 0) {
        error = std::string("epoll: ") + std::strerror(errno);
        ::unlink(path.c_str());
        return false;
    }
    // Every client slot is made now: taking a connection never allocates.
    for (std::size_t i = 0; i < kMaxClients; ++i) {
        if (!m_clients[i]) m_clients[i] = std::make_unique<Client>();
        m_clients[i]->index = i;
    }
    // Members are set only after every step succeeds, so a failed Start leaves the server stopped.
    m_path = path;
    m_listener = std::move(listener);
    m_epoll = std::move(epoll);
    return true;
}

void LinkServer::Stop() {
    for (auto& slot : m_clients) {
        if (slot && slot->open) Close(*slot);
    }
    if (m_listener) {
        // Only our own socket file is removed: another program may have taken the name since.
        struct stat st;
        if (::lstat(m_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == m_device &&
            st.st_ino == m_inode) {
            ::unlink(m_path.c_str());
        }
    }
    // With no epoll, Service does nothing until the next Start.
    m_listener.reset();
    m_epoll.reset();
}

std::size_t LinkServer::ClientCount() const {
    std::size_t n = 0;
    for (const auto& slot : m_clients) n += slot && slot->open ? 1 : 0;
    return n;
}

std::size_t LinkServer::ConnectedCount() const {
    std::size_t n = 0;
    for (const auto& slot : m_clients) n += slot && slot->open && slot->connected ? 1 : 0;
    return n;
}

void LinkServer::Service() {
    if (!m_epoll) return;
    epoll_event events[kEventsPerPass];
    // Time-out 0 means Service never blocks; a -1 result makes the loop run zero times.
    const int ready = ::epoll_wait(m_epoll.get(), events, kEventsPerPass, 0);
    for (int i = 0; i < ready; ++i) {
        if (events[i].data.u64 == kListenerTag) {
            Accept();
        } else if (events[i].data.u64 < kMaxClients) {
            Client& client = *m_clients[events[i].data.u64];
            // A slot closed earlier in this pass is skipped by the open check.
            if (client.open) ServiceClient(client, events[i].events);
        }
    }
}

void LinkServer::Accept() {
    for (;;) {
        // Client sockets are non-blocking, so recv and send in this file return EAGAIN instead of
        // waiting.
        UniqueFd fd(::accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd) return;  // EAGAIN: none left; other errors: the next readiness tries again
        // Slots are scanned from the start, and the first free one is taken.
        std::size_t index = kMaxClients;
        for (std::size_t i = 0; i < kMaxClients; ++i) {
            if (!m_clients[i]->open) {
                index = i;
                break;
            }
        }
        if (index == kMaxClients) {
            ++m_counters.turnedAway;
            continue;  // closed by fd's destructor
        }
        Client& client = *m_clients[index];
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = index;
        // If registration fails, fd's destructor drops the connection and it is not counted.
        if (::epoll_ctl(m_epoll.get(), EPOLL_CTL_ADD, fd.get(), &event) != 0) continue;
        client.fd = std::move(fd);
        client.open = true;
        client.connected = false;
        client.closeAfterFlush = false;
        client.peerClosed = false;
        client.interest = EPOLLIN;
        client.inputLength = 0;
        client.outputStart = 0;
        client.outputLength = 0;
        ++m_counters.accepted;
    }
}

void LinkServer::ServiceClient(Client& client, std::uint32_t events) {
    // Answers first, then the frames that waited for room for theirs.
    if (((events & EPOLLOUT) != 0 && !Flush(client)) || !HandleFrames(client)) {
        Close(client);
        return;
    }
    // Hang-up and error also lead to recv so it reports end of stream or the error. Nothing more
    // is read once the client is closing or has ended its stream.
    if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0 && !client.closeAfterFlush && !client.peerClosed) {
        // Read what fits; a partial frame waits in the buffer for its rest.
        while (client.inputLength < client.input.size()) {
            const ssize_t n = ::recv(client.fd.get(), client.input.data() + client.inputLength,
                                     client.input.size() - client.inputLength, 0);
            // Zero bytes means the peer stopped sending; frames already buffered are still
            // answered before the close.
            if (n == 0) {
                client.peerClosed = true;
                break;
            }
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) break;
                Close(client);
                return;
            }
            client.inputLength += static_cast<std::size_t>(n);
            // Frames are handled after each recv so that input frees up for the next read.
            if (!HandleFrames(client)) {
                Close(client);
                return;
            }
            // Stop reading while the answers cannot go out.
            if (client.outputLength + kMaxAnswer > client.output.size()) break;
        }
    }
    // Answers out, then the frames that waited for room, until neither moves:
    // a frame still waiting then always has output pending to wake it.
    for (;;) {
        if (!Flush(client)) {
            Close(client);
            return;
        }
        // The loop ends on a pass that handles no frame. Each Flush can free room that lets a
        // parked frame in, and that frame may queue another answer.
        const std::size_t before = client.inputLength;
        if (!HandleFrames(client)) {
            Close(client);
            return;
        }
        if (client.inputLength == before) break;
    }
    // Closing waits until the queued answers are sent, so a Refused reply reaches the client
    // before the connection drops.
    if ((client.closeAfterFlush || client.peerClosed) && client.outputLength == 0) {
        Close(client);
        return;
    }
    UpdateInterest(client);
}

bool LinkServer::HandleFrames(Client& client) {
    std::size_t start = 0;
    // After Disconnect or a refused Connect, later frames in the buffer are left unhandled.
    while (!client.closeAfterFlush) {
        const std::span<const std::uint8_t> rest(client.input.data() + start, client.inputLength - start);
        LinkFrameHeader header;
        const HeaderStatus status = ParseLinkHeader(rest, header);
        if (status == HeaderStatus::Malformed) {
            ++m_counters.protocolErrors;
            return false;
        }
        // Waits for the rest of the frame: a header with length 10 needs 14 bytes.
        if (status == HeaderStatus::Incomplete || rest.size() < kLinkHeaderSize + header.length) break;
        // An answer must fit before the frame is taken; otherwise it waits for the client to read.
        if (client.outputLength + kMaxAnswer > client.output.size()) break;
        // False from HandleFrame means a protocol violation, and the caller closes the client.
        if (!HandleFrame(client, header, rest.subspan(kLinkHeaderSize, header.length))) {
            ++m_counters.protocolErrors;
            return false;
        }
        start += kLinkHeaderSize + header.length;
    }
    if (start > 0) {
        // Consumed frames are shifted out once per call, leaving any partial frame at the start of
        // input.
        std::memmove(client.input.data(), client.input.data() + start, client.inputLength - start);
        client.inputLength -= start;
    }
    return true;
}

bool LinkServer::HandleFrame(Client& client, const LinkFrameHeader& header, std::span<const std::uint8_t> payload) {
    LinkPayloadReader reader(payload);
    switch (static_cast<LinkFrameType>(header.type)) {
    case LinkFrameType::Connect: {
        const std::string_view service = reader.Name();
        const std::string_view topic = reader.Name();
        // A second Connect on a connected conversation is a protocol error.
        if (!reader.Ok() || !reader.AtEnd() || client.connected) return false;
        if (m_handler.AcceptConnect(service, topic)) {
            client.connected = true;
            LinkFrameWriter answer(LinkFrameType::Connected);
            // Queue fails on an empty span, so a bad writer also closes the client.
            return Queue(client, answer.Bytes());
        }
        ++m_counters.refused;
        LinkFrameWriter answer(LinkFrameType::Refused);
        client.closeAfterFlush = true;
        return Queue(client, answer.Bytes());
    }
    case LinkFrameType::Request: {
        const std::uint16_t format = reader.U16();
        const std::string_view item = reader.Name();
        if (!reader.Ok() || !reader.AtEnd() || !client.connected) return false;
        ++m_counters.requests;
        // The handler fills a fixed buffer. Size 0 means no data, and a size larger than the
        // buffer is cut to its length.
        std::array<std::uint8_t, kMaxItemSize> data{};
        // Starts as the requested format, so a handler that leaves it alone answers with the
        // request's format.
        std::uint16_t formatOut = format;
        const std::size_t size = m_handler.Request(item, format, data, formatOut);
        if (size == 0) {
            LinkFrameWriter answer(LinkFrameType::NoData);
            answer.AddName(item);
            return Queue(client, answer.Bytes());
        }
        LinkFrameWriter answer(LinkFrameType::Data);
        answer.AddU16(formatOut);
        answer.AddName(item);
        answer.AddBytes(std::span<const std::uint8_t>(data.data(), std::min(size, data.size())));
        return Queue(client, answer.Bytes());
    }
    case LinkFrameType::Advise: {
        reader.U16();
        reader.Name();
        if (!reader.Ok() || !reader.AtEnd() || !client.connected) return false;
        LinkFrameWriter answer(LinkFrameType::Refused);  // no advise loops
        return Queue(client, answer.Bytes());
    }
    case LinkFrameType::Poke:
    // The payload is not parsed; only a connected conversation gets NotProcessed.
    case LinkFrameType::Execute: {
        if (!client.connected) return false;
        LinkFrameWriter answer(LinkFrameType::NotProcessed);
        return Queue(client, answer.Bytes());
    }
    case LinkFrameType::Disconnect:
        // Disconnect needs no earlier Connect and sends no answer; the connection closes once
        // output drains.
        if (!payload.empty()) return false;
        client.connected = false;
        client.closeAfterFlush = true;
        return true;
    // Unknown types and server-to-client types are protocol errors.
    default:
        return false;
    }
}

bool LinkServer::Queue(Client& client, std::span<const std::uint8_t> frame) {
    if (frame.empty()) return false;
    // Unsent bytes move to the front before appending, so the free space is contiguous at the end.
    if (client.outputStart > 0) {
        std::memmove(client.output.data(), client.output.data() + client.outputStart, client.outputLength);
        client.outputStart = 0;
    }
    // HandleFrames reserved kMaxAnswer bytes before the frame, so this fails only for an answer
    // larger than that.
    if (frame.size() > client.output.size() - client.outputLength) return false;
    std::memcpy(client.output.data() + client.outputLength, frame.data(), frame.size());
    client.outputLength += frame.size();
    return true;
}

bool LinkServer::Flush(Client& client) {
    while (client.outputLength > 0) {
        const ssize_t n = ::send(client.fd.get(), client.output.data() + client.outputStart, client.outputLength,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            // On a full socket the rest stays queued and success is reported; any other error
            // closes the client.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        client.outputStart += static_cast<std::size_t>(n);
        client.outputLength -= static_cast<std::size_t>(n);
    }
    // Start is rewound only once output is empty; after a partial send it stays advanced until
    // Queue compacts.
    client.outputStart = 0;
    return true;
}

void LinkServer::UpdateInterest(Client& client) {
    std::uint32_t interest = 0;
    if (client.outputLength > 0) interest |= EPOLLOUT;
    // Reading pauses while a complete frame waits for room for its answer.
    LinkFrameHeader header;
    const std::span<const std::uint8_t> input(client.input.data(), client.inputLength);
    // A complete frame still in input means HandleFrames stopped for lack of output room. Output
    // is pending then, so EPOLLOUT wakes it and reading pauses.
    const bool frameWaiting = ParseLinkHeader(input, header) == HeaderStatus::Ok &&
                              input.size() >= kLinkHeaderSize + header.length;
    if (!frameWaiting && !client.closeAfterFlush && !client.peerClosed) interest |= EPOLLIN;
    if (interest == client.interest) return;
    epoll_event event{};
    event.events = interest;
    event.data.u64 = client.index;
    ::epoll_ctl(m_epoll.get(), EPOLL_CTL_MOD, client.fd.get(), &event);
    client.interest = interest;
}

void LinkServer::Close(Client& client) {
    // Deregistering happens before the descriptor closes. The slot keeps its index and buffers;
    // only the lengths and flags are reset.
    if (m_epoll && client.fd) ::epoll_ctl(m_epoll.get(), EPOLL_CTL_DEL, client.fd.get(), nullptr);
    client.fd.reset();
    client.open = false;
    client.connected = false;
    client.closeAfterFlush = false;
    client.peerClosed = false;
    client.inputLength = 0;
    client.outputStart = 0;
    client.outputLength = 0;
    client.interest = 0;
}

}  // namespace velmora
