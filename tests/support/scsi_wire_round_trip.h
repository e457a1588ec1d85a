#pragma once
// Raw frames on a SCSI bus socket, for tests that speak to a server with bytes
// of their own choosing (bad lengths, unknown messages) rather than through
// the socket bus.

#include "common/byte_order.h"
#include "common/scsi_wire.h"
#include "common/unix_socket.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::test {

// `payload` behind its 32-bit little-endian length.
inline std::vector<std::uint8_t> Frame(std::vector<std::uint8_t> payload) {
    std::vector<std::uint8_t> frame(4);
    StoreU32LE(frame.data(), static_cast<std::uint32_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// Sends a frame and reads one reply payload; nullopt when the server hung up.
inline std::optional<std::vector<std::uint8_t>> RoundTrip(int fd, const std::vector<std::uint8_t>& frame) {
    if (!WriteAll(fd, frame)) return std::nullopt;
    std::array<std::uint8_t, 4> prefix{};
    if (ReadExact(fd, prefix, {}, 5000) != IoStatus::Ok) return std::nullopt;
    std::vector<std::uint8_t> payload(LoadU32LE(prefix.data()));
    if (payload.size() > kScsiWireMaxPayload || ReadExact(fd, payload, {}, 5000) != IoStatus::Ok) {
        return std::nullopt;
    }
    return payload;
}

}  // namespace velmora::test
