/*
 * Follows a firmware download to pick a version and part number out of its comment lines, keeping
 * three images: the one running, the one programmed and one built up during a download. TagStart
 * seeds the pending image from the running one. TagLine gathers bytes into a line buffer that
 * EndLine parses at each line end, TagEnd makes the pending image run, ProgramPs copies running to
 * programmed, and PowerCycle brings back the programmed image and abandons any download.
 */
#include "simulator/firmware.h"

#include <cctype>

namespace velmora::sim {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The rest of the line after `keyword` and at least one blank, or empty.
bool TakeKeyword(std::string_view line, std::string_view keyword, std::string_view& rest) {
    // The line must be longer than the keyword, and the next character must be a blank, so
    // ";VERSION" alone or ";VERSIONS 4.30" fail. Line characters are uppercased before comparing,
    // so keyword must be passed in upper case.
    if (line.size() <= keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != keyword[i]) return false;
    }
    if (line[keyword.size()] != ' ' && line[keyword.size()] != '\t') return false;
    rest = Trim(line.substr(keyword.size()));
    return true;
}

bool ValidPart(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text) {
        // Rejecting every byte up to 0x20 excludes blanks and control characters, so a part number
        // is a single word.
        if (c <= 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

FirmwareStore::FirmwareStore(std::string_view version, std::string_view partNumber) {
    m_running = {std::string(version), std::string(partNumber)};
    m_programmed = m_running;
}

bool FirmwareStore::ValidVersion(std::string_view text) {
    // "4.30" passes with three digits and one point. "." fails for want of a digit, and "4.3.0"
    // fails on length.
    if (text.empty() || text.size() > 4) return false;
    int points = 0;
    int digits = 0;
    for (const char c : text) {
        if (c == '.') {
            ++points;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            ++digits;
        } else {
            return false;
        }
    }
    return points <= 1 && digits > 0;
}

void FirmwareStore::TagStart() {
    m_downloading = true;
    m_summary = {};
    // Seeding from the running image means a file with no valid ;VERSION or ;PART line keeps the
    // current value for that part.
    m_pending = m_running;
    m_lineLength = 0;
}

bool FirmwareStore::TagLine(std::span<const std::uint8_t> chunk) {
    if (!m_downloading) return false;
    m_summary.bytes += static_cast<std::uint32_t>(chunk.size());
    for (const std::uint8_t byte : chunk) {
        if (byte == '\n') {
            EndLine();
        } else if (m_lineLength < m_line.size()) {
            // Only the head of a long line can hold a keyword; the rest is not kept.
            m_line[m_lineLength++] = static_cast<char>(byte);
        }
    }
    return true;
}

void FirmwareStore::EndLine() {
    ++m_summary.lines;
    const std::string_view line = Trim({m_line.data(), m_lineLength});
    m_lineLength = 0;
    std::string_view value;
    // A later valid ;VERSION line overrides an earlier one. An invalid value is skipped and leaves
    // the pending image as it was.
    if (TakeKeyword(line, ";VERSION", value) && ValidVersion(value)) {
        m_pending.version = std::string(value);
        m_summary.versionFound = true;
    } else if (TakeKeyword(line, ";PART", value) && ValidPart(value)) {
        m_pending.part = std::string(value);
    }
}

bool FirmwareStore::TagEnd() {
    if (!m_downloading) return false;
    if (m_lineLength > 0) EndLine();  // a last line without a line end
    m_downloading = false;
    m_running = m_pending;
    return true;
}

void FirmwareStore::ProgramPs() { m_programmed = m_running; }

void FirmwareStore::PowerCycle() {
    m_downloading = false;
    m_running = m_programmed;
}

}  // namespace velmora::sim
