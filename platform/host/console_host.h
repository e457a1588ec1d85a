#pragma once
// The host of the command-line front ends: messages go to stderr, questions
// and file choosers are answered from options, and a single-threaded loop
// hands out posted messages and timer ticks. In fast mode the loop runs on
// virtual time: when nothing is pending it jumps to the next timer instead of
// sleeping, so a scripted run takes no longer than its work.

#include "platform/host/host.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <poll.h>

namespace velmora {

class ConsoleHost : public Host {
public:
    struct Options {
        bool answerOk = false;                    // answer for OK/Cancel questions
        std::deque<std::string> files;            // answers for file choosers, in order
        bool fastTime = false;                    // virtual time instead of the wall clock
        std::FILE* messages = stderr;             // where message boxes go
        std::string prefix;                       // put before each message, e.g. "bathyra: "
        bool trace = false;
    };

    ConsoleHost();
    explicit ConsoleHost(Options options);

    void SetClient(HostClient* client) override { m_client = client; }
    void ShowMessage(std::string_view text, MessageIcon icon) override;
    bool AskOkCancel(std::string_view caption, std::string_view text) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) override;
    void BeginWait() override {}
    void EndWait() override {}
    void Repaint() override {}
    void PostMessage(const PostedMessage& message) override { m_posted.push_back(message); }
    bool DispatchOnePending() override;
    int StartTimer(int timerId, int periodMs) override;
    void StopTimer(int timerId) override { m_timers.erase(timerId); }
    void Pause(int milliseconds) override;
    LocalDateTime Now() const override;
    void Trace(std::string_view text) override;
    bool WatchReadable(int fd, std::function<void()> ready) override;
    void UnwatchReadable(int fd) override;
    // Calls back every watched descriptor that is readable within `timeoutMs`
    // (0: only those ready now); true when one was.
    bool ServiceWatched(int timeoutMs);

    // Runs until `done` returns true (checked after every message and tick), Quit() is
    // called, or nothing at all is left to do. Returns false when it stopped because
    // nothing was left.
    bool Run(const std::function<bool()>& done);
    void Quit() { m_quit = true; }
    int MessageCount() const { return m_messageCount; }
    // Milliseconds of (virtual or real) time since the host was made.
    long long ElapsedMs() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        int periodMs;
        long long dueMs;
    };
    void Advance(long long toMs);
    // Waits until `toMs`, serving the watched descriptors meanwhile.
    void WaitServing(long long toMs);

    Options m_options;
    HostClient* m_client = nullptr;
    std::deque<PostedMessage> m_posted;
    std::map<int, Timer> m_timers;
    std::map<int, std::function<void()>> m_watched;
    std::vector<pollfd> m_pollFds;  // the watched descriptors, kept so that a pass allocates nothing
    std::uint64_t m_watchGeneration = 0;
    Clock::time_point m_start;
    long long m_virtualMs = 0;
    LocalDateTime m_startLocal;
    bool m_quit = false;
    int m_messageCount = 0;
};

}  // namespace velmora
