/*
 * Stores six lines, numbered 1 to 6 and kept in array slots 0 to 5, cutting every stored text to
 * 124 characters.
 */
#include "serial/status_lines.h"

namespace velmora {

void StatusLines::Set(int line, std::string_view text) {
    if (line < 1 || line > kCount) return;
    // A 200-character text keeps only its first 124 characters.
    m_lines[static_cast<std::size_t>(line - 1)].assign(text.substr(0, kMaxLength));
}

void StatusLines::Append(int line, std::string_view text) {
    if (line < 1 || line > kCount) return;
    std::string& s = m_lines[static_cast<std::size_t>(line - 1)];
    // Only the remaining room is appended: a 120-character line takes 4 more characters, and a
    // full line is left unchanged.
    if (s.size() < kMaxLength) s.append(text.substr(0, kMaxLength - s.size()));
}

void StatusLines::Clear() {
    for (auto& s : m_lines) s.clear();
}

const std::string& StatusLines::Line(int line) const {
    // m_none is never written here, so an out-of-range number reads an empty line.
    if (line < 1 || line > kCount) return m_none;
    return m_lines[static_cast<std::size_t>(line - 1)];
}

}  // namespace velmora
