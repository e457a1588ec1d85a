#pragma once
// File-error causes and their fixed message texts, shared by every program that
// reads or writes files. Cause numbers are those stored and shown by the
// programs; the host's error numbers are mapped onto them (docs/file-errors.md).

#include <string>
#include <string_view>

namespace velmora {

enum class FileErrorCause : int {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    RemoveCurrentDir = 7,
    DirectoryFull = 8,
    BadSeek = 9,
    HardIO = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
};

// The fixed text of a cause; empty for None and for any number outside 1..14.
std::string_view FileErrorText(FileErrorCause cause);
std::string_view FileErrorText(int cause);

// Maps a host error number (errno) to a cause. 0 gives None.
FileErrorCause FileErrorCauseFromErrno(int err);

// As FileErrorCauseFromErrno, for a failed open or create of `path`: a missing
// file is FileNotFound, but a missing or non-directory folder on the way is BadPath.
FileErrorCause FileErrorCauseForOpen(const std::string& path, int err);

// Outcome of one file operation: the cause (None when it succeeded) and the
// host error number behind it, kept for diagnostics.
struct FileError {
    FileErrorCause cause = FileErrorCause::None;
    int hostErrno = 0;

    bool ok() const { return cause == FileErrorCause::None; }
    explicit operator bool() const { return !ok(); }
    std::string_view text() const { return FileErrorText(cause); }
    static FileError FromErrno(int err) { return {FileErrorCauseFromErrno(err), err}; }
};

const char* FileErrorCauseName(FileErrorCause cause);

}  // namespace velmora
