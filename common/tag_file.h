#pragma once
// Firmware tag files, read as the sounder takes them: in chunks of at most 99
// bytes, each ending after a line feed or when 99 bytes are reached, so a
// longer line goes out as several chunks and a line of exactly 99 characters
// sends its line end as a chunk of its own. The file is read as bytes: carriage
// returns stay, and a NUL byte is sent like any other (it never cuts a chunk).

#include "common/buffered_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velmora {

inline constexpr std::size_t kTagChunkMax = 99;

class TagFileReader {
public:
    // Opens an existing file for reading; the error's cause when it cannot be.
    FileError Open(const std::string& path, const FileOptions& options = {});
    bool IsOpen() const { return m_File.IsOpen(); }
    void Close();

    // The next chunk, valid until the next call; empty at the end of the file,
    // when no file is open, or after a read error (then Error() tells it).
    std::span<const std::uint8_t> NextChunk();
    FileError Error() const { return m_Error; }

    // The file's size when opened, and the bytes handed out so far.
    std::uint64_t Size() const { return m_Size; }
    std::uint64_t BytesRead() const { return m_Delivered; }

private:
    bool Fill();

    BufferedFile m_File;
    FileError m_Error;
    std::array<std::uint8_t, 4096> m_Buffer{};
    std::size_t m_Start = 0;
    std::size_t m_End = 0;
    std::array<std::uint8_t, kTagChunkMax> m_Chunk{};
    std::uint64_t m_Size = 0;
    std::uint64_t m_Delivered = 0;
};

}  // namespace velmora
