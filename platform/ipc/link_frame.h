#pragma once
// The frames of the local data link (the stand-in for a DDE conversation):
// a 4-byte header (type, a reserved 0, payload length as little-endian
// 16-bit) and a payload of at most kMaxLinkPayload bytes. Encoding writes
// into caller-owned buffers and decoding reads from byte spans, so neither
// allocates. The protocol is described in docs/data-link.md.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

inline constexpr std::size_t kLinkHeaderSize = 4;
// Two names of at most 255 bytes with their length bytes fit, and a poke's data.
inline constexpr std::size_t kMaxLinkPayload = 512;
inline constexpr std::size_t kMaxLinkFrame = kLinkHeaderSize + kMaxLinkPayload;
inline constexpr std::size_t kMaxLinkName = 255;

// The clipboard format every item is handed out with.
inline constexpr std::uint16_t kLinkItemFormat = 128;

enum class LinkFrameType : std::uint8_t {
    // Client to server.
    Connect = 0x01,     // u8 n, service[n], u8 m, topic[m]
    Request = 0x02,     // u16 format, u8 n, item[n]
    Advise = 0x03,      // u16 format, u8 n, item[n]
    Poke = 0x04,        // u16 format, u8 n, item[n], data
    Execute = 0x05,     // command bytes
    Disconnect = 0x06,  // empty
    // Server to client.
    Connected = 0x81,     // empty
    Refused = 0x82,       // empty
    Data = 0x83,          // u16 format, u8 n, item[n], data
    NoData = 0x84,        // u8 n, item[n]
    NotProcessed = 0x85,  // empty
};

struct LinkFrameHeader {
    std::uint8_t type = 0;
    std::uint16_t length = 0;
};

// Reads the header at the start of `bytes`: Incomplete while fewer than 4
// bytes are there, Malformed when the reserved byte is not 0 or the length
// exceeds kMaxLinkPayload.
enum class HeaderStatus { Incomplete, Ok, Malformed };
HeaderStatus ParseLinkHeader(std::span<const std::uint8_t> bytes, LinkFrameHeader& header);

// A frame built in a fixed buffer.
class LinkFrameWriter {
public:
    explicit LinkFrameWriter(LinkFrameType type);
    // False (and the frame is marked bad) when the payload would overflow or a name is too long.
    bool AddU8(std::uint8_t value);
    bool AddU16(std::uint16_t value);
    bool AddName(std::string_view name);  // u8 length, then the bytes
    bool AddBytes(std::span<const std::uint8_t> bytes);
    bool Ok() const { return m_ok; }
    // The whole frame, header included; empty when it is bad.
    std::span<const std::uint8_t> Bytes();

private:
    std::array<std::uint8_t, kMaxLinkFrame> m_buffer{};
    std::size_t m_length = kLinkHeaderSize;
    bool m_ok = true;
};

// Reads a payload field by field; any read past its end marks it bad.
class LinkPayloadReader {
public:
    explicit LinkPayloadReader(std::span<const std::uint8_t> payload) : m_payload(payload) {}
    std::uint8_t U8();
    std::uint16_t U16();
    std::string_view Name();
    std::span<const std::uint8_t> Rest();
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_position == m_payload.size(); }

private:
    std::span<const std::uint8_t> m_payload;
    std::size_t m_position = 0;
    bool m_ok = true;
};

// ASCII case-insensitive name comparison (names of a DDE conversation compare so).
bool SameLinkName(std::string_view a, std::string_view b);

}  // namespace velmora
