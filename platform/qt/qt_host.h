#pragma once
// The host of a program's window: message boxes (captioned with the program's
// title) and questions as modal Qt dialogs with their icons, file choosers,
// the wait cursor with the mouse held by the view, repaint of the view, timers
// as QTimers with their ids, posted messages as queued events handled one at a
// time in arrival order, and watched descriptors served from the event loop.

#include "platform/host/host.h"

#include <QObject>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;
class QWidget;

namespace velmora {

class QtHost final : public QObject, public Host {
public:
    // `title` captions the message boxes: the program's name.
    explicit QtHost(std::string title);
    ~QtHost() override;
    const std::string& Title() const { return m_title; }

    // The window message boxes belong to and that the mouse is held by; the
    // view repainted by Repaint().
    void SetWindow(QWidget* window) { m_window = window; }
    void SetView(QWidget* view) { m_view = view; }
    // Message boxes, questions and file choosers go to `answers` instead of
    // modal windows while it is set (tests and scripted runs answer them from
    // a script, with no modal window to race); null restores the windows.
    void SetAnswers(Host* answers) { m_answers = answers; }

    void SetClient(HostClient* client) override { m_client = client; }
    void ShowMessage(std::string_view text, MessageIcon icon) override;
    bool AskOkCancel(std::string_view caption, std::string_view text) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& request) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& request) override;
    void BeginWait() override;
    void EndWait() override;
    void Repaint() override;
    void PostMessage(const PostedMessage& message) override;
    bool DispatchOnePending() override;
    int StartTimer(int timerId, int periodMs) override;
    void StopTimer(int timerId) override;
    void Pause(int milliseconds) override;
    LocalDateTime Now() const override { return SystemLocalTime(); }
    // A QSocketNotifier per descriptor: served from the event loop, between posted messages.
    bool WatchReadable(int fd, std::function<void()> ready) override;
    void UnwatchReadable(int fd) override;

    std::size_t PendingCount() const { return m_posted.size(); }
    bool TimerRunning(int timerId) const;

protected:
    bool event(QEvent* event) override;

private:
    std::string m_title;
    HostClient* m_client = nullptr;
    QWidget* m_window = nullptr;
    QWidget* m_view = nullptr;
    Host* m_answers = nullptr;
    std::deque<PostedMessage> m_posted;
    std::map<int, std::unique_ptr<QTimer>> m_timers;
    std::map<int, std::unique_ptr<QSocketNotifier>> m_watches;
    int m_servingFd = -1;
    int m_waitDepth = 0;
};

}  // namespace velmora
