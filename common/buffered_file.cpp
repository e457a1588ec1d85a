/*
 * Implements a POSIX file wrapper that keeps one pending run of written bytes in memory and sends
 * it to disk with positioned writes, so reads, writes and seeks never rely on the descriptor's own
 * offset. Write either adds to the buffer or, for write-through or large writes, flushes and then
 * writes directly. Read, Seek, Sync and Close each flush first, so pending bytes reach the file
 * before it is read or closed. WriteAt is the only path to disk: it applies the fault plan copied
 * at Open and truncates away whatever part of a failed write grew the file.
 */
#include "common/buffered_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora {

// Plans are tried in the order they were added, and the first suffix that ends the path wins; an
// empty suffix matches every path.
const FileFault* FileFaults::Find(const std::string& path) const {
    for (const auto& f : m_faults) {
        if (path.size() >= f.pathSuffix.size() &&
            path.compare(path.size() - f.pathSuffix.size(), f.pathSuffix.size(), f.pathSuffix) == 0) {
            return &f;
        }
    }
    return nullptr;
}

BufferedFile::~BufferedFile() { Close(); }

BufferedFile::BufferedFile(BufferedFile&& other) noexcept { *this = std::move(other); }

// A self-move is skipped because Close would otherwise flush and close the descriptor being taken
// over. The source is left with fd -1, so its destructor's Close does nothing.
BufferedFile& BufferedFile::operator=(BufferedFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_options = other.m_options;
        m_fault = std::exchange(other.m_fault, std::nullopt);
        m_buffer = std::move(other.m_buffer);
        m_bufferStart = other.m_bufferStart;
        m_position = other.m_position;
        m_size = other.m_size;
    }
    return *this;
}

FileError BufferedFile::Fail(FileErrorCause cause, int err) { return FileError{cause, err}; }

FileError BufferedFile::Open(const std::string& path, FileMode mode, const FileOptions& options) {
    Close();
    // The plan is found before the open, so a planned open failure is reported without touching
    // the file system.
    const FileFault* fault = options.faults ? options.faults->Find(path) : nullptr;
    if (fault && fault->openCause != FileErrorCause::None) return Fail(fault->openCause);

    int flags = O_CLOEXEC;
    switch (mode) {
    case FileMode::CreateReadWrite: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case FileMode::OpenReadWrite: flags |= O_RDWR; break;
    // There is no O_APPEND here: appending comes from starting the position at the current size,
    // because every write goes through pwrite at an explicit offset.
    case FileMode::OpenAppend: flags |= O_RDWR | O_CREAT; break;
    case FileMode::ReadOnly: flags |= O_RDONLY; break;
    }
    // For a created file, 0666 is the requested mode before the process umask applies.
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int err = errno;
        return Fail(FileErrorCauseForOpen(path, err), err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return FileError::FromErrno(err);
    }
    // A directory can be opened read-only, so it is refused here and reported as AccessDenied with
    // EISDIR.
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Fail(FileErrorCause::AccessDenied, EISDIR);
    }
    m_fd = fd;
    m_path = path;
    m_options = options;
    m_fault.reset();
    if (fault) m_fault = *fault;
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_position = mode == FileMode::OpenAppend ? m_size : 0;
    m_buffer.clear();
    // Write-through files never buffer, so no capacity is reserved for them.
    if (!options.writeThrough) m_buffer.reserve(options.bufferSize);
    m_bufferStart = m_position;
    return {};
}

FileError BufferedFile::WriteAt(std::uint64_t offset, const unsigned char* data, std::size_t size) {
    const std::uint64_t sizeBefore = m_size;
    std::size_t allowed = size;
    FileErrorCause faultCause = FileErrorCause::None;
    // Example: with writeLimit 100, offset 90 and size 20, allowed is 10. Those 10 bytes are
    // written, then the call fails with writeCause, and the growth is truncated away.
    if (m_fault && offset + size > m_fault->writeLimit) {
        allowed = offset >= m_fault->writeLimit ? 0 : static_cast<std::size_t>(m_fault->writeLimit - offset);
        faultCause = m_fault->writeCause;
    }
    std::size_t done = 0;
    int err = 0;
    while (done < allowed) {
        const ssize_t n = ::pwrite(m_fd, data + done, allowed - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        // A zero return for a non-empty request would loop forever, so it is treated as a full
        // disk.
        if (n == 0) {
            err = ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (err == 0 && faultCause == FileErrorCause::None) {
        // A write that stays inside the current size leaves m_size unchanged; a write past the end
        // raises m_size to the write's end.
        m_size = std::max(m_size, offset + size);
        return {};
    }
    // Undo the part of this write that grew the file, so no fragment is left at its end.
    if (offset + done > sizeBefore) {
        if (::ftruncate(m_fd, static_cast<off_t>(sizeBefore)) != 0) {
            // If truncation fails, the bytes past the old end remain, so m_size is raised to cover
            // them.
            m_size = std::max(sizeBefore, offset + done);
        }
    }
    // When both happened, the system errno is reported in place of the fault cause.
    if (err != 0) return FileError::FromErrno(err);
    return Fail(faultCause);
}

FileError BufferedFile::Write(const void* data, std::size_t size) {
    if (m_fd < 0) return Fail(FileErrorCause::InvalidFile, EBADF);
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Any pending bytes are flushed first so the file receives bytes in order; then the data goes
    // straight to the current position.
    if (m_options.writeThrough || size >= m_options.bufferSize) {
        if (auto e = Flush()) return e;
        const std::uint64_t at = m_position;
        if (auto e = WriteAt(at, bytes, size)) return e;
        m_position = at + size;
        m_bufferStart = m_position;
        return {};
    }
    // Example: with bufferSize 64 KiB, 60 KiB pending and a 5 KiB write, the 60 KiB are flushed
    // and the 5 KiB start a new run.
    if (m_buffer.size() + size > m_options.bufferSize) {
        if (auto e = Flush()) return e;
    }
    // The buffer holds one contiguous run whose start is fixed when the first byte arrives after a
    // flush, seek or read.
    if (m_buffer.empty()) m_bufferStart = m_position;
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    m_position += size;
    return {};
}

FileError BufferedFile::Flush() {
    if (m_fd < 0) return Fail(FileErrorCause::InvalidFile, EBADF);
    if (m_buffer.empty()) return {};
    const FileError e = WriteAt(m_bufferStart, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    // The position is rolled back to where the run began, so the next write starts there.
    if (e) m_position = m_bufferStart;  // the pending bytes are lost with the failed write
    m_bufferStart = m_position;
    return e;
}

FileError BufferedFile::Read(void* data, std::size_t size, std::size_t* got) {
    *got = 0;
    if (m_fd < 0) return Fail(FileErrorCause::InvalidFile, EBADF);
    // Flushing first lets a read see bytes written earlier through this object.
    if (auto e = Flush()) return e;
    auto* bytes = static_cast<unsigned char*>(data);
    while (*got < size) {
        const ssize_t n = ::pread(m_fd, bytes + *got, size - *got, static_cast<off_t>(m_position));
        if (n < 0) {
            if (errno == EINTR) continue;
            return FileError::FromErrno(errno);
        }
        // A zero return means end of file: the loop stops and the short count goes out through
        // *got with no error.
        if (n == 0) break;
        *got += static_cast<std::size_t>(n);
        m_position += static_cast<std::uint64_t>(n);
    }
    m_bufferStart = m_position;
    return {};
}

FileError BufferedFile::ReadExact(void* data, std::size_t size) {
    std::size_t got = 0;
    if (auto e = Read(data, size, &got)) return e;
    if (got != size) return Fail(FileErrorCause::EndOfFile);
    return {};
}

FileError BufferedFile::Seek(std::uint64_t position) {
    if (m_fd < 0) return Fail(FileErrorCause::InvalidFile, EBADF);
    // Positions above INT64_MAX could not be passed as a signed file offset, so they are refused.
    if (position > static_cast<std::uint64_t>(INT64_MAX)) return Fail(FileErrorCause::BadSeek, EINVAL);
    if (auto e = Flush()) return e;
    m_position = position;
    m_bufferStart = position;
    return {};
}

std::uint64_t BufferedFile::Size() const {
    if (m_buffer.empty()) return m_size;
    // Pending bytes past the on-disk end count toward the size. Example: m_size 100 with a 30-byte
    // run starting at 90 gives 120.
    return std::max<std::uint64_t>(m_size, m_bufferStart + m_buffer.size());
}

FileError BufferedFile::Sync() {
    if (auto e = Flush()) return e;
    // On a closed file, Flush has already failed with InvalidFile, so fsync is only reached with
    // an open descriptor.
    if (::fsync(m_fd) != 0) return FileError::FromErrno(errno);
    return {};
}

FileError BufferedFile::Close() {
    if (m_fd < 0) return {};
    FileError e = Flush();
    // A close error is reported only when the flush succeeded, so the first failure is the one
    // returned.
    if (::close(m_fd) != 0 && e.ok()) e = FileError::FromErrno(errno);
    m_fd = -1;
    m_fault.reset();
    m_buffer.clear();
    // This asks the vector to release the buffer's memory while the object stays alive.
    m_buffer.shrink_to_fit();
    return e;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

FileError SetReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FileError{FileErrorCauseForOpen(path, errno), errno};
    // Only the write bits are removed; read, execute and special bits are kept from the current
    // mode.
    if (::chmod(path.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) != 0) return FileError::FromErrno(errno);
    return {};
}

FileError RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return FileError{FileErrorCauseForOpen(path, errno), errno};
    return {};
}

FileError ReadWholeFile(const std::string& path, std::string* out) {
    out->clear();
    BufferedFile f;
    if (auto e = f.Open(path, FileMode::ReadOnly)) return e;
    // The string is sized from the size at open. The later resize trims it to what was actually
    // read if the file shrank; if the file grew, only the original size is read.
    out->resize(static_cast<std::size_t>(f.Size()));
    std::size_t got = 0;
    if (auto e = f.Read(out->data(), out->size(), &got)) return e;
    out->resize(got);
    return {};
}

}  // namespace velmora
