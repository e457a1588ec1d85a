#pragma once
// One file of a line (a VMB, VMA or SEG-Y file, or a log) while it is being
// written: opened write-through, so that a failed write is reported at the
// record that failed and never leaves part of it behind; finished read-only,
// or discarded.

#include "common/buffered_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

class LineFile {
public:
    // Creates (or truncates) the file for reading and writing.
    FileError Create(const std::string& path, const FileFaults* faults);
    bool IsOpen() const { return m_file.IsOpen(); }
    const std::string& Path() const { return m_path; }
    BufferedFile& File() { return m_file; }

    FileError Write(const void* data, std::size_t size) { return m_file.Write(data, size); }
    // The 13-byte log entry of a file name (without folder). The name must fit
    // the entry with its terminating zero (12 characters at most).
    FileError AppendLogEntry(std::string_view name);

    // Closes the file and clears its write permissions. Nothing when it is not open.
    void Finish();
    // Closes the file and deletes it. Nothing when it is not open.
    void Discard();

private:
    BufferedFile m_file;
    std::string m_path;
};

}  // namespace velmora
