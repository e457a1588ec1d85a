#pragma once
// A program of the build run as a child process for the fault tests: its
// output goes to files the test reads while it runs, it may run under a
// file-size limit (a disk that fills), and it is ended by its pid only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmora::test {

struct ChildOptions {
    std::string outPath;  // stdout and stderr go to these files (created afresh)
    std::string errPath;
    // RLIMIT_FSIZE in the child with SIGXFSZ ignored: a write past the limit
    // fails with EFBIG, as on a full disk, instead of killing the program.
    std::optional<std::uint64_t> fileSizeLimit;
    // NAME=VALUE entries added to (or replacing those of) the test's environment.
    std::vector<std::string> environment;
};

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options);
    // Kills a child that is still running (SIGKILL, by its pid).
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // The exit status (128 + signal for a signal), once the child ended within the bound.
    std::optional<int> Wait(std::chrono::milliseconds bound);
    void Signal(int sig);
    std::string Out() const;
    std::string Err() const;

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
    ChildOptions m_options;
};

// Waits (bounded) until the file holds `text`; false when it never did.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::milliseconds bound);

}  // namespace velmora::test
