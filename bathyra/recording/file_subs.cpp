/*
 * Holds the lifetime and shared parts of CFileSubs. The destructor finishes any line file still
 * open, paths join the folder and a name, and an abort discards all four files. The abort also
 * resets the binary record count and the next record offset, so the following binary file starts
 * from its first record.
 */
#include "bathyra/recording/file_subs.h"

#include "bathyra/recording/recording_messages.h"

namespace velmora {

CFileSubs::CFileSubs(Host& host, const CDataSubs& data, const FileFaults* faults)
    : m_host(host), m_data(data), m_faults(faults) {}

CFileSubs::~CFileSubs() {
    if (m_VmbFile.IsOpen() || m_VmbLog.IsOpen() || m_VmaFile.IsOpen() || m_VmaLog.IsOpen()) {
        m_LineRecording = false;
        CloseLineFiles();
    }
}

// Plain concatenation, so the folder must already end in its separator.
std::string CFileSubs::PathOf(std::string_view name) const { return m_Settings.folder + std::string(name); }

void CFileSubs::ShowCause(const FileError& error) const {
    const std::string_view text = error.text();
    if (!text.empty()) m_host.ShowMessage(text);
}

HourMinute CFileSubs::Clock() const {
    const LocalDateTime now = m_host.Now();
    return HourMinute{now.hour, now.minute};
}

void CFileSubs::AbortFileRecording() {
    m_host.ShowMessage(recording_message::kAborting, MessageIcon::Error);
    m_VmbLog.Discard();
    m_VmbFile.Discard();
    m_VmaLog.Discard();
    m_VmaFile.Discard();
    m_RecordCount = 0;
    m_NextRecordOffset = kVmbFirstRecordOffset;
}

void CFileSubs::CloseLineFiles() {
    CloseBinaryFile();
    CloseAsciiFile();
}

}  // namespace velmora
