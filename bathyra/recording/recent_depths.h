#pragma once
// The recent-depths files of the remote-control mode: a short text log of
// every ping's depths, started afresh every three minutes so that an outside
// process can collect the finished files. One line per ping:
//
//     143012.250,LF,07.50,HF,123.5<CR><LF>
//
// The remote-control state owns one of these. Writing a ping allocates nothing,
// and a failed open or write never stops the ping processing: the file stays
// closed until the next rotation, and a run of failures is reported once
// (again only after a line was written since).

#include "common/buffered_file.h"
#include "common/ping_record.h"
#include "platform/host/host.h"

#include <array>
#include <span>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The depth text of a channel: "%05.2f" below 100, "%05.1f" below 1000,
// "%05.0f" from 1000 up; "%05.2f" of 0 for a channel the ping lacks.
// Writes into `out` and returns the text (at most out.size() - 1 characters).
std::string_view RecentDepthText(float depth, bool present, std::span<char> out);

class RecentDepthsFile {
public:
    explicit RecentDepthsFile(Host& host, const FileFaults* faults = nullptr);
    ~RecentDepthsFile();
    RecentDepthsFile(const RecentDepthsFile&) = delete;
    RecentDepthsFile& operator=(const RecentDepthsFile&) = delete;

    // The configured folder (it must exist); empty means the current folder.
    void SetStoragePath(std::string path) { m_StoragePath = std::move(path); }

    // Opens a file named from the current local time, truncating one of the
    // same name. Refused while a file is open. False (with its message) on failure.
    bool Open();
    void Close();
    // The three-minute rotation: close the open file, then open a new one when the switch is on.
    void Rotate(bool switchOn);
    bool IsOpen() const { return m_File.IsOpen(); }
    const std::string& Path() const { return m_Path; }

    // The ping's line, when a file is open.
    void WritePing(const PingRecordView& record);

private:
    void ReportFailure(std::string_view text);

    Host& m_host;
    const FileFaults* m_faults;
    std::string m_StoragePath;
    std::string m_Path;
    BufferedFile m_File;
    std::array<char, 256> m_Line{};
    bool m_FailureReported = false;
};

}  // namespace velmora
