#pragma once
// The host of Replotra's window: message boxes captioned "Replotra", the file
// chooser, the wait cursor with the mouse held by the view, repaint of the
// view, posted messages as queued events and timers as QTimers.

#include "platform/host/host.h"

#include <QObject>

#include <deque>
#include <map>
#include <memory>

class QTimer;
class QWidget;

namespace velmora {

inline constexpr const char* kReplotraTitle = "Replotra";

class ReplotraQtHost final : public QObject, public Host {
public:
    ReplotraQtHost();
    ~ReplotraQtHost() override;

    void SetWindow(QWidget* window) { m_window = window; }
    // Tests: message boxes, questions and file choosers go to this host
    // instead of modal windows.
    void SetAnswers(Host* answers) { m_answers = answers; }
    void SetView(QWidget* view) { m_view = view; }

    void SetClient(HostClient* client) override { m_client = client; }
    void ShowMessage(std::string_view text, MessageIcon icon) override;
    bool AskOkCancel(std::string_view caption, std::string_view text) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) override;
    void BeginWait() override;
    void EndWait() override;
    void Repaint() override;
    void PostMessage(const PostedMessage& message) override;
    bool DispatchOnePending() override;
    int StartTimer(int timerId, int periodMs) override;
    void StopTimer(int timerId) override;
    void Pause(int milliseconds) override;
    LocalDateTime Now() const override { return SystemLocalTime(); }

protected:
    bool event(QEvent* event) override;

private:
    HostClient* m_client = nullptr;
    Host* m_answers = nullptr;
    QWidget* m_window = nullptr;
    QWidget* m_view = nullptr;
    std::deque<PostedMessage> m_posted;
    std::map<int, std::unique_ptr<QTimer>> m_timers;
    int m_waitDepth = 0;
};

}  // namespace velmora
