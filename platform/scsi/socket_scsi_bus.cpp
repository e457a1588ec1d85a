/*
 * Each bus operation encodes a request into m_frame. Exchange sends it over a lazily opened socket
 * and decodes one length-prefixed reply. Any fault in sending, reading, decoding or checking the
 * reply closes the connection, so the next call reconnects on a clean stream. Callers then see
 * unexpected bus free, no device, or no adapter count.
 */
#include "platform/scsi/socket_scsi_bus.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {

namespace {

ScsiResult BusLost() {
    ScsiResult r;
    r.hostStatus = kHostStatusUnexpectedBusFree;
    return r;
}

}  // namespace

SocketScsiBus::SocketScsiBus(std::string socketPath) : m_path(std::move(socketPath)) {}

std::optional<std::uint8_t> SocketScsiBus::AdapterCount() {
    EncodeBusInfoRequest(m_frame);
    ScsiWireReply reply;
    if (!Exchange(ScsiWireMessage::BusInfoReply, {}, kSocketBusReplyTimeoutMs, reply)) return std::nullopt;
    // A server speaking another wire version is dropped and reported as no bus.
    if (reply.version != kScsiWireVersion) {
        m_fd.reset();
        return std::nullopt;
    }
    return reply.adapterCount;
}

std::uint8_t SocketScsiBus::DeviceType(std::uint8_t adapter, std::uint8_t target) {
    EncodeDeviceTypeRequest(m_frame, adapter, target);
    ScsiWireReply reply;
    if (!Exchange(ScsiWireMessage::DeviceTypeReply, {}, kSocketBusReplyTimeoutMs, reply)) {
        return kScsiDeviceTypeNone;
    }
    return reply.deviceType;
}

ScsiResult SocketScsiBus::Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                                  std::stop_token stop) {
    if (!EncodeExecuteRequest(m_frame, adapter, target, command)) return BusLost();
    ScsiWireReply reply;
    // An execute has no time limit on the start of its reply, only the stop token, because a
    // device command may take as long as it needs.
    if (!Exchange(ScsiWireMessage::ExecuteReply, [&stop] { return stop.stop_requested(); }, -1, reply)) {
        return BusLost();
    }
    const bool in = command.direction == ScsiDirection::In;
    const std::size_t room = command.direction == ScsiDirection::None ? 0 : command.data.size();
    // The reply must fit the caller's buffer and carry data only for an In command. For example,
    // with 256 bytes of room and 36 transferred, exactly 36 bytes must arrive, and they go into
    // the front of command.data.
    const bool consistent = reply.result.transferred <= room &&
                            reply.inData.size() == (in ? reply.result.transferred : 0);
    if (!consistent) {
        m_fd.reset();
        return BusLost();
    }
    std::copy(reply.inData.begin(), reply.inData.end(), command.data.begin());
    return reply.result;
}

ScsiResult SocketScsiBus::ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token stop) {
    EncodeResetRequest(m_frame, adapter, target);
    ScsiWireReply reply;
    if (!Exchange(ScsiWireMessage::ResetReply, [&stop] { return stop.stop_requested(); },
                  kSocketBusReplyTimeoutMs, reply)) {
        return BusLost();
    }
    return reply.result;
}

bool SocketScsiBus::Send() {
    if (!m_fd) m_fd = ConnectUnixSocket(m_path);
    if (!m_fd) return false;
    if (WriteAll(m_fd.get(), m_frame)) return true;
    // The server may have dropped an idle connection (it restarted, say); a
    // request that could not be written was never seen, so send it once more.
    m_fd = ConnectUnixSocket(m_path);
    return m_fd && WriteAll(m_fd.get(), m_frame);
}

bool SocketScsiBus::Exchange(ScsiWireMessage expected, const std::function<bool()>& stop, int timeoutMs,
                             ScsiWireReply& reply) {
    if (!Send()) {
        m_fd.reset();
        return false;
    }
    std::array<std::uint8_t, kScsiWirePrefixSize> prefix{};
    bool ok = ReadExact(m_fd.get(), prefix, stop, timeoutMs) == IoStatus::Ok;
    // The length is checked before m_payload is resized, so a bad prefix cannot size the buffer.
    const std::uint32_t length = ok ? ScsiWireFrameLength(prefix) : 0;
    ok = ok && ScsiWireFrameLengthValid(length);
    if (ok) {
        m_payload.resize(length);
        // Once the prefix has arrived, even an unlimited wait becomes the usual reply timeout for
        // the body.
        ok = ReadExact(m_fd.get(), m_payload, stop, timeoutMs < 0 ? kSocketBusReplyTimeoutMs : timeoutMs) ==
             IoStatus::Ok;
    }
    ok = ok && DecodeScsiWireReply(m_payload, reply) && reply.message == expected;
    // A stopped or broken exchange leaves the stream out of step: start afresh next time.
    if (!ok) m_fd.reset();
    return ok;
}

}  // namespace velmora
