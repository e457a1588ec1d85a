#pragma once
// The host of Sernak's window. Its one difference from a plain Qt host: an
// exchange with the sounder runs on the window's thread, so each reply read
// lets Qt handle the input waiting (DispatchOnePending processes events once)
// and the Connection Status dialog's Cancel is clicked while the search and
// the scan run. The menus are disabled and closing is deferred meanwhile.
// Message boxes and questions go to `answers` while it is set (tests answer
// them from a script).

#include "platform/host/host.h"

class QWidget;

namespace velmora {

class SernakHost final : public Host {
public:
    void SetWindow(QWidget* window) { m_window = window; }
    void SetAnswers(Host* answers) { m_answers = answers; }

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
    int StartTimer(int, int) override { return 0; }  // Sernak runs no timers
    void StopTimer(int) override {}
    void Pause(int milliseconds) override;
    LocalDateTime Now() const override { return SystemLocalTime(); }

private:
    HostClient* m_client = nullptr;
    Host* m_answers = nullptr;
    QWidget* m_window = nullptr;
    int m_waitDepth = 0;
};

}  // namespace velmora
