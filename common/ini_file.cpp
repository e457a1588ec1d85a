/*
 * Keeps an initialisation file as a vector of lines, each marked as a section header, a key entry
 * or other text, so Serialize can write back everything Parse read. Lookups find a header by name
 * and then scan the lines below it up to the next header. The Write methods change a line in place
 * or insert one, and Save writes Serialize's text through a temporary file and a rename.
 */
#include "common/ini_file.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace velmora {

namespace {

// Blanks are spaces and tabs; a trailing carriage return also goes, so CRLF lines trim like LF
// lines.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A value written in matching quotes reads without them.
std::string_view Unquote(std::string_view s) {
    // Both ends must hold the same quote character and the size must be at least 2, so a lone "'"
    // stays as it is.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

std::string_view FirstLine(std::string_view s) {
    // Stops at either a carriage return or a line feed, so "a\r\nb" gives "a".
    const auto end = s.find_first_of("\r\n");
    return end == std::string_view::npos ? s : s.substr(0, end);
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char keeps bytes above 127 in the range std::tolower accepts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

int ParseIntPrefix(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        any = true;
        // Past INT_MAX + 1 digits are still consumed but no longer added, which keeps the long
        // long from overflowing while still letting the most negative int's digits reach INT_MIN
        // exactly; "99999999999" stops at 9999999999 and clamps to INT_MAX.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void IniFile::Parse(std::string_view text) {
    m_lines.clear();
    std::size_t start = 0;
    // Splits on '\n' only. Text that ends in a newline gives no empty last line, and empty text
    // gives no lines.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        start = end + 1;

        Line line;
        const std::string_view t = Trim(raw);
        const auto eq = t.find('=');
        // Headers are tested before the ';' and '=' checks, so "[a=b]" is a section. Its name is
        // the trimmed text up to the first ']', or the rest of the line if there is none.
        if (!t.empty() && t.front() == '[') {
            const auto close = t.find(']');
            line.kind = Kind::Section;
            line.name = std::string(Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
        } else if (!t.empty() && t.front() != ';' && eq != std::string_view::npos) {
            line.kind = Kind::Entry;
            line.name = std::string(Trim(t.substr(0, eq)));
            line.value = std::string(Trim(t.substr(eq + 1)));
        } else {
            line.raw = std::string(raw);
        }
        m_lines.push_back(std::move(line));
    }
}

std::string IniFile::Serialize() const {
    std::string out;
    for (const auto& line : m_lines) {
        switch (line.kind) {
        // Sections and entries are rebuilt from their parts, so "Key = Value" comes back as
        // "Key=Value" and text after ']' is lost.
        case Kind::Section: out += "[" + line.name + "]"; break;
        case Kind::Entry: out += line.name + "=" + line.value; break;
        case Kind::Other: out += line.raw; break;
        }
        out += '\n';
    }
    return out;
}

FileError IniFile::Load(const std::string& path) {
    std::string text;
    const FileError e = ReadWholeFile(path, &text);
    // Any other read error returns before Parse and leaves the current lines unchanged.
    if (e.cause == FileErrorCause::FileNotFound) {
        m_lines.clear();
        return {};
    }
    if (e) return e;
    Parse(text);
    return {};
}

FileError IniFile::Save(const std::string& path, const FileFaults* faults) const {
    const std::string temp = path + ".tmp";
    BufferedFile f;
    FileOptions options;
    options.faults = faults;
    // Close runs even after a failed write or sync, and the first error is the one returned. The
    // rename happens only when every step succeeded, and on any error the temporary file is
    // removed.
    if (auto e = f.Open(temp, FileMode::CreateReadWrite, options)) return e;
    FileError e = f.Write(Serialize());
    if (e.ok()) e = f.Sync();
    const FileError closed = f.Close();
    if (e.ok()) e = closed;
    if (e.ok() && std::rename(temp.c_str(), path.c_str()) != 0) e = FileError::FromErrno(errno);
    if (e) RemoveFile(temp);
    return e;
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // With repeated headers the first one wins, here and in every lookup that uses
        // FindSection.
        if (m_lines[i].kind == Kind::Section && EqualsNoCase(m_lines[i].name, section)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::FindEntry(std::size_t sectionLine, std::string_view key) const {
    // An entry belongs to the nearest header above it, so entries before the first header are
    // never found.
    for (std::size_t i = sectionLine + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i) {
        if (m_lines[i].kind == Kind::Entry && EqualsNoCase(m_lines[i].name, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const auto s = FindSection(section);
    if (!s) return std::nullopt;
    const auto e = FindEntry(*s, key);
    if (!e) return std::nullopt;
    // Quotes are stripped only on reading: a value written as "\"x\"" reads back as x.
    return std::string(Unquote(m_lines[*e].value));
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view fallback,
                               std::size_t maxLength) const {
    const auto v = Find(section, key);
    std::string out = v ? *v : std::string(fallback);
    // The fallback is cut to maxLength as well.
    if (out.size() > maxLength) out.resize(maxLength);
    return out;
}

int IniFile::GetInt(std::string_view section, std::string_view key, int fallback) const {
    const auto v = Find(section, key);
    // A key that is present but has no digits gives 0, not the fallback.
    return v ? ParseIntPrefix(*v) : fallback;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string v(FirstLine(value));
    auto s = FindSection(section);
    if (!s) {
        Line header;
        header.kind = Kind::Section;
        header.name = std::string(section);
        m_lines.push_back(std::move(header));
        // A new header is appended last, spelled as the caller gave it.
        s = m_lines.size() - 1;
    }
    if (const auto e = FindEntry(*s, key)) {
        // Only the value changes; the key keeps the spelling it had in the file.
        m_lines[*e].value = v;
        return;
    }
    // After the section's last key, so comments and blank lines that follow it stay below.
    std::size_t at = *s + 1;
    for (std::size_t i = *s + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i) {
        if (m_lines[i].kind == Kind::Entry) at = i + 1;
    }
    Line entry;
    entry.kind = Kind::Entry;
    entry.name = std::string(key);
    entry.value = v;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

void IniFile::WriteInt(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteUnsigned(std::string_view section, std::string_view key, unsigned value) {
    WriteString(section, key, std::to_string(value));
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const auto& line : m_lines) {
        if (line.kind == Kind::Section) names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
    std::vector<std::string> keys;
    const auto s = FindSection(section);
    // Lists only the first section of that name, while SectionNames includes repeated headers in
    // file order.
    if (!s) return keys;
    for (std::size_t i = *s + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i) {
        if (m_lines[i].kind == Kind::Entry) keys.push_back(m_lines[i].name);
    }
    return keys;
}

}  // namespace velmora
