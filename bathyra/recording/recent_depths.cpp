/*
 * Writes the remote-control recent-depths log. Each file is named from the host's current time and
 * gets one text line per ping with the LF and HF depths. Rotation closes the file and opens a new
 * one. After a failed open or write the file stays closed, and WritePing skips pings until an open
 * succeeds. A single flag limits failure reports to the first of a run, and each written line
 * rearms it.
 */
#include "bathyra/recording/recent_depths.h"

#include "bathyra/recording/line_file_names.h"
#include "bathyra/recording/recording_messages.h"

#include <algorithm>
#include <cstdio>

namespace velmora {

std::string_view RecentDepthText(float depth, bool present, std::span<char> out) {
    if (out.empty()) return {};
    // A missing channel prints as 0 in the two-decimal form. The format trades decimals for
    // digits: 7.5 gives "07.50", 123.5 gives "123.5", and 1234.6 gives "01235".
    const double d = present ? depth : 0.0;
    const char* format = "%05.2f";
    if (present && !(d < 100.0)) format = d < 1000.0 ? "%05.1f" : "%05.0f";
    const int n = std::snprintf(out.data(), out.size(), format, d);
    // snprintf returns the length it would have written, so the view is capped at out.size() - 1,
    // the characters actually stored. A negative result gives an empty view.
    return std::string_view(out.data(), n > 0 ? std::min(static_cast<std::size_t>(n), out.size() - 1) : 0);
}

RecentDepthsFile::RecentDepthsFile(Host& host, const FileFaults* faults) : m_host(host), m_faults(faults) {}

RecentDepthsFile::~RecentDepthsFile() { Close(); }

bool RecentDepthsFile::Open() {
    const std::string name = RecentDepthsFileName(m_host.Now());
    // While a file is open, Open returns before m_Path changes, so the open file and its path are
    // kept.
    if (m_File.IsOpen()) {
        m_host.ShowMessage(recording_message::kRecentDepthsStillOpen);
        return false;
    }
    // An empty storage path leaves the name relative to the current folder.
    m_Path = m_StoragePath.empty() ? name : m_StoragePath + "/" + name;
    FileOptions options;
    options.writeThrough = true;
    options.faults = m_faults;
    if (m_File.Open(m_Path, FileMode::CreateReadWrite, options)) {
        ReportFailure(recording_message::kRecentDepthsOpenFailed);
        return false;
    }
    return true;
}

void RecentDepthsFile::Close() { m_File.Close(); }

void RecentDepthsFile::Rotate(bool switchOn) {
    // With the switch off, the log stays closed until a later rotation turns it on.
    Close();
    if (switchOn) Open();
}

void RecentDepthsFile::WritePing(const PingRecordView& record) {
    if (!m_File.IsOpen()) return;
    // A channel the layout lacks prints "00.00" whatever its block holds; a present channel
    // without a block also prints "00.00".
    const ChannelLayout layout = record.Layout().channels;
    const bool hasLf = layout != ChannelLayout::HfOnly;
    const bool hasHf = layout != ChannelLayout::LfOnly;
    const auto lfBlock = record.LfBlock();
    const auto hfBlock = record.HfBlock();
    std::array<char, 64> lfText{};
    std::array<char, 64> hfText{};
    const std::string_view lf = RecentDepthText(lfBlock ? lfBlock->Depth() : 0.0f, hasLf, lfText);
    const std::string_view hf = RecentDepthText(hfBlock ? hfBlock->Depth() : 0.0f, hasHf, hfText);
    // The depth views are passed with explicit lengths through %.*s, so only the characters
    // RecentDepthText returned are copied.
    const int n = std::snprintf(m_Line.data(), m_Line.size(), "%2.2u%2.2u%2.2u.%3.3u,LF,%.*s,HF,%.*s\r\n",
                                unsigned{record.Hour()}, unsigned{record.Minute()}, unsigned{record.Second()},
                                unsigned{record.Milliseconds()}, static_cast<int>(lf.size()), lf.data(),
                                static_cast<int>(hf.size()), hf.data());
    if (n <= 0) return;
    // As in RecentDepthText, the length is capped to what the 256-byte line buffer actually holds.
    const std::size_t length = std::min(static_cast<std::size_t>(n), m_Line.size() - 1);
    if (const FileError error = m_File.Write(m_Line.data(), length)) {
        // The file stays closed until the next rotation opens a new one.
        const std::string_view text = error.text();
        // A write error without text falls back to the open-failure message.
        ReportFailure(text.empty() ? recording_message::kRecentDepthsOpenFailed : text);
        m_File.Close();
        return;
    }
    // A successful line rearms reporting, so a later run of failures is shown again.
    m_FailureReported = false;
}

void RecentDepthsFile::ReportFailure(std::string_view text) {
    // The mode runs unattended: a folder that cannot be written would
    // otherwise raise a message at every three-minute rotation.
    if (m_FailureReported) return;
    m_FailureReported = true;
    m_host.ShowMessage(text);
}

}  // namespace velmora
