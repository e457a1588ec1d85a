/*
 * Tests BufferedFile's open, write, seek and read behaviour and the error cause each failure
 * carries, in both write-through and buffered modes. A FileFaults table, passed in FileOptions,
 * injects failures on open or at a byte offset, matched by file name. Every test works in a fresh
 * TempDir and reads results back through the test helpers, so what reached the disk is checked
 * separately from what the object reports.
 */
#include "common/buffered_file.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "support/temp_dir.h"

using velmora::BufferedFile;
using velmora::FileErrorCause;
using velmora::FileFault;
using velmora::FileFaults;
using velmora::FileMode;
using velmora::FileOptions;
using velmora::test::ReadFileText;
using velmora::test::TempDir;

TEST(BufferedFile, WritesSeeksAndReadsBack) {
    TempDir dir;
    const auto path = dir.file("a.bin");
    BufferedFile f;
    ASSERT_TRUE(f.Open(path, FileMode::CreateReadWrite).ok());
    ASSERT_TRUE(f.Write("hello world").ok());
    // Size is 11 right after the write, before any flush or close.
    EXPECT_EQ(f.Size(), 11u);
    ASSERT_TRUE(f.Seek(6).ok());
    // The write at offset 6 overwrites in place: the size stays 11 and the final text is "hello
    // WORLD".
    ASSERT_TRUE(f.Write("WORLD").ok());
    ASSERT_TRUE(f.Seek(0).ok());
    char buf[5];
    // Reading after a seek to 0 returns the bytes from the earlier write, so reads see data still
    // held in the object.
    ASSERT_TRUE(f.ReadExact(buf, 5).ok());
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(f.Position(), 5u);
    ASSERT_TRUE(f.Close().ok());
    // Read back only after Close, which shows the bytes reached the file.
    EXPECT_EQ(ReadFileText(path), "hello WORLD");
}

TEST(BufferedFile, ReadPastEndIsEndOfFile) {
    TempDir dir;
    velmora::test::WriteFileText(dir.file("s"), "abc");
    BufferedFile f;
    ASSERT_TRUE(f.Open(dir.file("s"), FileMode::ReadOnly).ok());
    char buf[8];
    // Asking for 8 bytes from a 3-byte file fails as a whole with EndOfFile instead of returning a
    // short read.
    EXPECT_EQ(f.ReadExact(buf, 8).cause, FileErrorCause::EndOfFile);
}

TEST(BufferedFile, OpenFailuresCarryTheirCause) {
    TempDir dir;
    BufferedFile f;
    // A single object is reused across failed opens, so a failed Open leaves it able to try again.
    EXPECT_EQ(f.Open(dir.file("missing"), FileMode::ReadOnly).cause, FileErrorCause::FileNotFound);
    EXPECT_EQ(f.Open(dir.file("nofolder/x"), FileMode::CreateReadWrite).cause, FileErrorCause::BadPath);
    // Opening the directory itself, which exists, reports AccessDenied rather than FileNotFound.
    EXPECT_EQ(f.Open(dir.path(), FileMode::ReadOnly).cause, FileErrorCause::AccessDenied);
    // After three failed opens no file is open, so writing reports InvalidFile.
    EXPECT_EQ(f.Write("x", 1).cause, FileErrorCause::InvalidFile);
}

// A fault at a given byte behaves like a disk that fills up there: the failing
// write reports the cause and leaves no fragment behind; earlier bytes stay.
TEST(BufferedFile, InjectedFaultFailsAtTheByteAndLeavesNoFragment) {
    // The same scenario runs once writing through and once buffering, because the failure surfaces
    // at a different call in each mode.
    for (const bool writeThrough : {true, false}) {
        TempDir dir;
        FileFaults faults;
        // No fault on opening; writing fails with DiskFull once byte 10 is reached. Here 8 bytes
        // go through, and "abcd" would end at byte 12, so that write is the one that fails.
        faults.Add(FileFault{"rec.vmb", FileErrorCause::None, 10, FileErrorCause::DiskFull});
        FileOptions options;
        options.writeThrough = writeThrough;
        options.faults = &faults;
        BufferedFile f;
        ASSERT_TRUE(f.Open(dir.file("rec.vmb"), FileMode::CreateReadWrite, options).ok());
        ASSERT_TRUE(f.Write("12345678").ok());
        FileErrorCause seen = f.Write("abcd").cause;
        if (!writeThrough) {
            // In buffered mode the 12 bytes are still in memory, so the fault only shows when
            // Flush writes them out.
            EXPECT_EQ(seen, FileErrorCause::None);  // still in the buffer
            seen = f.Flush().cause;
        }
        EXPECT_EQ(seen, FileErrorCause::DiskFull);
        // Rewriting bytes below the limit still works, as on a full disk.
        ASSERT_TRUE(f.Seek(0).ok());
        ASSERT_TRUE(f.Write("X").ok());
        ASSERT_TRUE(f.Close().ok());
        // Write-through leaves the 8 good bytes on disk and "X" overwrites the first. In buffered
        // mode the failed flush leaves none of its 12 bytes behind, so only "X" is in the file.
        EXPECT_EQ(ReadFileText(dir.file("rec.vmb")), writeThrough ? "X2345678" : "X") << writeThrough;
    }
}

TEST(BufferedFile, InjectedOpenFault) {
    TempDir dir;
    FileFaults faults;
    // The fault names only "_vmb.log", yet it fires on "001_vmb.log" and not on "001_1432.vmb", so
    // a fault matches on part of the file name.
    faults.Add(FileFault{"_vmb.log", FileErrorCause::TooManyOpenFiles});
    FileOptions options;
    options.faults = &faults;
    BufferedFile f;
    EXPECT_EQ(f.Open(dir.file("001_vmb.log"), FileMode::CreateReadWrite, options).cause,
              FileErrorCause::TooManyOpenFiles);
    // The same object opens successfully straight after the injected open failure.
    EXPECT_TRUE(f.Open(dir.file("001_1432.vmb"), FileMode::CreateReadWrite, options).ok());
}

TEST(BufferedFile, AppendModeStartsAtTheEnd) {
    TempDir dir;
    velmora::test::WriteFileText(dir.file("log"), "ab");
    BufferedFile f;
    // The existing "ab" is kept and the new bytes go after it, with no seek needed.
    ASSERT_TRUE(f.Open(dir.file("log"), FileMode::OpenAppend).ok());
    ASSERT_TRUE(f.Write("cd").ok());
    ASSERT_TRUE(f.Close().ok());
    EXPECT_EQ(ReadFileText(dir.file("log")), "abcd");
}

TEST(FileHelpers, SetReadOnlyClearsWriteBits) {
    TempDir dir;
    velmora::test::WriteFileText(dir.file("done.vmb"), "x");
    ASSERT_TRUE(velmora::SetReadOnly(dir.file("done.vmb")).ok());
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("done.vmb").c_str(), &st), 0);
    // All three write bits (user, group, other) must be clear, not only the owner's.
    EXPECT_EQ(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
    EXPECT_EQ(velmora::SetReadOnly(dir.file("absent")).cause, FileErrorCause::FileNotFound);
    // RemoveFile succeeds on the file just made read-only.
    EXPECT_TRUE(velmora::RemoveFile(dir.file("done.vmb")).ok());
    EXPECT_FALSE(velmora::FileExists(dir.file("done.vmb")));
}
