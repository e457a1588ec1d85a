/*
 * Tests how file failures become causes and how causes become messages. Causes are looked up by
 * number for their text, and host errno values fold onto causes. An open failure is classified
 * with the path at hand, so a missing folder can be told apart from a missing file. A temporary
 * directory gives that test a real folder to look in.
 */
#include "common/file_error.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace velmora {
// Lets gtest print a cause by its name in failure messages instead of as a raw value. It sits in
// the enum's namespace so that gtest's lookup finds it.
void PrintTo(FileErrorCause c, std::ostream* os) { *os << FileErrorCauseName(c); }
}  // namespace velmora

using velmora::FileErrorCause;

// Cause 0, and any number past the last cause including negatives, is expected to give an empty
// text rather than fail.
TEST(FileErrorText, EachCauseHasItsText) {
    const struct {
        int cause;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "Unknown error occurred during disk operation"},
        {2, "File could not be found."},
        {3, "All or part of the path is invalid"},
        {4, "The permitted number of open files was exceeded"},
        {5, "The file could not be accessed"},
        {6, "Use of an invalid file handle was attempted"},
        {7, "Current working directory cannot be removed"},
        {8, "There are no more directory entries"},
        {9, "There was an error trying to set the file pointer"},
        {10, "There was a hardware error accessing disk"},
        {11, "SHARE.EXE is not loaded, or a shared region is locked"},
        {12, "There was an attempt to lock a region that was already locked."},
        {13, "The disk is full"},
        {14, "The end-of-file was reached."},
        {15, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velmora::FileErrorText(c.cause), c.text) << "cause " << c.cause;
    }
}

// Several host errors share one cause. Errors with no entry of their own are expected to give
// Generic; only errno 0 gives None.
TEST(FileErrorCauseFromErrno, HostErrorsMapToCauses) {
    const struct {
        int err;
        FileErrorCause cause;
    } cases[] = {
        {0, FileErrorCause::None},
        {ENOSPC, FileErrorCause::DiskFull},
        {EDQUOT, FileErrorCause::DiskFull},
        {EFBIG, FileErrorCause::DiskFull},
        {ENOENT, FileErrorCause::FileNotFound},
        {ENOTDIR, FileErrorCause::BadPath},
        {ENAMETOOLONG, FileErrorCause::BadPath},
        {EMFILE, FileErrorCause::TooManyOpenFiles},
        {ENFILE, FileErrorCause::TooManyOpenFiles},
        {EACCES, FileErrorCause::AccessDenied},
        {EPERM, FileErrorCause::AccessDenied},
        {EROFS, FileErrorCause::AccessDenied},
        {EBADF, FileErrorCause::InvalidFile},
        {ESPIPE, FileErrorCause::BadSeek},
        {EIO, FileErrorCause::HardIO},
        {ETXTBSY, FileErrorCause::SharingViolation},
        {EWOULDBLOCK, FileErrorCause::LockViolation},
        {EINVAL, FileErrorCause::Generic},
        {ECONNRESET, FileErrorCause::Generic},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velmora::FileErrorCauseFromErrno(c.err), c.cause) << "errno " << c.err;
    }
}

// ENOENT alone gives two causes here. A file that is simply absent from an existing folder is
// FileNotFound, while one under a folder that does not exist is BadPath. Other errno values are
// expected to map as in the errno table.
TEST(FileErrorCauseForOpen, MissingFileAndMissingFolderDiffer) {
    // Supplies a real, existing directory for the folder check to find.
    velmora::test::TempDir dir;
    EXPECT_EQ(velmora::FileErrorCauseForOpen(dir.file("absent.vmb"), ENOENT), FileErrorCause::FileNotFound);
    EXPECT_EQ(velmora::FileErrorCauseForOpen(dir.file("no-folder/absent.vmb"), ENOENT), FileErrorCause::BadPath);
    EXPECT_EQ(velmora::FileErrorCauseForOpen(dir.file("x"), ENOSPC), FileErrorCause::DiskFull);
}
