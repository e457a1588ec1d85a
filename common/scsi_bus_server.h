#pragma once
// Serves a ScsiBusModel over a Unix-domain socket with the SCSI bus socket
// protocol (common/scsi_wire.h), so that a PC program in another process can
// use it as its SCSI bus. One client is served at a time; when it disconnects
// (even in the middle of a command) the next one is accepted. Malformed frames
// are answered with an error frame and never reach the model.

#include "common/scsi_bus_model.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

struct ScsiServeStats {
    std::uint64_t clients = 0;    // connections accepted
    std::uint64_t requests = 0;   // well-formed requests answered
    std::uint64_t malformed = 0;  // frames answered with an error frame
    std::uint64_t dropped = 0;    // connections ended by a fault (bad length, stall, write failure)
};

// How long the rest of a frame may take once its length has arrived.
inline constexpr int kScsiWireFrameBodyTimeoutMs = 10000;

// Answers one request frame's payload into `frame` (the reply frame, prefix
// included): a malformed payload gets an error frame and never reaches the
// bus. `data` is the transfer buffer, kept by the caller so that its capacity
// is reused.
void AnswerScsiWireRequest(ScsiBusModel& bus, std::span<const std::uint8_t> payload, std::vector<std::uint8_t>& data,
                           std::vector<std::uint8_t>& frame, ScsiServeStats& stats);

// Serves clients on a listening socket until `stop` becomes true (looked at
// every kIoPollTickMs while idle or waiting for a request; a command being
// executed is finished first). The caller keeps and closes `listenFd`.
ScsiServeStats ServeScsiBusModel(ScsiBusModel& bus, int listenFd, const std::atomic<bool>& stop);

// The same, listening at `socketPath`; a socket file left there by an earlier
// run is replaced, and the file is removed on return. False, with `error`
// saying why, when the socket cannot be made.
bool ServeScsiBusModel(ScsiBusModel& bus, const std::string& socketPath, const std::atomic<bool>& stop,
                       std::string& error);

}  // namespace velmora
