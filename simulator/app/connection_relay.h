#pragma once
// Stands between the PC and the bus server to show the connection-drop
// fault: it passes every byte both ways, counts the PC's request frames, and
// when a connection has sent as many requests as the fault says, it closes the
// connection right after passing on the last request, so that the PC never
// gets that reply. The number is read afresh for every request, so the fault
// can be changed while a connection is open; 0 passes everything.

#include "simulator/simulated_sounder.h"

#include <atomic>
#include <string>

namespace velmora::sim {

// Accepts PC connections on `listenFd` and relays each to the server at
// `serverPath` until `stop` is set.
void RelayConnections(int listenFd, const std::string& serverPath, SimulatedSounder& sounder,
                      const std::atomic<bool>& stop, CommandLog* log);

}  // namespace velmora::sim
