/*
 * Wraps one write-through BufferedFile with the path it was created at, so that the file can later
 * be made read-only or removed by that path.
 */
#include "bathyra/recording/line_file.h"

#include "bathyra/recording/line_file_names.h"
#include "common/vmb_format.h"

namespace velmora {

FileError LineFile::Create(const std::string& path, const FileFaults* faults) {
    FileOptions options;
    options.writeThrough = true;
    options.faults = faults;
    m_path = path;
    return m_file.Open(path, FileMode::CreateReadWrite, options);
}

FileError LineFile::AppendLogEntry(std::string_view name) {
    // A name longer than the entry can hold is refused as BadPath, and nothing is written to the
    // log.
    if (name.size() > kMaxLoggedNameLength) return FileError{FileErrorCause::BadPath, 0};
    const VmbLogEntry entry = MakeVmbLogEntry(name);
    return m_file.Write(entry.data(), entry.size());
}

void LineFile::Finish() {
    // Finish and Discard both return at once on a closed file, so a second call, or Finish after
    // Discard, does nothing.
    if (!m_file.IsOpen()) return;
    m_file.Close();
    SetReadOnly(m_path);
}

void LineFile::Discard() {
    if (!m_file.IsOpen()) return;
    m_file.Close();
    RemoveFile(m_path);
}

}  // namespace velmora
