/*
 * Finds a per-user folder for local sockets and takes a listening socket in it without disturbing
 * a server that is still running. RuntimeSocketPath builds on RuntimeSocketFolder, which accepts
 * either $XDG_RUNTIME_DIR or a /tmp fallback only after IsPrivateFolder has checked it.
 * ListenExclusive first fills the address with MakeAddress, then asks ProbeUnixSocket what is at
 * the path, and only then binds, narrows the permissions and listens.
 */
#include "platform/ipc/runtime_socket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora {

namespace {

// The path must leave the last byte of sun_path as the zero from the memset, so a path of sizeof
// sun_path bytes or more is refused.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// A folder we own, that is no link and that nobody else can enter.
bool IsPrivateFolder(const std::string& path, std::string& error) {
    struct stat st;
    // lstat judges a symbolic link itself rather than its target, so a link fails the S_ISDIR
    // test.
    if (::lstat(path.c_str(), &st) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Any group or other permission bit fails the test: mode 0750 is refused, while 0700 passes.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        error = path + ": not a folder of this user with user-only access";
        return false;
    }
    return true;
}

}  // namespace

std::string RuntimeSocketFolder(std::string& error) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value falls through to the /tmp fallback.
    if (runtime && runtime[0] == '/') {
        const std::string folder(runtime);
        if (!IsPrivateFolder(folder, error)) return {};
        return folder;
    }
    const std::string folder = "/tmp/velmora-" + std::to_string(::geteuid());
    // An existing entry is not an error here; its type, owner and mode are checked next, so a
    // folder someone else made is refused rather than used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return {};
    }
    if (!IsPrivateFolder(folder, error)) return {};
    return folder;
}

std::string RuntimeSocketPath(std::string_view name, std::string& error) {
    const std::string folder = RuntimeSocketFolder(error);
    // The reason is already in `error`, filled by RuntimeSocketFolder.
    if (folder.empty()) return {};
    return folder + "/" + std::string(name);
}

ProbeResult ProbeUnixSocket(const std::string& path) {
    struct stat st;
    // Every lstat failure, not only a missing file, counts as Absent.
    if (::lstat(path.c_str(), &st) != 0) return ProbeResult::Absent;
    if (!S_ISSOCK(st.st_mode)) return ProbeResult::NotSocket;
    sockaddr_un address;
    // A path too long to connect to cannot be tested, so it is reported as NotSocket and is never
    // removed.
    if (!MakeAddress(path, address)) return ProbeResult::NotSocket;
    // Non-blocking, so that a live server that is busy (a full backlog) is not
    // waited for: anything but a refusal means somebody is there.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // Without a socket to test with, the path is treated as in use, so nothing gets unlinked.
    if (!fd) return ProbeResult::Live;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return ProbeResult::Live;
    // A socket file with no listener refuses the connect; ENOENT means the file vanished after the
    // lstat.
    if (errno == ECONNREFUSED) return ProbeResult::Stale;
    if (errno == ENOENT) return ProbeResult::Absent;
    // Any other error, such as EAGAIN from a full backlog, is taken as a live server.
    return ProbeResult::Live;
}

UniqueFd ListenExclusive(const std::string& path, std::string& error) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) {
        error = "socket path is empty or longer than " + std::to_string(sizeof address.sun_path - 1) + " bytes: " + path;
        return {};
    }
    // The probe must come first because bind fails on any existing file, stale or not.
    switch (ProbeUnixSocket(path)) {
    case ProbeResult::Absent:
        break;
    case ProbeResult::Stale:
        ::unlink(path.c_str());
        break;
    case ProbeResult::Live:
        error = path + ": another program is serving there";
        return {};
    case ProbeResult::NotSocket:
        error = path + ": not a socket, left alone";
        return {};
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) {
        error = std::string("socket: ") + std::strerror(errno);
        return {};
    }
    // bind() gives the file the permissions the umask leaves; they are narrowed
    // at once, and the folder is the user's alone anyway.
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = path + ": " + std::strerror(errno);
        return {};
    }
    // If chmod or listen fails, the file bind just made is removed so no socket file is left
    // behind.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd.get(), 8) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(path.c_str());
        return {};
    }
    return fd;
}

}  // namespace velmora
