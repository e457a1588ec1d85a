/*
 * Turns request frames read from a socket connection into calls on a ScsiBusModel and writes back
 * one reply frame for each. ServeScsiBusModel polls the listening socket, accepts a client and
 * hands it to a single ClientSession. Its Serve loop reads a 4-byte length prefix and then the
 * payload, and passes the payload to AnswerScsiWireRequest, which decodes it, calls the model and
 * encodes the reply into a reused frame vector. The session's vectors and the stats object are
 * shared by every connection in turn, so clients are served strictly one after another.
 */
#include "common/scsi_bus_server.h"

#include "common/scsi_wire.h"
#include "common/unix_socket.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <stop_token>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace velmora {

namespace {

class ClientSession {
public:
    ClientSession(ScsiBusModel& bus, const std::atomic<bool>& stop, ScsiServeStats& stats)
        : m_bus(bus), m_stop(stop), m_stats(stats) {}

    // Serves one connection until it ends; false when the server is to stop.
    bool Serve(int fd) {
        // Passed to ReadExact, which checks it before every poll, so a stop request ends a wait
        // within about one kIoPollTickMs tick.
        const auto stopRequested = [this] { return m_stop.load(); };
        for (;;) {
            std::array<std::uint8_t, kScsiWirePrefixSize> prefix{};
            // The prefix read has no time limit (-1), so an idle client may wait as long as it
            // likes between requests.
            IoStatus st = ReadExact(fd, prefix, stopRequested, -1);
            if (st == IoStatus::Stopped) return false;
            // Closed, Failed or TimedOut end this connection only; the accept loop then goes on to
            // the next client.
            if (st != IoStatus::Ok) return true;
            const std::uint32_t length = ScsiWireFrameLength(prefix);
            if (!ScsiWireFrameLengthValid(length)) {
                // The stream cannot be trusted past a bad length: answer and hang up.
                ++m_stats.malformed;
                // Counted as both malformed and dropped, since an error frame is sent and the
                // connection is then closed.
                ++m_stats.dropped;
                EncodeErrorReply(m_frame, ScsiWireError::TooLarge);
                (void)WriteAll(fd, m_frame);
                return true;
            }
            m_payload.resize(length);
            // Once a length has arrived, the body must complete within
            // kScsiWireFrameBodyTimeoutMs. Only a stall is counted as dropped; a close or read
            // failure is not.
            st = ReadExact(fd, m_payload, stopRequested, kScsiWireFrameBodyTimeoutMs);
            if (st == IoStatus::Stopped) return false;
            if (st != IoStatus::Ok) {
                if (st == IoStatus::TimedOut) ++m_stats.dropped;
                return true;
            }
            Answer();
            if (!WriteAll(fd, m_frame)) {
                ++m_stats.dropped;
                return true;
            }
        }
    }

private:
    // m_data and m_frame are passed by reference, so AnswerScsiWireRequest can grow them while
    // their capacity stays with the session.
    void Answer() { AnswerScsiWireRequest(m_bus, m_payload, m_data, m_frame, m_stats); }

    ScsiBusModel& m_bus;
    const std::atomic<bool>& m_stop;
    ScsiServeStats& m_stats;
    // Kept across requests so that their capacity is reused.
    std::vector<std::uint8_t> m_payload;
    std::vector<std::uint8_t> m_data;
    std::vector<std::uint8_t> m_frame;
};

}  // namespace

// Only a payload that decodes to ScsiWireError::None is counted in requests and reaches the bus. A
// DeviceType, Reset or Execute naming target 8 or above is answered without calling the model.
void AnswerScsiWireRequest(ScsiBusModel& bus, std::span<const std::uint8_t> payload, std::vector<std::uint8_t>& data,
                           std::vector<std::uint8_t>& frame, ScsiServeStats& stats) {
    ScsiWireRequest req;
    const ScsiWireError error = DecodeScsiWireRequest(payload, req);
    if (error != ScsiWireError::None) {
        ++stats.malformed;
        EncodeErrorReply(frame, error);
        return;
    }
    ++stats.requests;
    // Models are told about targets 0..7 only.
    const bool validTarget = req.target < kScsiTargetsPerAdapter;
    switch (req.message) {
    case ScsiWireMessage::BusInfo:
        EncodeBusInfoReply(frame, bus.AdapterCount());
        break;
    case ScsiWireMessage::DeviceType:
        EncodeDeviceTypeReply(frame, validTarget ? bus.DeviceType(req.adapter, req.target) : kScsiDeviceTypeNone);
        break;
    case ScsiWireMessage::Reset:
        // Reset and Execute get a default-constructed stop token, which never reports a stop, so
        // the model runs these commands to completion.
        EncodeResetReply(frame, validTarget ? bus.ResetDevice(req.adapter, req.target, {}) : ScsiSelectionTimeout());
        break;
    case ScsiWireMessage::Execute: {
        // The buffer is sized to the requested length and zeroed every time, so bytes the model
        // reports as transferred but did not write are zeros rather than leftovers from an earlier
        // request. For Out, the decoder guarantees that outData.size() equals dataLength, so the
        // copy fits.
        data.assign(req.dataLength, 0);
        if (req.direction == ScsiDirection::Out) std::copy(req.outData.begin(), req.outData.end(), data.begin());
        ScsiCommand command;
        command.cdb = std::span<const std::uint8_t>(req.cdb.data(), req.cdbLength);
        command.direction = req.direction;
        command.data = data;
        ScsiResult result = validTarget ? bus.Execute(req.adapter, req.target, command, std::stop_token{})
                                        : ScsiSelectionTimeout();
        // A model's counts are not trusted past the buffer it was given.
        result.transferred = std::min<std::uint32_t>(result.transferred, req.dataLength);
        result.senseLength = std::min<std::uint8_t>(result.senseLength, kScsiMaxSenseLength);
        std::span<const std::uint8_t> inData;
        // Only In replies carry data, and only the first `transferred` bytes. For example, an In
        // of 255 bytes for which the model reports 36 sends 36 bytes.
        if (req.direction == ScsiDirection::In) inData = std::span<const std::uint8_t>(data).first(result.transferred);
        EncodeExecuteReply(frame, result, inData);
        break;
    }
    default:
        EncodeErrorReply(frame, ScsiWireError::UnknownMessage);
        break;
    }
}

// Serve returns false only when it saw the stop flag, and that ends the accept loop at once.
ScsiServeStats ServeScsiBusModel(ScsiBusModel& bus, int listenFd, const std::atomic<bool>& stop) {
    ScsiServeStats stats;
    ClientSession session(bus, stop, stats);
    while (!stop.load()) {
        pollfd p{listenFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kIoPollTickMs);
        // EINTR and a poll timeout both loop back to recheck the stop flag. Any other poll error
        // ends serving and returns the stats gathered so far.
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        // UniqueFd closes the client socket when this iteration ends, whether Serve finished
        // normally or asked to stop. A failed accept is simply skipped.
        UniqueFd client(::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC));
        if (!client) continue;
        ++stats.clients;
        if (!session.Serve(client.get())) break;
    }
    return stats;
}

bool ServeScsiBusModel(ScsiBusModel& bus, const std::string& socketPath, const std::atomic<bool>& stop,
                       std::string& error) {
    // ListenUnixSocket replaces a stale socket file but refuses a path that holds anything other
    // than a socket.
    UniqueFd listening = ListenUnixSocket(socketPath, error);
    if (!listening) return false;
    (void)ServeScsiBusModel(bus, listening.get(), stop);
    // The listener is closed before its file is removed, and both happen even when serving ended
    // on a poll error.
    listening.reset();
    ::unlink(socketPath.c_str());
    return true;
}

}  // namespace velmora
