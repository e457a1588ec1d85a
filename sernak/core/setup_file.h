#pragma once
// CSetupFile: Sernak's "Save" and "Load" of a whole setup. Save writes the
// current record (the keys the connected sounder has) to a chosen file; Load
// reads a file into the desired record, sends the whole setup and reads it
// back with a scan.

#include "common/file_error.h"

#include <string>
#include <string_view>

namespace velmora {

class SernakCore;

inline constexpr char kSetupDataReadText[] = "Data read, sending it to the sounder....";
inline constexpr char kSetupDataSentText[] = "Data sent, reading back from the sounder....";
inline constexpr char kSetupLoadDoneText[] = "Data load process has been completed";
inline constexpr char kNotASetupFileText[] = "The file is not a Sernak setup file.";

enum class SetupLoadResult {
    Loaded,        // sent, and the read-back scan read everything
    ScanFailed,    // sent (or partly sent); the read-back scan did not read everything
    NotRead,       // the file could not be read or is not a setup file: nothing sent
    NotRun,        // no link, an exchange running, or the chooser cancelled
};

class CSetupFile {
public:
    explicit CSetupFile(SernakCore& core) : m_core(core) {}

    // The file choosers (default extension "ini", filter "*.ini"); true with a path.
    bool ChooseLoadFile();
    bool ChooseSaveFile();
    const std::string& Path() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }

    // The menu commands: empty the status lines, choose, then act.
    SetupLoadResult LoadCommand();
    bool SaveCommand();

    // Writes the current record to `path` (through a temporary file and a
    // rename). A failure is shown as one message with its file-error text.
    FileError Save(const std::string& path);
    // Reads `path`, sends the whole setup and scans it back. A file that
    // cannot be read or is not a setup file gives one message and sends nothing.
    SetupLoadResult Load(const std::string& path);

    // Reads the file's keys into the desired record, which is first filled
    // from the current one. `message` gets the reason when it fails.
    bool ReadSetupFile(const std::string& path, std::string& message);
    // The file's text for the current record.
    std::string WriteSetupFile();

private:
    SernakCore& m_core;
    std::string m_path;
};

}  // namespace velmora
