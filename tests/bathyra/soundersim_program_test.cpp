// The `bathyra` program against the `soundersim` program over its socket,
// both started as child processes in a temporary folder.

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The process environment, handed unchanged to each spawned child.
extern char** environ;

namespace velmora {
namespace {

using test::ReadFileText;
using test::TempDir;

// A child process with stdin from /dev/null and stdout, stderr to files.
class Child {
public:
    // The args are taken by value so that argv can hold non-const char* into them through data().
    // Those pointers stay valid until the constructor returns, which is after posix_spawn has used
    // them.
    Child(std::vector<std::string> args, const std::string& out, const std::string& err) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn does not search PATH, so argv[0] must be a path to the program. If the spawn
        // fails, m_started stays false, and the destructor neither kills nor waits.
        m_started = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A child still running when the test ends, for instance after a failed ASSERT, is killed and
    // then reaped so that it neither outlives the test nor stays a zombie.
    ~Child() {
        if (m_started && !m_reaped) {
            kill(m_pid, SIGKILL);
            Wait();
        }
    }
    bool Started() const { return m_started; }
    // Never a pid of 0 or -1: kill() would signal the process group or every process.
    void Signal(int signal) {
        if (m_started && m_pid > 0) kill(m_pid, signal);
    }
    // The exit status, or -1 when it did not exit normally within the time.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (!m_reaped) {
            const pid_t r = waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) {
                m_reaped = true;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else if (std::chrono::steady_clock::now() > end) {
                kill(m_pid, SIGKILL);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return m_status;
    }

private:
    pid_t m_pid = 0;
    bool m_started = false;
    bool m_reaped = false;
    int m_status = -1;
};

// Tries up to 1000 times 10 ms, about ten seconds, for the simulator to create its socket.
// S_ISSOCK makes sure that a plain file at that path does not count.
bool WaitForSocket(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// rfind(prefix, 0) can only match at position 0, so this counts lines that start with the prefix.
// For example, with prefix "ping ", "ping 3" counts but "pings 20" does not.
int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

TEST(SoundersimProgram, BathyraFindsItOverTheSocketFetchesPingsAndRestoresControl) {
    TempDir dir;
    const std::string socket = dir.file("bus.sock");
    Child sim({SOUNDERSIM_PROGRAM, "--socket=" + socket, "--adapters=2", "--sounder=1:5",
               "--device=0:3:3:VelmoraX", "--fast", "--log-commands", "--log-file=" + dir.file("sim.log")},
              dir.file("sim.out"), dir.file("sim.err"));
    ASSERT_TRUE(sim.Started());
    // bathyra can only connect once the socket file exists; if it never appears, the simulator's
    // stderr is printed.
    ASSERT_TRUE(WaitForSocket(socket)) << ReadFileText(dir.file("sim.err"));

    Child bathyra({BATHYRA_PROGRAM, "--headless", "--scsi", "sim:" + socket, "--fast", "--pings", "20",
                   "--print-pings"},
                  dir.file("bathyra.out"), dir.file("bathyra.err"));
    ASSERT_TRUE(bathyra.Started());
    // Waits up to the default 60 s for bathyra to exit by itself after its 20 pings.
    EXPECT_EQ(bathyra.Wait(), 0) << ReadFileText(dir.file("bathyra.err"));
    const std::string out = ReadFileText(dir.file("bathyra.out"));
    EXPECT_EQ(ReadFileText(dir.file("bathyra.err")), "");
    EXPECT_EQ(CountLinesStartingWith(out, "Unit Serial #: "), 1) << out;
    EXPECT_EQ(CountLinesStartingWith(out, "ping "), 20) << out;
    EXPECT_EQ(CountLinesStartingWith(out, "pings 20, #Env missed 0,"), 1) << out;

    // The simulator is stopped only after bathyra has exited, so its log holds the whole
    // conversation. It must exit with 0 on SIGTERM.
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(), 0);
    const std::string log = ReadFileText(dir.file("sim.log"));
    // The look-alike was asked and passed over; the last command restored control.
    EXPECT_NE(log.find("0:3 CDB 12 00 00 00 20 00 Inquiry"), std::string::npos) << log;
    // Finds the last "type 16 (" entry; the next check requires that no " CDB " line follows it.
    const std::size_t restore = log.rfind("type 16 (");
    ASSERT_NE(restore, std::string::npos) << log;
    EXPECT_EQ(log.find(" CDB ", restore), std::string::npos) << "commands after restore control";
}

}  // namespace
}  // namespace velmora
