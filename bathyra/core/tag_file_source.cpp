/*
 * Opens a firmware tag file, either through the host's chooser or from a given path, and refuses
 * while one is already open. Each reader chunk is then copied into a zero-terminated buffer for
 * the dispatcher, and the progress callback is reported after each chunk.
 */
#include "bathyra/core/tag_file_source.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace velmora {

bool TagFileSource::OpenTagFile() {
    if (m_Reader.IsOpen()) return false;
    FileDialogSpec spec;
    spec.caption = "Open";
    spec.defaultExtension = "tag";
    spec.initialName = "*.tag";
    spec.filter = "*.tag";
    spec.mustExist = true;
    const std::optional<std::string> path = m_host.ChooseOpenFile(spec);
    if (!path || path->empty()) return false;
    return OpenTagFilePath(*path);
}

bool TagFileSource::OpenTagFilePath(const std::string& path) {
    if (m_Reader.IsOpen()) return false;
    std::error_code error;
    FileOptions options;
    options.faults = m_faults;
    // A path that is not a regular file, or a true result from Open, counts as failure; Close runs
    // in both cases before the message is shown.
    if (!std::filesystem::is_regular_file(path, error) || m_Reader.Open(path, options)) {
        m_Reader.Close();
        m_host.ShowMessage(kOpenError, MessageIcon::Error);
        return false;
    }
    return true;
}

std::span<std::uint8_t> TagFileSource::ReadTagLine() {
    const std::span<const std::uint8_t> chunk = m_Reader.NextChunk();
    if (chunk.empty()) {
        // A read error ends the file like its end does; the message tells it.
        if (const FileError error = m_Reader.Error()) {
            const std::string_view text = error.text();
            if (!text.empty()) m_host.ShowMessage(text, MessageIcon::Error);
        }
        return {};
    }
    // Relies on each chunk being at most kTagChunkMax bytes, so that the 0 written after it fits
    // in m_LineBuffer.
    std::copy(chunk.begin(), chunk.end(), m_LineBuffer.begin());
    m_LineBuffer[chunk.size()] = 0;
    if (m_Progress) m_Progress(m_Reader.BytesRead(), m_Reader.Size());
    // The span leaves out the terminating 0 and views the member buffer, so the next call
    // overwrites its contents.
    return std::span<std::uint8_t>(m_LineBuffer.data(), chunk.size());
}

}  // namespace velmora
