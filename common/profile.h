#pragma once
// The per-user profile of one program: an INI file at
// $XDG_CONFIG_HOME/Velmora Engineering Limited/<Program>.ini (default ~/.config).
// Values are read from memory; Save() writes the whole file atomically.

#include "common/ini_file.h"

#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kProfileCompany = "Velmora Engineering Limited";

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ScreenRect&) const = default;
};

// "%04d %04d %04d %04d": left, top, right, bottom.
std::string FormatRectText(const ScreenRect& rect);
// The four numbers are read as decimal integers starting at character positions
// 0, 5, 10 and 15; a position past the end of the text reads as 0.
ScreenRect ParseRectText(std::string_view text);

class Profile {
public:
    // The profile path of `program` from the environment (XDG_CONFIG_HOME, else HOME).
    static std::string PathFor(std::string_view program);

    Profile() = default;
    // Loads `path`; an unreadable or missing file leaves every value at its default.
    explicit Profile(std::string path);

    const std::string& Path() const { return m_path; }
    int GetInt(std::string_view section, std::string_view key, int fallback) const;
    // An on/off setting, kept as 1 or 0; any number but 0 reads as on.
    bool GetSwitch(std::string_view section, std::string_view key, bool fallback) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback = {},
                          std::size_t maxLength = std::string::npos) const;
    // A missing or empty text gives `fallback`.
    ScreenRect GetRect(std::string_view section, std::string_view key, const ScreenRect& fallback) const;
    bool HasValue(std::string_view section, std::string_view key) const;

    void WriteInt(std::string_view section, std::string_view key, int value);
    void WriteSwitch(std::string_view section, std::string_view key, bool on);
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteRect(std::string_view section, std::string_view key, const ScreenRect& rect);

    // Creates the folder when needed and replaces the file atomically.
    FileError Save(const FileFaults* faults = nullptr) const;

    IniFile& Ini() { return m_ini; }
    const IniFile& Ini() const { return m_ini; }

private:
    std::string m_path;
    IniFile m_ini;
};

}  // namespace velmora
