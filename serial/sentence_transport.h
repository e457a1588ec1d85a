#pragma once
// The byte-level rules of the sentence protocol on a serial channel: writing
// sentences and commands, reading reply lines and character groups into the
// reply buffer, and the prompt probe. Shared by Sernak's CSerialSounder and
// Flashor's link.
//
// Every wait is bounded: a reply read fails when no byte arrives for the
// silence bound (2 s unless set), and a query gives up after its overall
// bound; a lost link fails at once.

#include "platform/host/host.h"
#include "platform/serial/serial_channel.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr char kRefusalText[] = "Unable to modify parameter(s).";
inline constexpr char kWriteFailureText[] = "Error: not all characters in the string were transmitted.";
// The longest reply: a pulse-type list of 20 names runs to 231 characters.
inline constexpr std::size_t kReplyCapacity = 255;

class SentenceTransport {
public:
    SentenceTransport(SerialChannel& channel, Host& host) : m_channel(channel), m_host(host) {}

    // Writes all bytes in one write; false when they did not all go.
    bool Write(std::string_view text);
    // Writes a command or query; a failure shows the write-failure message.
    bool WriteOrReport(std::string_view text);
    void Purge() { m_channel.PurgeInput(); }

    // One reply line into the reply buffer: CR, LF and NUL before it are
    // skipped, the CR after it ends it (an LF after that stays in the input).
    // Characters past the buffer's capacity are read and dropped. False when
    // the silence bound passed or the link was lost.
    bool ReadReplyLine();
    // Exactly n characters (CR and LF count) into the reply buffer, n at most
    // the capacity. False when the silence bound passed or the link was lost.
    bool ReadReplyChars(std::size_t n);
    // Purge, ESC, then CR LF '>' or CR LF CR LF '>'.
    bool ProbePrompt();
    // One byte within one read time-out; false when none came.
    bool ReadOneByte(std::uint8_t& byte);
    // The next byte, waiting up to the silence bound; false on expiry or a lost link.
    bool NextByte(std::uint8_t& byte);

    std::string_view Reply() const { return m_reply; }
    void ClearReply() { m_reply.clear(); }
    bool LinkLost() const { return m_channel.LinkLost(); }
    SerialChannel& Channel() { return m_channel; }
    Host& HostInterface() { return m_host; }

    // Milliseconds without a byte after which a reply read fails.
    void SetSilenceBoundMs(int ms) { m_silenceMs = ms; }
    int SilenceBoundMs() const { return m_silenceMs; }

private:
    SerialChannel& m_channel;
    Host& m_host;
    std::string m_reply;
    int m_silenceMs = 2000;
};

}  // namespace velmora
