#pragma once
// Carries the control channel: lines from a Unix-domain socket (one client at
// a time) or from standard input, replies back the same way.

#include "simulator/control_channel.h"

#include <atomic>
#include <string>

namespace velmora::sim {

// Serves clients on a listening socket until `stop` is set or a client says
// "quit" (which sets `stop`).
void ServeControlSocket(ControlChannel& channel, int listenFd, std::atomic<bool>& stop);

// Reads commands from standard input and answers on standard output until the
// input ends, a "quit" or `stop`; sets `stop` on "quit".
void ServeControlStdin(ControlChannel& channel, std::atomic<bool>& stop);

}  // namespace velmora::sim
