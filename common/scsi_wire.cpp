/*
 * Encodes and decodes frames of the SCSI bus socket protocol: a 4-byte little-endian payload
 * length, then a message code and its fields. Every encoder builds its frame through a
 * FrameWriter, which resets the vector to a zeroed prefix and, when it goes out of scope, writes
 * the final payload length into that prefix. Decoders read through a ByteReader and accept a
 * payload only when every field is present and no bytes are left over. Execute requests and
 * replies are the exception, since they end with a variable data block. The spans returned for
 * that block point into the payload, so the payload must outlive the decoded request or reply.
 */
#include "common/scsi_wire.h"

#include "common/byte_order.h"

#include <algorithm>

namespace velmora {

namespace {

// Appends fields to a frame and fills in the length prefix at the end.
class FrameWriter {
public:
    // Starts the frame from scratch with 4 zero bytes of prefix, so a reused vector keeps its
    // capacity but none of its old contents.
    explicit FrameWriter(std::vector<std::uint8_t>& frame) : m_frame(frame) {
        m_frame.assign(kScsiWirePrefixSize, 0);
    }
    // The length is written only here, so the frame is complete only once the writer's scope ends.
    // For example, a DeviceType request has 3 payload bytes and gets the prefix 03 00 00 00.
    ~FrameWriter() {
        StoreU32LE(m_frame.data(), static_cast<std::uint32_t>(m_frame.size() - kScsiWirePrefixSize));
    }
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    void u8(std::uint8_t v) { m_frame.push_back(v); }
    // Resizes first and then stores in place, which keeps the 4 bytes little-endian whatever the
    // host byte order.
    void u32le(std::uint32_t v) {
        const std::size_t at = m_frame.size();
        m_frame.resize(at + 4);
        StoreU32LE(m_frame.data() + at, v);
    }
    void bytes(std::span<const std::uint8_t> b) { m_frame.insert(m_frame.end(), b.begin(), b.end()); }

private:
    std::vector<std::uint8_t>& m_frame;
};

void WriteMessage(FrameWriter& w, ScsiWireMessage m) { w.u8(static_cast<std::uint8_t>(m)); }

// Accepts codes 0 to 2 (None, In, Out), and the decoder casts to ScsiDirection only after this
// check.
bool ValidDirection(std::uint8_t d) { return d <= static_cast<std::uint8_t>(ScsiDirection::Out); }

// Returns everything from the reader's current position to the end of the payload; it is used for
// the trailing data block.
std::span<const std::uint8_t> Rest(std::span<const std::uint8_t> payload, const ByteReader& r) {
    return payload.subspan(r.position());
}

// Reads, after the message code: adapter, target, direction, CDB length, that many CDB bytes, a
// 32-bit data length, then exactly dataLength bytes for Out and none for In or None. For example,
// an Out command with a 6-byte CDB and 512 data bytes gives a payload of 1+4+6+4+512 = 527 bytes.
ScsiWireError DecodeExecuteRequest(std::span<const std::uint8_t> payload, ByteReader& r, ScsiWireRequest& req) {
    req.adapter = r.u8();
    req.target = r.u8();
    const std::uint8_t direction = r.u8();
    req.cdbLength = r.u8();
    // The CDB length is range-checked before r.bytes copies into the 16-byte cdb array, so that
    // copy cannot exceed it.
    if (!r.ok() || !ValidDirection(direction) || req.cdbLength < kScsiMinCdbLength ||
        req.cdbLength > kScsiMaxCdbLength) {
        return ScsiWireError::Malformed;
    }
    req.direction = static_cast<ScsiDirection>(direction);
    // Zeroing first leaves the array bytes beyond cdbLength defined.
    req.cdb.fill(0);
    r.bytes(req.cdb.data(), req.cdbLength);
    req.dataLength = r.u32le();
    if (!r.ok() || req.dataLength > kScsiMaxTransferLength) return ScsiWireError::Malformed;
    // A None command must declare no data, matching the encoder, which writes 0 for None.
    if (req.direction == ScsiDirection::None && req.dataLength != 0) return ScsiWireError::Malformed;
    const std::size_t carried = req.direction == ScsiDirection::Out ? req.dataLength : 0;
    // For In, dataLength is only the amount asked for and no bytes follow it. Any surplus or
    // shortfall in the payload makes it Malformed.
    if (r.remaining() != carried) return ScsiWireError::Malformed;
    req.outData = Rest(payload, r);
    return ScsiWireError::None;
}

}  // namespace

std::uint32_t ScsiWireFrameLength(std::span<const std::uint8_t, kScsiWirePrefixSize> prefix) {
    return LoadU32LE(prefix.data());
}

// A zero length is refused because every payload holds at least its message code. The upper bound
// limits how much a reader allocates for one frame.
bool ScsiWireFrameLengthValid(std::uint32_t length) { return length >= 1 && length <= kScsiWireMaxPayload; }

void EncodeBusInfoRequest(std::vector<std::uint8_t>& frame) {
    FrameWriter w(frame);
    WriteMessage(w, ScsiWireMessage::BusInfo);
}

void EncodeDeviceTypeRequest(std::vector<std::uint8_t>& frame, std::uint8_t adapter, std::uint8_t target) {
    FrameWriter w(frame);
    WriteMessage(w, ScsiWireMessage::DeviceType);
    w.u8(adapter);
    w.u8(target);
}

// Validates before creating the writer, so a refused command leaves `frame` untouched. For None
// the data length is written as 0 whatever data.size() is, and only Out appends data bytes,
// mirroring what DecodeExecuteRequest accepts.
bool EncodeExecuteRequest(std::vector<std::uint8_t>& frame, std::uint8_t adapter, std::uint8_t target,
                          const ScsiCommand& command) {
    if (command.cdb.size() < kScsiMinCdbLength || command.cdb.size() > kScsiMaxCdbLength ||
        command.data.size() > kScsiMaxTransferLength) {
        return false;
    }
    const bool none = command.direction == ScsiDirection::None;
    FrameWriter w(frame);
    WriteMessage(w, ScsiWireMessage::Execute);
    w.u8(adapter);
    w.u8(target);
    w.u8(static_cast<std::uint8_t>(command.direction));
    w.u8(static_cast<std::uint8_t>(command.cdb.size()));
    w.bytes(command.cdb);
    w.u32le(none ? 0 : static_cast<std::uint32_t>(command.data.size()));
    if (command.direction == ScsiDirection::Out) w.bytes(command.data);
    return true;
}

void EncodeResetRequest(std::vector<std::uint8_t>& frame, std::uint8_t adapter, std::uint8_t target) {
    FrameWriter w(frame);
    WriteMessage(w, ScsiWireMessage::Reset);
    w.u8(adapter);
    w.u8(target);
}

// The optional is sent as a reachable flag (1 or 0) followed by a count, which is 0 when the bus
// is unreachable. DecodeScsiWireReply rejects any flag above 1.
void EncodeBusInfoReply(std::vector<std::uint8_t>& frame, std::optional<std::uint8_t> adapterCount) {
    FrameWriter w(frame);
    WriteMessage(w, ScsiWireMessage::BusInfoReply);
    w.u8(kScsiWireVersion);
    w.u8(adapterCount ? 1 : 0);
    w.u8(adapterCount.value_or(0));
}

void EncodeDeviceTypeReply(std::vector<std::uint8_t>& frame, std::uint8_t deviceType) {
    FrameWriter w(frame);
    WriteMessage(w, ScsiWireMessage::DeviceTypeReply);
    w.u8(deviceType);
}

void EncodeExecuteReply(std::vector<std::uint8_t>& frame, const ScsiResult& result,
                        std::span<const std::uint8_t> inData) {
    // The clamped length is used both for the length byte and for the sense bytes written, so the
    // two always agree.
    const auto senseLength = std::min<std::size_t>(result.senseLength, kScsiMaxSenseLength);
    FrameWriter w(frame);
    WriteMessage(w, ScsiWireMessage::ExecuteReply);
    w.u8(result.hostStatus);
    w.u8(result.targetStatus);
    w.u8(static_cast<std::uint8_t>(senseLength));
    w.bytes(std::span(result.sense).first(senseLength));
    w.u32le(result.transferred);
    w.bytes(inData);
}

void EncodeResetReply(std::vector<std::uint8_t>& frame, const ScsiResult& result) {
    FrameWriter w(frame);
    WriteMessage(w, ScsiWireMessage::ResetReply);
    w.u8(result.hostStatus);
    w.u8(result.targetStatus);
}

void EncodeErrorReply(std::vector<std::uint8_t>& frame, ScsiWireError error) {
    FrameWriter w(frame);
    WriteMessage(w, ScsiWireMessage::Error);
    w.u8(static_cast<std::uint8_t>(error));
}

// Rejects an empty or oversized payload with TooLarge before reading anything. It then resets
// `request`, so no field from an earlier decode survives.
ScsiWireError DecodeScsiWireRequest(std::span<const std::uint8_t> payload, ScsiWireRequest& request) {
    if (payload.empty() || payload.size() > kScsiWireMaxPayload) return ScsiWireError::TooLarge;
    request = ScsiWireRequest{};
    ByteReader r(payload.data(), payload.size());
    // Any code that is not a request code, reply codes included, falls to UnknownMessage.
    request.message = static_cast<ScsiWireMessage>(r.u8());
    switch (request.message) {
    case ScsiWireMessage::BusInfo:
        break;
    case ScsiWireMessage::DeviceType:
    case ScsiWireMessage::Reset:
        request.adapter = r.u8();
        request.target = r.u8();
        break;
    case ScsiWireMessage::Execute:
        return DecodeExecuteRequest(payload, r, request);
    default:
        return ScsiWireError::UnknownMessage;
    }
    // Both a read past the end (r.ok() false) and leftover bytes make the payload Malformed.
    return r.ok() && r.remaining() == 0 ? ScsiWireError::None : ScsiWireError::Malformed;
}

// Applies the same shape rules on the client side and resets `reply` first, but reports failure as
// false rather than as an error code.
bool DecodeScsiWireReply(std::span<const std::uint8_t> payload, ScsiWireReply& reply) {
    if (payload.empty() || payload.size() > kScsiWireMaxPayload) return false;
    reply = ScsiWireReply{};
    ByteReader r(payload.data(), payload.size());
    reply.message = static_cast<ScsiWireMessage>(r.u8());
    switch (reply.message) {
    case ScsiWireMessage::BusInfoReply: {
        reply.version = r.u8();
        const std::uint8_t reachable = r.u8();
        const std::uint8_t count = r.u8();
        if (reachable > 1) return false;
        if (reachable == 1) reply.adapterCount = count;
        break;
    }
    case ScsiWireMessage::DeviceTypeReply:
        reply.deviceType = r.u8();
        break;
    case ScsiWireMessage::ExecuteReply: {
        reply.result.hostStatus = r.u8();
        reply.result.targetStatus = r.u8();
        reply.result.senseLength = r.u8();
        // The sense length is checked before it is used to copy into the 18-byte sense array.
        if (!r.ok() || reply.result.senseLength > kScsiMaxSenseLength) return false;
        r.bytes(reply.result.sense.data(), reply.result.senseLength);
        reply.result.transferred = r.u32le();
        if (!r.ok() || reply.result.transferred > kScsiMaxTransferLength) return false;
        // ExecuteReply returns here, so its trailing bytes skip the no-leftover check and become
        // inData.
        reply.inData = Rest(payload, r);
        return true;
    }
    case ScsiWireMessage::ResetReply:
        reply.result.hostStatus = r.u8();
        reply.result.targetStatus = r.u8();
        break;
    case ScsiWireMessage::Error:
        reply.error = static_cast<ScsiWireError>(r.u8());
        break;
    default:
        return false;
    }
    return r.ok() && r.remaining() == 0;
}

}  // namespace velmora
