// Where the link's socket lives and how it is taken: user-only access, a stale
// file from a crash removed, a live server or a foreign file never taken over.
#include "platform/ipc/runtime_socket.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <cstring>
#include <unistd.h>

namespace velmora {
namespace {

// A socket bound at `path` and closed without removing its file, as a crashed run leaves it.
void LeaveStaleSocket(const std::string& path) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    ASSERT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd.get(), 1), 0);
}

// Puts XDG_RUNTIME_DIR back as it was when the test ends.
class RuntimeDirGuard {
public:
    RuntimeDirGuard() {
        if (const char* value = std::getenv("XDG_RUNTIME_DIR")) m_saved = value, m_had = true;
    }
    ~RuntimeDirGuard() {
        if (m_had) ::setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
    }

private:
    std::string m_saved;
    bool m_had = false;
};

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(RuntimeSocket, TheFolderComesFromTheEnvironmentAndMustBeTheUsersAlone) {
    RuntimeDirGuard guard;
    test::TempDir dir;
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    std::string error;
    EXPECT_EQ(RuntimeSocketPath("VMR740EXE", error), dir.path() + "/VMR740EXE");

    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(RuntimeSocketPath("VMR740EXE", error), "") << "others can enter the folder";
    EXPECT_NE(error.find("user-only"), std::string::npos) << error;
    ::chmod(dir.path().c_str(), 0700);

    // Without the variable: a folder of our own under /tmp, made private.
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string fallback = RuntimeSocketFolder(error);
    EXPECT_EQ(fallback, "/tmp/velmora-" + std::to_string(::geteuid()));
    EXPECT_EQ(ModeOf(fallback), 0700u);
    ::setenv("XDG_RUNTIME_DIR", "relative/path", 1);
    EXPECT_EQ(RuntimeSocketFolder(error), fallback) << "a relative value is ignored";
}

TEST(RuntimeSocket, StaleFilesAreTakenOverButNeverALiveServerOrAnotherFile) {
    test::TempDir dir;
    const std::string path = dir.file("VMR740EXE");
    std::string error;

    LeaveStaleSocket(path);
    EXPECT_EQ(ProbeUnixSocket(path), ProbeResult::Stale);
    UniqueFd live = ListenExclusive(path, error);
    ASSERT_TRUE(live) << error;
    EXPECT_EQ(ModeOf(path), 0600u) << "user-only access";
    EXPECT_EQ(ProbeUnixSocket(path), ProbeResult::Live);

    UniqueFd second = ListenExclusive(path, error);
    EXPECT_FALSE(second) << "a live server is never taken over";
    EXPECT_EQ(ProbeUnixSocket(path), ProbeResult::Live) << "and its socket file stays";

    const std::string plain = dir.file("plain");
    test::WriteFileText(plain, "keep me");
    EXPECT_FALSE(ListenExclusive(plain, error));
    EXPECT_EQ(test::ReadFileText(plain), "keep me");

    EXPECT_FALSE(ListenExclusive(dir.path() + "/" + std::string(120, 'x'), error)) << "too long for a socket address";
    EXPECT_EQ(ProbeUnixSocket(dir.file("absent")), ProbeResult::Absent);
}

}  // namespace
}  // namespace velmora
