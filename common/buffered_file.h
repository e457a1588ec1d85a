#pragma once
// A small file class for line files, configuration files and logs. Every
// operation returns a FileError (cause None on success) instead of throwing.
//
// Writes are buffered unless the file is opened write-through; a write that
// fails part way leaves the file as long as it was before that write, so a
// full disk never leaves half a record at the end of a file.
//
// Tests can make a file fail as a full or broken disk would: see FileFaults.

#include "common/file_error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

enum class FileMode {
    CreateReadWrite,  // create or truncate, read and write
    OpenReadWrite,    // existing file, read and write, position 0
    OpenAppend,       // existing or new file, read and write, position at the end
    ReadOnly,         // existing file, read only
};

// Fault plan for one file, chosen by the end of its path.
struct FileFault {
    std::string pathSuffix;                              // matches any path that ends with it
    FileErrorCause openCause = FileErrorCause::None;     // fail the open with this cause
    std::uint64_t writeLimit = UINT64_MAX;               // no byte can be written at or past this offset
    FileErrorCause writeCause = FileErrorCause::DiskFull;
};

// A set of fault plans handed to the code under test; production code passes none.
class FileFaults {
public:
    void Add(FileFault fault) { m_faults.push_back(std::move(fault)); }
    void Clear() { m_faults.clear(); }
    const FileFault* Find(const std::string& path) const;

private:
    std::vector<FileFault> m_faults;
};

struct FileOptions {
    bool writeThrough = false;          // each Write reaches the file before it returns
    std::size_t bufferSize = 64 * 1024;
    const FileFaults* faults = nullptr;
};

class BufferedFile {
public:
    BufferedFile() = default;
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;
    BufferedFile(BufferedFile&& other) noexcept;
    BufferedFile& operator=(BufferedFile&& other) noexcept;

    FileError Open(const std::string& path, FileMode mode, const FileOptions& options = {});
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

    FileError Write(const void* data, std::size_t size);
    FileError Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Reads up to `size` bytes; `*got` receives how many. Reaching the end is not an error.
    FileError Read(void* data, std::size_t size, std::size_t* got);
    // Reads exactly `size` bytes or fails with EndOfFile.
    FileError ReadExact(void* data, std::size_t size);
    FileError Seek(std::uint64_t position);
    std::uint64_t Position() const { return m_position; }
    std::uint64_t Size() const;
    FileError Flush();
    FileError Sync();
    // Flushes and closes; the file is closed even when the flush fails.
    FileError Close();

private:
    FileError WriteAt(std::uint64_t offset, const unsigned char* data, std::size_t size);
    FileError Fail(FileErrorCause cause, int err = 0);

    int m_fd = -1;
    std::string m_path;
    FileOptions m_options;
    std::optional<FileFault> m_fault;  // copied, so the plan may change while the file is open
    std::vector<unsigned char> m_buffer;  // pending bytes, to go at m_bufferStart
    std::uint64_t m_bufferStart = 0;
    std::uint64_t m_position = 0;
    std::uint64_t m_size = 0;             // size on disk, pending bytes not counted
};

bool FileExists(const std::string& path);
// Clears every write permission bit, as a read-only attribute does.
FileError SetReadOnly(const std::string& path);
FileError RemoveFile(const std::string& path);
// Reads a whole file into `out`.
FileError ReadWholeFile(const std::string& path, std::string* out);

}  // namespace velmora
