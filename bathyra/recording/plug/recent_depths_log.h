#pragma once
// The recent-depths files of the remote-control mode, plugged into the
// control core: the window and the headless front end each own one and hand
// it to the view, whose remote-control state opens, rotates and writes it.

#include "bathyra/core/hand_over.h"
#include "bathyra/recording/recent_depths.h"

#include <string>

namespace velmora {

class RecentDepthsLogFile final : public RecentDepthsLog {
public:
    // `host` must outlive this object; `faults` is for tests.
    explicit RecentDepthsLogFile(Host& host, const FileFaults* faults = nullptr) : m_File(host, faults) {}

    void SetStoragePath(std::string path) override { m_File.SetStoragePath(std::move(path)); }
    bool Open() override { return m_File.Open(); }
    void Close() override { m_File.Close(); }
    bool IsOpen() const override { return m_File.IsOpen(); }
    void WritePing(const PingRecordView& record) override { m_File.WritePing(record); }

    // The file being written (or last written).
    const std::string& Path() const { return m_File.Path(); }

private:
    RecentDepthsFile m_File;
};

}  // namespace velmora
