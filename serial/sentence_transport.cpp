/*
 * Writes sentences to a serial channel and reads replies into m_reply, either as a line up to CR
 * or as a fixed count of characters. Each awaited byte may take up to m_silenceMs. ProbePrompt
 * sends ESC and checks for the sounder's prompt. Write failures are shown through the host unless
 * the channel reports a lost link.
 */
#include "serial/sentence_transport.h"

#include <chrono>

namespace velmora {

namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kEsc = 0x1B;

}  // namespace

bool SentenceTransport::Write(std::string_view text) {
    // The text's characters are passed unchanged as bytes, with the same length.
    return m_channel.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool SentenceTransport::WriteOrReport(std::string_view text) {
    if (Write(text)) return true;
    // A lost link is reported once by the port's owner, not per write.
    if (!m_channel.LinkLost()) m_host.ShowMessage(kWriteFailureText, MessageIcon::Error);
    return false;
}

bool SentenceTransport::ReadOneByte(std::uint8_t& byte) {
    const ReadResult r = m_channel.ReadByte();
    // A single read with no retry: any outcome other than a byte counts as failure.
    if (r.outcome != ReadOutcome::Byte) return false;
    byte = r.byte;
    return true;
}

bool SentenceTransport::NextByte(std::uint8_t& byte) {
    using Clock = std::chrono::steady_clock;
    // The deadline restarts for each byte, so it limits the silence between bytes rather than the
    // whole reply; a steady trickle of bytes is read until CR.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_silenceMs);
    for (;;) {
        const ReadResult r = m_channel.ReadByte();
        if (r.outcome == ReadOutcome::Byte) {
            byte = r.byte;
            return true;
        }
        // A lost link ends the wait at once; any other empty read keeps polling until the
        // deadline.
        if (r.outcome == ReadOutcome::LinkLost) return false;
        if (Clock::now() >= deadline) return false;
    }
}

bool SentenceTransport::ReadReplyLine() {
    (void)m_host.DispatchOnePending();
    m_reply.clear();
    std::uint8_t byte = 0;
    do {
        if (!NextByte(byte)) return false;
    } while (byte == kCr || byte == kLf || byte == 0);
    for (;;) {
        // Bytes past kReplyCapacity are still read and dropped, so the line ends at its own CR;
        // the CR itself is never stored.
        if (m_reply.size() < kReplyCapacity) m_reply.push_back(static_cast<char>(byte));
        if (!NextByte(byte)) return false;
        if (byte == kCr) return true;
    }
}

bool SentenceTransport::ReadReplyChars(std::size_t n) {
    (void)m_host.DispatchOnePending();
    m_reply.clear();
    // The count is clipped to the capacity, and CR and LF bytes count like any other character.
    if (n > kReplyCapacity) n = kReplyCapacity;
    std::uint8_t byte = 0;
    while (m_reply.size() < n) {
        if (!NextByte(byte)) return false;
        m_reply.push_back(static_cast<char>(byte));
    }
    return true;
}

bool SentenceTransport::ProbePrompt() {
    // Stale input is purged first so that old bytes are not taken for the prompt.
    Purge();
    const char esc = static_cast<char>(kEsc);
    if (!WriteOrReport(std::string_view(&esc, 1))) return false;
    std::uint8_t byte = 0;
    bool first = false;
    // The first byte may take up to four reads; a lost link ends the probe at once.
    for (int i = 0; i < 4 && !first; ++i) {
        const ReadResult r = m_channel.ReadByte();
        if (r.outcome == ReadOutcome::LinkLost) return false;
        if (r.outcome == ReadOutcome::Byte) {
            byte = r.byte;
            first = true;
        }
    }
    // The answer must be CR LF '>' or CR LF CR LF '>'; every byte after the first gets a single
    // read.
    if (!first || byte != kCr) return false;
    if (!ReadOneByte(byte) || byte != kLf) return false;
    if (!ReadOneByte(byte)) return false;
    if (byte == '>') return true;
    if (byte != kCr) return false;
    if (!ReadOneByte(byte) || byte != kLf) return false;
    return ReadOneByte(byte) && byte == '>';
}

}  // namespace velmora
