#pragma once
// The host for tests: records every message with its icon, answers questions
// and file choosers from a script, and lets the test fire timers and drain
// posted messages one at a time, so a control cycle runs deterministically.

#include "platform/host/host.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace velmora {

class ScriptedHost : public Host {
public:
    struct Shown {
        std::string text;
        MessageIcon icon;
    };
    struct Question {
        std::string caption;
        std::string text;
    };

    void SetClient(HostClient* client) override { m_client = client; }

    void ShowMessage(std::string_view text, MessageIcon icon) override;
    bool AskOkCancel(std::string_view caption, std::string_view text) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) override;
    void BeginWait() override;
    void EndWait() override;
    void Repaint() override { ++m_repaints; }
    void PostMessage(const PostedMessage& message) override { m_posted.push_back(message); }
    bool DispatchOnePending() override { return DrainOne(); }
    int StartTimer(int timerId, int periodMs) override;
    void StopTimer(int timerId) override { m_timers.erase(timerId); }
    void Pause(int milliseconds) override { m_pausedMs += milliseconds; }
    LocalDateTime Now() const override { return m_now; }
    bool WatchReadable(int fd, std::function<void()> ready) override;
    void UnwatchReadable(int fd) override { m_watched.erase(fd); }

    // Script.
    void QueueOkCancel(bool ok) { m_okCancel.push_back(ok); }
    void QueueFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }
    void SetNow(const LocalDateTime& now) { m_now = now; }
    void RefuseTimers(bool refuse) { m_refuseTimers = refuse; }

    // Driving.
    bool DrainOne();
    // Drains until no message is pending or `limit` were handled; returns how many.
    int DrainAll(int limit = 100000);
    // Fires a running timer; false when it is not running.
    bool FireTimer(int timerId);
    bool TimerRunning(int timerId) const { return m_timers.count(timerId) != 0; }
    int TimerPeriod(int timerId) const;
    // Calls back every watched descriptor readable within `timeoutMs` (as the
    // event loop would); returns how many were.
    int ServiceWatched(int timeoutMs = 0);
    bool Watching(int fd) const { return m_watched.count(fd) != 0; }
    std::size_t WatchCount() const { return m_watched.size(); }

    // Observations.
    const std::vector<Shown>& Messages() const { return m_messages; }
    std::vector<std::string> MessageTexts() const;
    void ClearMessages() { m_messages.clear(); }
    const std::vector<Question>& Questions() const { return m_questions; }
    const std::vector<FileDialogSpec>& FileDialogs() const { return m_fileDialogs; }
    const std::deque<PostedMessage>& Pending() const { return m_posted; }
    int WaitDepth() const { return m_waitDepth; }
    int MaxWaitDepth() const { return m_maxWaitDepth; }
    int Repaints() const { return m_repaints; }
    long PausedMs() const { return m_pausedMs; }

private:
    HostClient* m_client = nullptr;
    std::vector<Shown> m_messages;
    std::vector<Question> m_questions;
    std::vector<FileDialogSpec> m_fileDialogs;
    std::deque<bool> m_okCancel;
    std::deque<std::optional<std::string>> m_files;
    std::deque<PostedMessage> m_posted;
    std::map<int, int> m_timers;
    std::map<int, std::function<void()>> m_watched;
    LocalDateTime m_now;
    bool m_refuseTimers = false;
    int m_waitDepth = 0;
    int m_maxWaitDepth = 0;
    int m_repaints = 0;
    long m_pausedMs = 0;
};

}  // namespace velmora
