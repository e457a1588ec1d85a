/*
 * Starts a test program as a child process with fork and execve. Its stdout and stderr go to fresh
 * files, its stdin is /dev/null, and it may run under a file-size limit. Wait polls the child
 * without blocking until a time bound passes. It keeps the exit status once seen, and Signal and
 * the destructor use that to act only on a child that is still running. Out, Err and WaitForText
 * read the output files whole, so a test can watch them while the child runs.
 */
#include "faults/child_process.h"

#include "support/temp_dir.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velmora::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) : m_options(options) {
    // execve takes non-const char*. The copy gives writable strings that live until exec.
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (auto& a : copy) args.push_back(a.data());
    args.push_back(nullptr);
    // The environment is made before the fork: the child only execs.
    std::vector<std::string> environment = options.environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // The name keeps its '=' so that "PATH=" does not match "PATHX=". An entry with no '='
        // yields an empty name, which matches any given entry, so it is dropped whenever
        // options.environment is not empty.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& given : options.environment) replaced = replaced || given.rfind(name, 0) == 0;
        if (!replaced) environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    // O_CLOEXEC keeps these descriptors out of the program. dup2 clears the flag on 1 and 2, so
    // only those copies survive exec.
    const int out = ::open(options.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open(options.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || err < 0) {
        if (out >= 0) ::close(out);
        if (err >= 0) ::close(err);
        // No fork happens: m_pid stays -1, Started is false and Wait returns no status at once.
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // The child: only async-signal-safe calls until exec.
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are equal, so the child cannot raise its own limit.
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
}

// A child already reaped by Wait is never killed; its pid may belong to another process by then.
ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_status) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (m_pid > 0 && !m_status && std::chrono::steady_clock::now() < end) {
        int status = 0;
        // WNOHANG keeps the loop within the bound. A reaped child's status is cached, so later
        // calls return it without calling waitpid again.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // An exit returns its code; a signal returns 128 + its number, for example 143 for
            // SIGTERM.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return m_status;
}

void ChildProcess::Signal(int sig) {
    if (m_pid > 0 && !m_status) ::kill(m_pid, sig);  // never pid 0 or -1
}

// Reads the whole file each call; it works while the child is still writing.
std::string ChildProcess::Out() const { return ReadFileText(m_options.outPath); }
std::string ChildProcess::Err() const { return ReadFileText(m_options.errPath); }

bool WaitForText(const std::string& path, const std::string& text, std::chrono::milliseconds bound) {
    // The file is read again every 20 ms. A file that does not exist yet simply keeps the loop
    // waiting until the bound.
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        if (ReadFileText(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace velmora::test
