#pragma once
// What the "Line File Setup" dialog does, without the widgets: its values,
// the folder list and its double-click rules, the shortened folder text, which
// controls are enabled, and what OK stores. The Qt dialog shows this model;
// tests drive it directly.
//
// The folder list holds, in this order: the parent entry "[..]" (not at the
// root), the subfolders "[name]" sorted by name, then the drives "[-path-]":
// the file-system root and the mount points a user reaches removable media and
// network shares through (under /media, /mnt and /run/media).

#include "bathyra/recording/line_file_settings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The folder as the dialog shows it: whole when shorter than 27 characters;
// otherwise its last folder name with the slashes around it, after as much of
// its start as makes 23 characters with that tail, and "...".
std::string ShortenedFolderText(std::string_view folder);

// The folder one level up: the last folder name removed, the trailing "/" kept;
// the root stays the root.
std::string ParentFolder(std::string_view folder);

struct FolderEntry {
    enum class Kind { Parent, Subfolder, Drive };
    Kind kind;
    std::string name;  // folder name, or the drive's path
    std::string text;  // as listed
};

// Lists a folder's subfolders and the drives. Tests pass their own lister.
using FolderLister = std::function<std::vector<FolderEntry>(const std::string& folder)>;
std::vector<FolderEntry> ListFolderEntries(const std::string& folder);

class LineFileSetupModel {
public:
    static constexpr std::string_view kLineNumberRange = "Please enter an integer between 1 and 999.";

    // Seeds from the current choices, the view's line-file folder and whether
    // SEG-Y can be chosen (capability bit 0x4000 and LF or HF carrier data available).
    LineFileSetupModel(const LineFileSettings& settings, std::string_view viewFolder, bool segYAvailable,
                       FolderLister lister = ListFolderEntries);

    // Values.
    int lineNumber = 0;
    bool binary = false;
    bool ascii = false;
    bool segY = false;
    bool compress = false;
    bool modifyAscii = false;

    const std::string& Folder() const { return m_folder; }
    std::string FolderText() const { return ShortenedFolderText(m_folder); }
    const std::vector<FolderEntry>& Entries() const { return m_entries; }

    // Check-box clicks with their side effects.
    void SetBinary(bool on) { binary = on; }  // "Compress Binary Data" keeps its check mark
    void SetAscii(bool on);                    // clearing it clears "Modify ASCII output format"

    // Enabling.
    bool CompressEnabled() const { return binary; }
    bool ModifyAsciiEnabled() const { return ascii; }
    bool SegYEnabled() const { return m_segYAvailable; }

    // A double-click on list entry `index`: moves the folder and lists it again.
    void DoubleClick(std::size_t index);

    // OK: with a line number of 1 to 999, stores the choices, the folder, the
    // root name and the next line number into `settings` and returns true;
    // otherwise changes nothing and returns false (the dialog shows kLineNumberRange).
    bool Accept(LineFileSettings& settings) const;

private:
    void List();

    std::string m_folder;
    bool m_segYAvailable;
    FolderLister m_lister;
    std::vector<FolderEntry> m_entries;
};

}  // namespace velmora
