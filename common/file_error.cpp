/*
 * Maps host errno values and failed opens onto the program's numbered file-error causes, and gives
 * each cause its message text and its enumerator name. FileErrorCauseForOpen refines ENOENT by
 * checking the folder on the path; every other error number goes through FileErrorCauseFromErrno.
 */
#include "common/file_error.h"

#include <cerrno>
#include <sys/stat.h>

namespace velmora {

// Forwards to the int overload so that both give the same text; None (0) reaches its default and
// gives an empty view.
std::string_view FileErrorText(FileErrorCause cause) {
    return FileErrorText(static_cast<int>(cause));
}

// The case numbers are the FileErrorCause values; any number outside 1 to 14 gives an empty view.
std::string_view FileErrorText(int cause) {
    switch (cause) {
    case 1: return "Unknown error occurred during disk operation";
    case 2: return "File could not be found.";
    case 3: return "All or part of the path is invalid";
    case 4: return "The permitted number of open files was exceeded";
    case 5: return "The file could not be accessed";
    case 6: return "Use of an invalid file handle was attempted";
    case 7: return "Current working directory cannot be removed";
    case 8: return "There are no more directory entries";
    case 9: return "There was an error trying to set the file pointer";
    case 10: return "There was a hardware error accessing disk";
    case 11: return "SHARE.EXE is not loaded, or a shared region is locked";
    case 12: return "There was an attempt to lock a region that was already locked.";
    case 13: return "The disk is full";
    case 14: return "The end-of-file was reached.";
    default: return {};
    }
}

// Several errno values share one cause, and an unlisted errno becomes Generic, not None, so only 0
// reads as success.
FileErrorCause FileErrorCauseFromErrno(int err) {
    switch (err) {
    case 0: return FileErrorCause::None;
    case ENOENT: return FileErrorCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV: return FileErrorCause::BadPath;
    case EMFILE:
    case ENFILE: return FileErrorCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    // An existing target, a directory where a file was expected and read-only media all count as
    // access denied.
    case EEXIST: return FileErrorCause::AccessDenied;
    case EBADF: return FileErrorCause::InvalidFile;
    case EBUSY: return FileErrorCause::RemoveCurrentDir;
    case EMLINK: return FileErrorCause::DirectoryFull;
    case ESPIPE:
    case EOVERFLOW: return FileErrorCause::BadSeek;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EMEDIUMTYPE: return FileErrorCause::HardIO;
    case ETXTBSY: return FileErrorCause::SharingViolation;
    case EDEADLK:
    case ENOLCK: return FileErrorCause::LockViolation;
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EAGAIN: return FileErrorCause::LockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileErrorCause::DiskFull;
    default: return FileErrorCause::Generic;
    }
}

FileErrorCause FileErrorCauseForOpen(const std::string& path, int err) {
    // Only ENOENT is refined, since it can mean that either the file or a folder on its path is
    // missing.
    if (err != ENOENT) return FileErrorCauseFromErrno(err);
    const auto slash = path.find_last_of('/');
    // With no slash, or only a leading one as in "/log.bin", there is no folder to test, so the
    // file itself is missing.
    if (slash == std::string::npos || slash == 0) return FileErrorCause::FileNotFound;
    struct stat st {};
    const std::string folder = path.substr(0, slash);
    // For data/x/log.bin, a failed stat of data/x, or one that finds a non-directory, gives
    // BadPath; an existing directory gives FileNotFound.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return FileErrorCause::BadPath;
    return FileErrorCause::FileNotFound;
}

// A value outside the enumerators falls out of the switch and gives "?".
const char* FileErrorCauseName(FileErrorCause cause) {
    switch (cause) {
    case FileErrorCause::None: return "None";
    case FileErrorCause::Generic: return "Generic";
    case FileErrorCause::FileNotFound: return "FileNotFound";
    case FileErrorCause::BadPath: return "BadPath";
    case FileErrorCause::TooManyOpenFiles: return "TooManyOpenFiles";
    case FileErrorCause::AccessDenied: return "AccessDenied";
    case FileErrorCause::InvalidFile: return "InvalidFile";
    case FileErrorCause::RemoveCurrentDir: return "RemoveCurrentDir";
    case FileErrorCause::DirectoryFull: return "DirectoryFull";
    case FileErrorCause::BadSeek: return "BadSeek";
    case FileErrorCause::HardIO: return "HardIO";
    case FileErrorCause::SharingViolation: return "SharingViolation";
    case FileErrorCause::LockViolation: return "LockViolation";
    case FileErrorCause::DiskFull: return "DiskFull";
    case FileErrorCause::EndOfFile: return "EndOfFile";
    }
    return "?";
}

}  // namespace velmora
