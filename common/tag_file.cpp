/*
 * Splits a file into the sounder's chunks by copying bytes from a 4096-byte read buffer into a
 * 99-byte chunk array until a line feed or a full chunk. Fill refills the buffer only when it is
 * empty. An empty or failed read ends the chunk.
 */
#include "common/tag_file.h"

namespace velmora {

FileError TagFileReader::Open(const std::string& path, const FileOptions& options) {
    Close();
    m_Error = m_File.Open(path, FileMode::ReadOnly, options);
    if (m_Error) return m_Error;
    m_Size = m_File.Size();
    return m_Error;
}

void TagFileReader::Close() {
    if (m_File.IsOpen()) (void)m_File.Close();
    m_Start = m_End = 0;
    m_Size = m_Delivered = 0;
}

bool TagFileReader::Fill() {
    std::size_t got = 0;
    m_Error = m_File.Read(m_Buffer.data(), m_Buffer.size(), &got);
    m_Start = 0;
    m_End = m_Error ? 0 : got;
    return m_End > 0;
}

std::span<const std::uint8_t> TagFileReader::NextChunk() {
    if (!m_File.IsOpen() || m_Error) return {};
    std::size_t n = 0;
    while (n < kTagChunkMax) {
        if (m_Start == m_End && !Fill()) break;
        const std::uint8_t byte = m_Buffer[m_Start++];
        m_Chunk[n++] = byte;
        if (byte == '\n') break;
    }
    // After a read error the partial chunk is discarded and not counted in BytesRead.
    if (m_Error) return {};
    m_Delivered += n;
    return std::span<const std::uint8_t>(m_Chunk.data(), n);
}

}  // namespace velmora
