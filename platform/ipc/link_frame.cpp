/*
 * Encodes and decodes link frames. ParseLinkHeader checks the 4-byte header. LinkFrameWriter
 * appends fields after space reserved for the header and fills in the length when Bytes is called.
 * LinkPayloadReader consumes fields with a failure flag that stays set, so a caller can make
 * several reads and check Ok once.
 */
#include "platform/ipc/link_frame.h"

#include "common/byte_order.h"

#include <cstring>

namespace velmora {

HeaderStatus ParseLinkHeader(std::span<const std::uint8_t> bytes, LinkFrameHeader& header) {
    if (bytes.size() < kLinkHeaderSize) return HeaderStatus::Incomplete;
    header.type = bytes[0];
    // The length sits in bytes 2 and 3, little-endian, and counts only the payload, so a frame
    // takes 4 + length bytes.
    header.length = LoadU16LE(bytes.data() + 2);
    // The type is not checked here; callers reject types they do not handle.
    if (bytes[1] != 0 || header.length > kMaxLinkPayload) return HeaderStatus::Malformed;
    return HeaderStatus::Ok;
}

// The buffer starts zeroed and m_length starts at the header size, so payload fields land after
// the header.
LinkFrameWriter::LinkFrameWriter(LinkFrameType type) { m_buffer[0] = static_cast<std::uint8_t>(type); }

bool LinkFrameWriter::AddBytes(std::span<const std::uint8_t> bytes) {
    // Once bad, every later add fails. The room check subtracts instead of adding, so it cannot
    // overflow; the payload capacity is kMaxLinkPayload.
    if (!m_ok || bytes.size() > m_buffer.size() - m_length) {
        m_ok = false;
        return false;
    }
    if (!bytes.empty()) std::memcpy(m_buffer.data() + m_length, bytes.data(), bytes.size());
    m_length += bytes.size();
    return true;
}

bool LinkFrameWriter::AddU8(std::uint8_t value) { return AddBytes(std::span<const std::uint8_t>(&value, 1)); }

bool LinkFrameWriter::AddU16(std::uint16_t value) {
    std::uint8_t bytes[2];
    StoreU16LE(bytes, value);
    return AddBytes(bytes);
}

bool LinkFrameWriter::AddName(std::string_view name) {
    // The length goes into one byte, hence the 255 limit.
    if (name.size() > kMaxLinkName) {
        m_ok = false;
        return false;
    }
    return AddU8(static_cast<std::uint8_t>(name.size())) &&
           AddBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
}

std::span<const std::uint8_t> LinkFrameWriter::Bytes() {
    // A bad frame gives an empty span, which LinkServer::Queue treats as a failure.
    if (!m_ok) return {};
    m_buffer[1] = 0;
    // Example: a Connect with names of 3 and 5 bytes ends with m_length 4+1+3+1+5 = 14, so the
    // stored length is 10.
    StoreU16LE(m_buffer.data() + 2, static_cast<std::uint16_t>(m_length - kLinkHeaderSize));
    return std::span<const std::uint8_t>(m_buffer.data(), m_length);
}

std::uint8_t LinkPayloadReader::U8() {
    if (!m_ok || m_position + 1 > m_payload.size()) {
        m_ok = false;
        return 0;
    }
    // After a failure, each read returns 0 or empty and the position no longer moves.
    return m_payload[m_position++];
}

std::uint16_t LinkPayloadReader::U16() {
    if (!m_ok || m_position + 2 > m_payload.size()) {
        m_ok = false;
        return 0;
    }
    const std::uint16_t value = LoadU16LE(m_payload.data() + m_position);
    m_position += 2;
    return value;
}

std::string_view LinkPayloadReader::Name() {
    const std::size_t length = U8();
    // The returned view points into the payload, so it is valid only while that buffer lives.
    if (!m_ok || m_position + length > m_payload.size()) {
        m_ok = false;
        return {};
    }
    const std::string_view name(reinterpret_cast<const char*>(m_payload.data() + m_position), length);
    m_position += length;
    return name;
}

std::span<const std::uint8_t> LinkPayloadReader::Rest() {
    if (!m_ok) return {};
    const std::span<const std::uint8_t> rest = m_payload.subspan(m_position);
    // Rest consumes everything, so AtEnd is true afterwards.
    m_position = m_payload.size();
    return rest;
}

bool SameLinkName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded; every other byte, including non-ASCII, must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace velmora
