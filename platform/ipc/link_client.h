#pragma once
// A client of the local data link: connect, open a conversation on a topic,
// request items, and close. Every wait is bounded by a time-out. Used by the
// support tool and the tests; another program can follow docs/data-link.md.

#include "common/unix_socket.h"
#include "platform/ipc/link_frame.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class LinkAnswer { Connected, Refused, Data, NoData, NotProcessed, Closed, TimedOut, Failed, Unexpected };

std::string_view LinkAnswerName(LinkAnswer answer);

class LinkClient {
public:
    // Connects to the socket at `path`; false with `error`.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return static_cast<bool>(m_fd); }
    void Close() { m_fd.reset(); }

    // Connected or Refused (after which the server closes the connection).
    LinkAnswer Connect(std::string_view service, std::string_view topic, int timeoutMs);
    // Data (with `data` and `format`) or NoData.
    LinkAnswer Request(std::string_view item, std::uint16_t format, std::vector<std::uint8_t>& data,
                       std::uint16_t& formatOut, int timeoutMs);
    // Refused: the server keeps no advise loops.
    LinkAnswer Advise(std::string_view item, std::uint16_t format, int timeoutMs);
    // Sends any bytes as they are (tests of the server's framing).
    bool SendRaw(std::span<const std::uint8_t> bytes);
    // Ends the conversation politely and closes.
    void Disconnect();

    int Fd() const { return m_fd.get(); }

private:
    LinkAnswer ReadAnswer(int timeoutMs, LinkFrameHeader& header, std::vector<std::uint8_t>& payload);

    UniqueFd m_fd;
};

}  // namespace velmora
