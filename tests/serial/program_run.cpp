/*
 * Runs programs of the build as child processes through posix_spawn, with standard input taken
 * from /dev/null. RunToEnd gathers stdout and stderr from two pipes, polling them until both close
 * or the bound passes. It then waits for the exit status under the same deadline and kills the
 * child if it outlasts it. BackgroundProgram starts a child with its stdout discarded. On
 * destruction it sends SIGTERM, allows ten seconds, then sends SIGKILL and reaps. WaitForPath
 * polls stat until a path appears.
 */
#include "program_run.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velmora::test {

namespace {

// Copies the arguments because posix_spawn takes mutable char pointers and needs a null entry at
// the end. argv[0] is used as a path with no PATH search. A descriptor of -1 leaves that stream
// inherited from the test. The result is -1 when the spawn fails.
pid_t Spawn(const std::vector<std::string>& args, int outFd, int errFd) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

ProgramRun RunToEnd(const std::vector<std::string>& argv, std::chrono::milliseconds bound) {
    ProgramRun run;
    int out[2];
    int err[2];
    // O_CLOEXEC keeps the pipe ends out of the child except where adddup2 copies them onto 1 and
    // 2, since dup2 clears the flag on the copy.
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    const pid_t pid = Spawn(argv, out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    const auto end = std::chrono::steady_clock::now() + bound;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (pid > 0 && open > 0 && std::chrono::steady_clock::now() < end) {
        // The 50 ms timeout lets the deadline be checked again even while the child prints
        // nothing; a poll error is treated like a timeout.
        if (::poll(fds, 2, 50) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[512];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            // A read of 0 (end of file, the child closed its end) or an error retires that pipe
            // and lowers the count that ends the loop.
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds) {
        if (f.fd >= 0) ::close(f.fd);
    }
    // When the spawn failed, status stays nullopt and out and err stay empty.
    if (pid <= 0) return run;
    // This shares the deadline with the read loop, so output and exit together stay within the one
    // bound.
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // Death by signal is reported the way shells do, so SIGKILL (9) gives 128 + 9 = 137.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The child was killed after the bound, so status stays nullopt while the output gathered so
    // far is kept.
    return run;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv) {
    // If /dev/null cannot be opened, devNull is -1 and the child inherits the test's stdout.
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    m_pid = Spawn(argv, devNull, -1);
    if (devNull >= 0) ::close(devNull);
}

BackgroundProgram::~BackgroundProgram() {
    if (m_pid <= 0) return;  // never signal pid 0 or -1
    ::kill(m_pid, SIGTERM);
    // The program gets ten seconds to end on SIGTERM before SIGKILL, and it is reaped either way,
    // so no zombie is left.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

// Returns true on the first successful stat, checking every 20 ms. It returns false only once the
// whole bound has passed.
bool WaitForPath(const std::string& path, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    struct stat st{};
    while (std::chrono::steady_clock::now() < end) {
        if (::stat(path.c_str(), &st) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace velmora::test
