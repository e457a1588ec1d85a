/*
 * Wraps StatusLines and keeps in m_told each line as the observer last heard it. Writes through
 * SetLine are told at once; writes made straight into the StatusLines are forwarded later by
 * PassOnChanges, which compares each line with m_told.
 */
#include "serial/status_report.h"

#include <algorithm>

namespace velmora {

void StatusReport::SetLine(int line, std::string_view text) {
    // The range is checked here because Tell indexes m_told without checking.
    if (line < 1 || line > StatusLines::kCount) return;
    m_lines.Set(line, text);
    Tell(line);
}

void StatusReport::ClearLines() {
    for (int line = 1; line <= StatusLines::kCount; ++line) {
        // Already empty lines are skipped, so the observer hears only of lines that actually
        // change.
        if (!m_lines.Line(line).empty()) SetLine(line, "");
    }
}

void StatusReport::PassOnChanges(int lastLine) {
    // lastLine is capped at 6; a value below 1 tells nothing.
    for (int line = 1; line <= std::min(lastLine, StatusLines::kCount); ++line) {
        if (m_told[static_cast<std::size_t>(line - 1)] != m_lines.Line(line)) Tell(line);
    }
}

void StatusReport::Progress(std::string_view text) const {
    if (m_progress) m_progress(text);
}

void StatusReport::Tell(int line) {
    // m_told is updated even without an observer, so one set later hears only of changes made
    // after that.
    std::string& told = m_told[static_cast<std::size_t>(line - 1)];
    told = m_lines.Line(line);
    if (m_observer) m_observer(line, told);
}

}  // namespace velmora
