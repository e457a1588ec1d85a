#pragma once
// Codec of the SCSI bus socket protocol between the PC's SCSI manager (client)
// and a ScsiBusModel served over a Unix-domain socket (docs/simulator.md,
// "SCSI bus socket protocol"). A frame is a 32-bit little-endian payload length
// followed by the payload; the payload's first byte is the message code. The
// codec is pure: encoders fill a reusable vector, decoders check every length
// and point into the payload they were given.

#include "common/scsi_bus_model.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

inline constexpr std::uint8_t kScsiWireVersion = 1;
inline constexpr std::size_t kScsiWirePrefixSize = 4;
// Bounds every frame: an execute request or reply with the largest transfer.
inline constexpr std::uint32_t kScsiWireMaxPayload = 64 + kScsiMaxTransferLength;

enum class ScsiWireMessage : std::uint8_t {
    BusInfo = 0x01,
    DeviceType = 0x02,
    Execute = 0x03,
    Reset = 0x04,
    BusInfoReply = 0x81,
    DeviceTypeReply = 0x82,
    ExecuteReply = 0x83,
    ResetReply = 0x84,
    Error = 0xFF,
};

enum class ScsiWireError : std::uint8_t {
    None = 0,
    Malformed = 1,       // fields missing, extra bytes, or a value out of range
    UnknownMessage = 2,  // message code that is not a request
    TooLarge = 3,        // frame length 0 or above kScsiWireMaxPayload
};

struct ScsiWireRequest {
    ScsiWireMessage message = ScsiWireMessage::BusInfo;
    std::uint8_t adapter = 0;
    std::uint8_t target = 0;
    ScsiDirection direction = ScsiDirection::None;  // Execute only
    std::uint8_t cdbLength = 0;
    std::array<std::uint8_t, kScsiMaxCdbLength> cdb{};
    std::uint32_t dataLength = 0;            // In: bytes asked for; Out: bytes carried
    std::span<const std::uint8_t> outData;   // Out: the carried bytes, inside the payload
};

struct ScsiWireReply {
    ScsiWireMessage message = ScsiWireMessage::Error;
    std::uint8_t version = 0;                      // BusInfoReply
    std::optional<std::uint8_t> adapterCount;      // BusInfoReply; nullopt: bus unreachable
    std::uint8_t deviceType = kScsiDeviceTypeNone; // DeviceTypeReply
    ScsiResult result;                             // ExecuteReply, ResetReply
    std::span<const std::uint8_t> inData;          // ExecuteReply: data read from the device
    ScsiWireError error = ScsiWireError::None;     // Error
};

// Payload length carried by a frame prefix, and whether a frame may have it.
std::uint32_t ScsiWireFrameLength(std::span<const std::uint8_t, kScsiWirePrefixSize> prefix);
bool ScsiWireFrameLengthValid(std::uint32_t length);

// Each encoder replaces the contents of `frame` with one whole frame (prefix
// included). EncodeExecuteRequest refuses a CDB outside 6..16 bytes or a
// transfer above kScsiMaxTransferLength.
void EncodeBusInfoRequest(std::vector<std::uint8_t>& frame);
void EncodeDeviceTypeRequest(std::vector<std::uint8_t>& frame, std::uint8_t adapter, std::uint8_t target);
bool EncodeExecuteRequest(std::vector<std::uint8_t>& frame, std::uint8_t adapter, std::uint8_t target,
                          const ScsiCommand& command);
void EncodeResetRequest(std::vector<std::uint8_t>& frame, std::uint8_t adapter, std::uint8_t target);

void EncodeBusInfoReply(std::vector<std::uint8_t>& frame, std::optional<std::uint8_t> adapterCount);
void EncodeDeviceTypeReply(std::vector<std::uint8_t>& frame, std::uint8_t deviceType);
// inData: the bytes read from the device (empty unless the request was In).
// The sense length is clamped to 18 bytes.
void EncodeExecuteReply(std::vector<std::uint8_t>& frame, const ScsiResult& result,
                        std::span<const std::uint8_t> inData);
void EncodeResetReply(std::vector<std::uint8_t>& frame, const ScsiResult& result);
void EncodeErrorReply(std::vector<std::uint8_t>& frame, ScsiWireError error);

// Decodes one request payload (the frame without its prefix). Returns
// ScsiWireError::None and fills `request` when it is well formed.
ScsiWireError DecodeScsiWireRequest(std::span<const std::uint8_t> payload, ScsiWireRequest& request);
// Decodes one reply payload; false when it is malformed.
bool DecodeScsiWireReply(std::span<const std::uint8_t> payload, ScsiWireReply& reply);

}  // namespace velmora
