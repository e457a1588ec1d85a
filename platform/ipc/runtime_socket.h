#pragma once
// Where a program's local socket lives and how it is taken: in
// $XDG_RUNTIME_DIR (a folder only the user can enter), or, when that is not
// set, in /tmp/velmora-<uid>, made with user-only access and checked to be
// ours. A socket file left by a crashed run is removed, but a live one (a
// connect succeeds) is never taken over.

#include "common/unix_socket.h"

#include <string>
#include <string_view>

namespace velmora {

// The folder for the program's sockets; empty (with `error`) when there is none
// that is safe to use. The fallback folder is created when missing.
std::string RuntimeSocketFolder(std::string& error);
// RuntimeSocketFolder() + "/" + name; empty on failure.
std::string RuntimeSocketPath(std::string_view name, std::string& error);

enum class ProbeResult { Absent, Stale, Live, NotSocket };
// What is at `path`: nothing, a socket nobody listens on, a listening socket,
// or some other kind of file.
ProbeResult ProbeUnixSocket(const std::string& path);

// A non-blocking listening socket at `path`, readable and writable by the
// user only. A stale socket file is removed first; a live socket or any other
// file makes the call fail with `error`.
UniqueFd ListenExclusive(const std::string& path, std::string& error);

}  // namespace velmora
