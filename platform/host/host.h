#pragma once
// The host interface: everything a program core needs from the desktop
// platform (message boxes, questions, file choosers, the wait cursor, repaint,
// posted window messages, timers, pauses, the local clock). The Qt window, the
// console front end and the scripted test host implement it; cores never talk
// to a toolkit directly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

enum class MessageIcon { None, Information, Warning, Error, Question };

// A window message posted to the view: handled later, one at a time, in arrival order.
struct PostedMessage {
    int id = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

struct FileDialogSpec {
    std::string caption;
    std::string defaultExtension;  // without the dot, e.g. "cfg"
    std::string initialName;       // e.g. "*.cfg"
    std::string filter;            // e.g. "*.cfg"
    bool mustExist = false;
    bool overwritePrompt = false;
};

struct LocalDateTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int dayOfYear = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// What the host calls back: the program's view.
// The shortest timer period a host runs: a period of 0 (a ping interval of 0
// from a configuration file) would otherwise fire on every event-loop pass.
inline constexpr int kShortestTimerPeriodMs = 1;

class HostClient {
public:
    virtual ~HostClient() = default;
    virtual void OnHostMessage(const PostedMessage& message) = 0;
    virtual void OnHostTimer(int timerId) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    virtual void SetClient(HostClient* client) = 0;

    // A modal message box with an OK button.
    virtual void ShowMessage(std::string_view text, MessageIcon icon = MessageIcon::Warning) = 0;
    // A modal box with OK and Cancel; true for OK.
    virtual bool AskOkCancel(std::string_view caption, std::string_view text) = 0;
    virtual std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) = 0;

    // Capture the mouse and show the wait cursor; calls nest.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
    virtual void Repaint() = 0;

    virtual void PostMessage(const PostedMessage& message) = 0;
    // Removes one pending message and hands it to the client; false when none was pending.
    virtual bool DispatchOnePending() = 0;

    // Starts or restarts timer `timerId`; returns the id, or 0 when it could not be started.
    // A period below kShortestTimerPeriodMs runs at that period.
    virtual int StartTimer(int timerId, int periodMs) = 0;
    virtual void StopTimer(int timerId) = 0;

    // A pause the sounder needs between commands (a sleep, never a spinning loop).
    virtual void Pause(int milliseconds) = 0;
    virtual LocalDateTime Now() const = 0;

    // Diagnostic text; does nothing unless tracing is on.
    virtual void Trace(std::string_view) {}
};

// The wait cursor for the duration of a scope.
class WaitScope {
public:
    explicit WaitScope(Host& host) : m_host(host) { m_host.BeginWait(); }
    ~WaitScope() { m_host.EndWait(); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    Host& m_host;
};

LocalDateTime SystemLocalTime();

}  // namespace velmora
