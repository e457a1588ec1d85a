/*
 * The client side of the link protocol over a Unix stream socket. Open connects. Each call then
 * builds one frame with LinkFrameWriter, sends it whole, and waits in ReadAnswer for one reply
 * frame. ReadAnswer reads the header and then the payload, each with the given time-out, and maps
 * the frame type to a LinkAnswer. The server in this document treats a Request or Advise sent
 * before a Connected answer as a protocol error and closes the connection.
 */
#include "platform/ipc/link_client.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>

namespace velmora {

// Maps each answer to a short text; the fallback covers values outside the enumeration.
std::string_view LinkAnswerName(LinkAnswer answer) {
    switch (answer) {
    case LinkAnswer::Connected: return "connected";
    case LinkAnswer::Refused: return "refused";
    case LinkAnswer::Data: return "data";
    case LinkAnswer::NoData: return "no data";
    case LinkAnswer::NotProcessed: return "not processed";
    case LinkAnswer::Closed: return "connection closed";
    case LinkAnswer::TimedOut: return "no answer in time";
    case LinkAnswer::Failed: return "connection failed";
    case LinkAnswer::Unexpected: return "unexpected answer";
    }
    return "?";
}

bool LinkClient::Open(const std::string& path, std::string& error) {
    // Any earlier connection is dropped first, so a failed Open leaves the client closed.
    m_fd.reset();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address supplies the terminating zero, so the path must be strictly shorter than
    // sun_path.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "socket path is empty or too long: " + path;
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // The new descriptor is kept only on success; on failure fd's destructor closes it.
    m_fd = std::move(fd);
    return true;
}

// False when not open; otherwise the result of WriteAll.
bool LinkClient::SendRaw(std::span<const std::uint8_t> bytes) { return m_fd && WriteAll(m_fd.get(), bytes); }

LinkAnswer LinkClient::ReadAnswer(int timeoutMs, LinkFrameHeader& header, std::vector<std::uint8_t>& payload) {
    if (!m_fd) return LinkAnswer::Failed;
    std::uint8_t head[kLinkHeaderSize];
    // Read outcomes map to Closed or TimedOut; any other failure becomes Failed.
    const auto status = [](IoStatus s) {
        switch (s) {
        case IoStatus::Closed: return LinkAnswer::Closed;
        case IoStatus::TimedOut: return LinkAnswer::TimedOut;
        default: return LinkAnswer::Failed;
        }
    };
    IoStatus s = ReadExact(m_fd.get(), head, nullptr, timeoutMs);
    if (s != IoStatus::Ok) return status(s);
    // A header with a nonzero reserved byte or a length over kMaxLinkPayload is Unexpected, so the
    // payload read below is at most 512 bytes.
    if (ParseLinkHeader(head, header) != HeaderStatus::Ok) return LinkAnswer::Unexpected;
    payload.assign(header.length, 0);
    s = ReadExact(m_fd.get(), payload, nullptr, timeoutMs);
    if (s != IoStatus::Ok) return status(s);
    // A client-to-server type or an unknown type in a reply is Unexpected.
    switch (static_cast<LinkFrameType>(header.type)) {
    case LinkFrameType::Connected: return LinkAnswer::Connected;
    case LinkFrameType::Refused: return LinkAnswer::Refused;
    case LinkFrameType::Data: return LinkAnswer::Data;
    case LinkFrameType::NoData: return LinkAnswer::NoData;
    case LinkFrameType::NotProcessed: return LinkAnswer::NotProcessed;
    default: return LinkAnswer::Unexpected;
    }
}

LinkAnswer LinkClient::Connect(std::string_view service, std::string_view topic, int timeoutMs) {
    LinkFrameWriter frame(LinkFrameType::Connect);
    frame.AddName(service);
    frame.AddName(topic);
    if (!frame.Ok() || !SendRaw(frame.Bytes())) return LinkAnswer::Failed;
    LinkFrameHeader header;
    std::vector<std::uint8_t> payload;
    const LinkAnswer answer = ReadAnswer(timeoutMs, header, payload);
    // Data, NoData or NotProcessed in reply to Connect is folded into Unexpected; transport
    // outcomes pass through.
    if (answer == LinkAnswer::Connected || answer == LinkAnswer::Refused) return answer;
    return answer == LinkAnswer::Closed || answer == LinkAnswer::TimedOut || answer == LinkAnswer::Failed
               ? answer
               : LinkAnswer::Unexpected;
}

LinkAnswer LinkClient::Request(std::string_view item, std::uint16_t format, std::vector<std::uint8_t>& data,
                               std::uint16_t& formatOut, int timeoutMs) {
    LinkFrameWriter frame(LinkFrameType::Request);
    frame.AddU16(format);
    frame.AddName(item);
    if (!frame.Ok() || !SendRaw(frame.Bytes())) return LinkAnswer::Failed;
    LinkFrameHeader header;
    std::vector<std::uint8_t> payload;
    const LinkAnswer answer = ReadAnswer(timeoutMs, header, payload);
    // The reader is built for every answer but is only used for Data and NoData payloads.
    LinkPayloadReader reader(payload);
    if (answer == LinkAnswer::Data) {
        formatOut = reader.U16();
        const std::string_view name = reader.Name();
        const std::span<const std::uint8_t> rest = reader.Rest();
        // The echoed item must match the requested name byte for byte; the rest of the payload is
        // the item data.
        if (!reader.Ok() || name != item) return LinkAnswer::Unexpected;
        data.assign(rest.begin(), rest.end());
        return answer;
    }
    if (answer == LinkAnswer::NoData) {
        const std::string_view name = reader.Name();
        // NoData must carry only the item name; trailing bytes make it Unexpected.
        if (!reader.Ok() || !reader.AtEnd() || name != item) return LinkAnswer::Unexpected;
        data.clear();
        return answer;
    }
    // Other answers, such as NotProcessed or a transport failure, are returned unchanged and leave
    // data untouched.
    return answer;
}

LinkAnswer LinkClient::Advise(std::string_view item, std::uint16_t format, int timeoutMs) {
    LinkFrameWriter frame(LinkFrameType::Advise);
    frame.AddU16(format);
    frame.AddName(item);
    if (!frame.Ok() || !SendRaw(frame.Bytes())) return LinkAnswer::Failed;
    LinkFrameHeader header;
    std::vector<std::uint8_t> payload;
    // The answer is returned as read; the server in this document replies Refused to a well-formed
    // Advise on a connected conversation.
    return ReadAnswer(timeoutMs, header, payload);
}

void LinkClient::Disconnect() {
    if (!m_fd) return;
    LinkFrameWriter frame(LinkFrameType::Disconnect);
    // No reply is awaited because the server sends none to Disconnect. A send failure is ignored
    // because the descriptor is closed next anyway.
    SendRaw(frame.Bytes());
    m_fd.reset();
}

}  // namespace velmora
