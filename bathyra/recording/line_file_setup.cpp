/*
 * Models the Line File Setup dialog without widgets. The model is seeded from the current settings
 * and starts with the folder listed. DoubleClick moves the folder and lists it again through the
 * injected lister. Accept copies the choices back only for a valid line number. ListFolderEntries
 * is the default lister and reads the disk and the mount table.
 */
#include "bathyra/recording/line_file_setup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora {

std::string ShortenedFolderText(std::string_view folder) {
    // Example: "/home/operator/surveys/harbour/" has 31 characters, so its tail "/harbour/" (9)
    // keeps 14 leading characters, which gives "/home/operator.../harbour/".
    if (folder.size() < 27) return std::string(folder);
    // The tail runs from the "/" before the last folder name to the end.
    const std::size_t end = folder.back() == '/' ? folder.size() - 1 : folder.size();
    // With a trailing slash the search starts before it, so the tail takes in the whole last name
    // and not just the final "/".
    const std::size_t slash = end == 0 ? std::string_view::npos : folder.rfind('/', end - 1);
    // A long folder with no earlier slash cannot be cut at a folder name and is shown whole.
    if (slash == std::string_view::npos) return std::string(folder);
    const std::string_view tail = folder.substr(slash);
    // A tail of 23 characters or more keeps none of the start, and the text becomes "..." followed
    // by the tail.
    const std::size_t head = tail.size() < 23 ? 23 - tail.size() : 0;
    return std::string(folder.substr(0, head)) + "..." + std::string(tail);
}

std::string ParentFolder(std::string_view folder) {
    std::string result(folder);
    if (result.size() <= 1) return result;  // the root, or nothing
    // Example: "/a/b/" loses its slash to give "/a/b"; the last slash is then at index 2, and the
    // result is "/a/". A name with no slash is returned unchanged.
    if (result.back() == '/') result.pop_back();
    const std::size_t slash = result.rfind('/');
    if (slash == std::string::npos) return std::string(folder);
    result.resize(slash + 1);
    return result;
}

std::vector<FolderEntry> ListFolderEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = folder.empty() ? fs::current_path(ec) : fs::path(folder);
    // The parent entry is left out at the file-system root, where there is nothing above.
    if (path != path.root_path()) entries.push_back({FolderEntry::Kind::Parent, "..", "[..]"});
    std::vector<std::string> names;
    // A folder that cannot be read ends the loop with no subfolders, and an entry whose type
    // cannot be read is left out.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) entries.push_back({FolderEntry::Kind::Subfolder, name, "[" + name + "]"});

    // "/" is always listed as a drive, even when the mount table cannot be opened, and then it is
    // the only drive.
    std::vector<std::string> drives = {"/"};
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        fields >> device >> mountPoint;
        for (const char* prefix : {"/media/", "/mnt/", "/run/media/"}) {
            // Only mount points under the removable-media and share prefixes are listed; system
            // mounts are skipped.
            if (mountPoint.starts_with(prefix)) drives.push_back(mountPoint);
        }
    }
    for (const auto& drive : drives) entries.push_back({FolderEntry::Kind::Drive, drive, "[-" + drive + "-]"});
    return entries;
}

LineFileSetupModel::LineFileSetupModel(const LineFileSettings& settings, std::string_view viewFolder,
                                       bool segYAvailable, FolderLister lister)
    : lineNumber(settings.nextLineNumber),
      binary(settings.binary),
      ascii(settings.ascii),
      segY(settings.segY),
      compress(settings.compress),
      m_folder(FolderWithSlash(viewFolder)),
      m_segYAvailable(segYAvailable),
      m_lister(std::move(lister)) {
    // List runs last because it needs m_folder and m_lister, both initialised earlier in
    // declaration order; a null lister gives an empty list.
    List();
}

void LineFileSetupModel::SetAscii(bool on) {
    ascii = on;
    if (!on) modifyAscii = false;
}

void LineFileSetupModel::DoubleClick(std::size_t index) {
    if (index >= m_entries.size()) return;
    // A copy, because List replaces m_entries.
    const FolderEntry entry = m_entries[index];
    switch (entry.kind) {
    case FolderEntry::Kind::Parent: m_folder = ParentFolder(m_folder); break;
    case FolderEntry::Kind::Drive: m_folder = FolderWithSlash(entry.name); break;
    // The subfolder name is appended to a folder that already ends in "/", and the result ends in
    // "/" as well.
    case FolderEntry::Kind::Subfolder: m_folder += entry.name + "/"; break;
    }
    List();
}

bool LineFileSetupModel::Accept(LineFileSettings& settings) const {
    // An out-of-range number leaves `settings` untouched; modifyAscii is never stored here.
    if (!IsValidLineNumber(lineNumber)) return false;
    settings.binary = binary;
    settings.ascii = ascii;
    settings.segY = segY;
    settings.compress = compress;
    settings.folder = m_folder;
    SetLineNumber(settings, lineNumber);
    return true;
}

void LineFileSetupModel::List() {
    m_entries = m_lister ? m_lister(m_folder) : std::vector<FolderEntry>{};
}

}  // namespace velmora
