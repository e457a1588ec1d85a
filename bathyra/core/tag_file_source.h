#pragma once
// The tag file of a firmware download over SCSI: chosen with the host's file
// chooser ("*.tag", must exist), opened as bytes, and handed to the dispatcher
// in chunks of at most 99 bytes. Only plain files are opened, so a pipe or a
// device can never hold the download up.

#include "bathyra/scsi/echo_scsi.h"
#include "common/tag_file.h"
#include "platform/host/host.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

class TagFileSource final : public TagLineSource {
public:
    static constexpr std::string_view kOpenError = "Error opening tag file";

    // `host` must outlive this object; `faults` is for tests.
    explicit TagFileSource(Host& host, const FileFaults* faults = nullptr) : m_host(host), m_faults(faults) {}

    // Chooses a file, then opens it; false when a file is already open, the
    // choice was cancelled or the file cannot be opened (with its message).
    bool OpenTagFile() override;
    // Opens `path` without asking (the command line's --load-tag).
    bool OpenTagFilePath(const std::string& path);
    std::span<std::uint8_t> ReadTagLine() override;
    void CloseTagFile() override { m_Reader.Close(); }
    bool ReadFailed() const override { return !m_Reader.Error().ok(); }

    bool IsOpen() const { return m_Reader.IsOpen(); }
    // Told after each chunk read: bytes read so far and the file's size.
    void SetProgress(std::function<void(std::uint64_t read, std::uint64_t size)> progress) {
        m_Progress = std::move(progress);
    }
    std::uint64_t Size() const { return m_Reader.Size(); }
    std::uint64_t BytesRead() const { return m_Reader.BytesRead(); }

private:
    Host& m_host;
    const FileFaults* m_faults;
    TagFileReader m_Reader;
    std::function<void(std::uint64_t, std::uint64_t)> m_Progress;
    std::array<std::uint8_t, kTagChunkMax + 1> m_LineBuffer{};  // the line and room for its 0
};

}  // namespace velmora
