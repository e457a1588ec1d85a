// CFileSubs: the ASCII (VMA) line files.

#include "bathyra/recording/file_subs.h"

#include "bathyra/recording/line_file_names.h"
#include "bathyra/recording/recording_messages.h"

namespace velmora {

// The log is created first, and it refuses a line whose log already exists; the && skips the first
// VMA file whenever the log could not be made.
bool CFileSubs::StartAsciiRecording() { return CreateAsciiFileLog() && CreateNewAsciiFile(); }

bool CFileSubs::CreateAsciiFileLog() {
    const std::string path = PathOf(VmaLogFileName(m_Settings.lineRootName));
    if (FileExists(path)) {
        m_host.ShowMessage(recording_message::kLineLogExists);
        return false;
    }
    // A FileError that tests true means the create failed, so the log is left unopened.
    if (m_VmaLog.Create(path, m_faults)) {
        m_host.ShowMessage(recording_message::kAsciiLogOpenFailed);
        return false;
    }
    return true;
}

bool CFileSubs::CreateNewAsciiFile() {
    // Each letter is tried with the clock read at that try until a name is free; no free name
    // means no further ASCII file for this line.
    const std::optional<std::string> name = ChooseLetteredFileName(
        m_Settings.lineRootName, kVmaExtension, [this] { return Clock(); },
        [this](const std::string& n) { return FileExists(PathOf(n)); });
    if (!name) {
        m_host.ShowMessage(recording_message::kTooManyFiles);
        return false;
    }
    if (m_VmaFile.Create(PathOf(*name), m_faults)) {
        m_host.ShowMessage(recording_message::kAsciiFileOpenFailed);
        return false;
    }
    if (const FileError error = m_VmaLog.AppendLogEntry(*name)) {
        ShowCause(error);
        m_host.ShowMessage(recording_message::kLogWriteFailed);
        // Not in the log, so not part of the line: nothing is left of it.
        m_VmaFile.Discard();
        return false;
    }
    return true;
}

void CFileSubs::RecordAsciiData() {
    // Switching ASCII off mid-line closes the open file; with ASCII on but no file open, as after
    // a failed write, the record is dropped.
    if (!m_Settings.ascii) {
        if (m_VmaFile.IsOpen()) CloseAsciiFile();
        return;
    }
    if (!m_VmaFile.IsOpen()) return;
    BuildDepthString(m_Items, m_data.Record(), m_Date, m_Line);
    // A line that would take the file past kMaxVmaFileSize goes into a new lettered file; the log
    // stays open across the switch because CloseAsciiFile keeps it while the line is recorded.
    if (m_VmaFile.File().Size() + m_Line.length > kMaxVmaFileSize) {
        CloseAsciiFile();
        if (!CreateNewAsciiFile()) {
            // With no new file the log is finished as well, so ASCII output ends for this line.
            m_VmaLog.Finish();
            return;
        }
    }
    if (const FileError error = m_VmaFile.Write(m_Line.chars.data(), m_Line.length)) {
        ShowCause(error);
        // After a failed write the file is closed, and every later call returns at the IsOpen
        // check.
        m_VmaFile.Finish();
        m_host.ShowMessage(recording_message::kAsciiDiskFull);
    }
}

void CFileSubs::CloseAsciiFile() {
    m_VmaFile.Finish();
    // The log spans several files and is finished only when no line is recorded or ASCII is off.
    if ((!m_LineRecording || !m_Settings.ascii) && m_VmaLog.IsOpen()) m_VmaLog.Finish();
}

}  // namespace velmora
