#pragma once
// The status lines as a program core reports them: each change it makes is
// passed to an observer (the window repaints, a headless run prints), and the
// Connection Status text goes to a sink while that dialog is shown.

#include "serial/status_lines.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

class StatusReport {
public:
    using Observer = std::function<void(int line, const std::string& text)>;
    using ProgressSink = std::function<void(std::string_view text)>;

    // `lines` must outlive the report; others (the serial exchanges) may
    // write into them too.
    explicit StatusReport(StatusLines& lines) : m_lines(lines) {}

    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    // An empty function when no Connection Status dialog is shown.
    void SetProgressSink(ProgressSink sink) { m_progress = std::move(sink); }

    // Sets one line (1..6) and tells the observer.
    void SetLine(int line, std::string_view text);
    // Empties every line that holds text, telling the observer of each.
    void ClearLines();
    // Tells the observer of each of lines 1..lastLine whose text was changed
    // by another writer since the observer last heard of it.
    void PassOnChanges(int lastLine);
    void Progress(std::string_view text) const;

private:
    void Tell(int line);

    StatusLines& m_lines;
    std::array<std::string, StatusLines::kCount> m_told;  // each line as the observer last heard it
    Observer m_observer;
    ProgressSink m_progress;
};

}  // namespace velmora
