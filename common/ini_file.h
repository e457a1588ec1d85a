#pragma once
// Initialisation files in the classic layout: "[Section]" lines and
// "Key=Value" lines. Section and key names compare without regard to letter
// case. Writing a key replaces it in place; a new key goes after the last key
// of its section, a new section at the end, so keys stay in the order first
// written. Every other line (comments, blank lines, foreign text) is kept.
// Saving is atomic: a temporary file is written and renamed over the old one.

#include "common/buffered_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class IniFile {
public:
    // Reads `path`. A missing file gives an empty document and no error.
    FileError Load(const std::string& path);
    void Parse(std::string_view text);
    std::string Serialize() const;
    // Writes the document to `path` through `path` + ".tmp" and a rename.
    FileError Save(const std::string& path, const FileFaults* faults = nullptr) const;

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The value cut to at most `maxLength` characters, or `fallback` when the key is missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t maxLength = std::string::npos) const;
    // The value's decimal prefix (leading blanks and a sign allowed; no digits gives 0),
    // or `fallback` when the key is missing.
    int GetInt(std::string_view section, std::string_view key, int fallback) const;

    // A value is one line: anything from its first line break on is dropped.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInt(std::string_view section, std::string_view key, int value);
    void WriteUnsigned(std::string_view section, std::string_view key, unsigned value);

    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

private:
    enum class Kind { Section, Entry, Other };
    struct Line {
        Kind kind = Kind::Other;
        std::string name;   // section name or key
        std::string value;  // entry value
        std::string raw;    // the text of an Other line
    };
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindEntry(std::size_t sectionLine, std::string_view key) const;

    std::vector<Line> m_lines;
};

// Decimal prefix of a text: leading blanks, an optional sign, digits; 0 when there
// are no digits; clamped to the int range.
int ParseIntPrefix(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace velmora
