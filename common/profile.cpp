/*
 * Holds one program's settings in an IniFile loaded from a per-user path. The typed getters and
 * writers pass through to that IniFile. Switches are stored as 1 or 0, and rectangles as
 * fixed-width text with four numbers at five-character spacing. Save creates each missing folder
 * on the path before the IniFile writes the file.
 */
#include "common/profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace velmora {

std::string FormatRectText(const ScreenRect& rect) {
    char text[64];
    // Each number is padded to four digits, so {12, 34, 800, 600} gives "0012 0034 0800 0600" and
    // the numbers start at 0, 5, 10 and 15, which is where ParseRectText looks.
    std::snprintf(text, sizeof text, "%04d %04d %04d %04d", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

ScreenRect ParseRectText(std::string_view text) {
    auto at = [text](std::size_t pos) { return pos < text.size() ? ParseIntPrefix(text.substr(pos)) : 0; };
    return ScreenRect{at(0), at(5), at(10), at(15)};
}

std::string Profile::PathFor(std::string_view program) {
    std::string base;
    // An empty variable counts as unset. The order is XDG_CONFIG_HOME, then HOME plus "/.config",
    // then a .config folder relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.config";
    } else {
        base = ".config";
    }
    // Example: with only HOME = "/h" set, program "P" gives "/h/.config/Velmora Engineering
    // Limited/P.ini".
    return base + "/" + std::string(kProfileCompany) + "/" + std::string(program) + ".ini";
}

Profile::Profile(std::string path) : m_path(std::move(path)) {
    // When Load reports a failure, the IniFile is replaced by an empty one, so nothing partly read
    // stays behind and every getter returns its fallback.
    if (m_ini.Load(m_path)) m_ini = IniFile{};
}

int Profile::GetInt(std::string_view section, std::string_view key, int fallback) const {
    return m_ini.GetInt(section, key, fallback);
}

bool Profile::GetSwitch(std::string_view section, std::string_view key, bool fallback) const {
    // The fallback is passed on as 1 or 0, and any stored number other than 0 reads as on.
    return GetInt(section, key, fallback ? 1 : 0) != 0;
}

std::string Profile::GetString(std::string_view section, std::string_view key, std::string_view fallback,
                               std::size_t maxLength) const {
    return m_ini.GetString(section, key, fallback, maxLength);
}

ScreenRect Profile::GetRect(std::string_view section, std::string_view key, const ScreenRect& fallback) const {
    const auto text = m_ini.Find(section, key);
    // An empty text is treated like a missing one, so it gives the fallback instead of an all-zero
    // rectangle.
    if (!text || text->empty()) return fallback;
    return ParseRectText(*text);
}

bool Profile::HasValue(std::string_view section, std::string_view key) const {
    return m_ini.Find(section, key).has_value();
}

void Profile::WriteInt(std::string_view section, std::string_view key, int value) {
    m_ini.WriteInt(section, key, value);
}

void Profile::WriteSwitch(std::string_view section, std::string_view key, bool on) {
    WriteInt(section, key, on ? 1 : 0);
}

void Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    m_ini.WriteString(section, key, value);
}

void Profile::WriteRect(std::string_view section, std::string_view key, const ScreenRect& rect) {
    m_ini.WriteString(section, key, FormatRectText(rect));
}

namespace {
FileError MakeFolders(const std::string& path) {
    // Creates each prefix that ends at a '/' and then the whole path. Starting at 1 skips the
    // leading slash of an absolute path. Example: "/a/b" creates "/a" and then "/a/b".
    for (std::size_t pos = 1; pos != std::string::npos && pos < path.size(); ++pos) {
        pos = path.find('/', pos);
        const std::string part = path.substr(0, pos);
        // A folder that already exists is accepted. Any other mkdir error stops the walk and is
        // returned.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return FileError::FromErrno(errno);
        if (pos == std::string::npos) break;
    }
    return {};
}
}  // namespace

FileError Profile::Save(const FileFaults* faults) const {
    const auto slash = m_path.find_last_of('/');
    // A path without a folder part, or one whose only slash is the first character, needs no
    // folders made.
    if (slash != std::string::npos && slash > 0) {
        if (auto e = MakeFolders(m_path.substr(0, slash))) return e;
    }
    return m_ini.Save(m_path, faults);
}

}  // namespace velmora
