// CFileSubs: the binary (VMB) line files.

#include "bathyra/recording/file_subs.h"

#include "bathyra/recording/line_file_names.h"
#include "bathyra/recording/recording_messages.h"

#include <algorithm>

namespace velmora {

bool CFileSubs::StartBinaryRecording() { return CreateBinaryFileLog() && CreateNewBinaryFile(); }

bool CFileSubs::CreateBinaryFileLog() {
    const std::string path = PathOf(VmbLogFileName(m_Settings.lineRootName));
    // A line number is never recorded twice into one folder.
    if (FileExists(path)) {
        m_host.ShowMessage(recording_message::kLineLogExists);
        return false;
    }
    if (m_VmbLog.Create(path, m_faults)) {
        m_host.ShowMessage(recording_message::kBinaryLogOpenFailed);
        return false;
    }
    return true;
}

bool CFileSubs::CreateNewBinaryFile() {
    const std::optional<std::string> name = ChooseLetteredFileName(
        m_Settings.lineRootName, kVmbExtension, [this] { return Clock(); },
        [this](const std::string& n) { return FileExists(PathOf(n)); });
    if (!name) {
        m_host.ShowMessage(recording_message::kTooManyFiles);
        return false;
    }
    if (m_VmbFile.Create(PathOf(*name), m_faults)) {
        m_host.ShowMessage(recording_message::kBinaryFileOpenFailed);
        return false;
    }
    // Header and empty index first, then the log entry: the log only ever
    // lists files that have their header and index, and a file that could not
    // get them is removed, so the files already made stay a readable data set.
    m_Index.fill(0);
    const VmbHeader header = MakeVmbHeader(m_Settings.compress);
    FileError error = m_VmbFile.Write(header.data(), header.size());
    if (!error) error = m_VmbFile.Write(m_Index.data(), m_Index.size());
    if (error) {
        ShowCause(error);
        m_VmbFile.Discard();
        m_host.ShowMessage(recording_message::kBinaryDiskFull);
        return false;
    }
    if (const FileError logError = m_VmbLog.AppendLogEntry(*name)) {
        ShowCause(logError);
        m_host.ShowMessage(recording_message::kLogWriteFailed);
        m_VmbFile.Discard();
        return false;
    }
    m_NextRecordOffset = kVmbFirstRecordOffset;
    m_RecordCount = 0;
    return true;
}

void CFileSubs::RecordBinaryData(std::span<const std::uint8_t> record) {
    // A record never exceeds the ping record buffer; anything longer is refused below.
    const std::size_t length = std::min<std::size_t>(record.size(), 0xFFFF);
    RecordBinaryData(record.data(), static_cast<std::uint16_t>(length));
}

void CFileSubs::RecordBinaryData(const std::uint8_t* record, std::uint16_t length) {
    if (!m_Settings.binary) {
        if (m_VmbFile.IsOpen()) CloseBinaryFile();
        return;
    }
    if (!m_VmbFile.IsOpen()) return;
    // Only what a reader can take back is stored: a record of the ping buffer's size at most.
    if (record == nullptr || length == 0 || length > kPingBufferSize) {
        m_host.Trace("binary line file: record of unusable length not stored");
        return;
    }
    if (m_RecordCount >= kVmbIndexEntries) {
        CloseBinaryFile();
        if (!CreateNewBinaryFile()) {
            m_VmbLog.Finish();
            return;
        }
    }

    const std::uint8_t* stored = record;
    std::size_t storedLength = length;
    if (m_Settings.compress) {
        if (!m_Compressor.CompressDataBuffer(record, length)) return;
        stored = m_Compressor.CodedData();
        storedLength = m_Compressor.CodedLength();
    }
    if (const FileError error = m_VmbFile.Write(stored, storedLength)) {
        ShowCause(error);
        m_host.ShowMessage(recording_message::kBinaryDiskFull);
        CloseBinaryFile();
        return;
    }
    // The entry is filled only for a record that was written, so the index
    // never points past the end of the file.
    const VmbIndexEntry entry = MakeVmbIndexEntry(PingRecordView({record, length}), m_NextRecordOffset);
    EncodeVmbIndexEntry(entry, std::span<std::uint8_t, kVmbIndexEntrySize>(
                                   m_Index.data() + std::size_t{m_RecordCount} * kVmbIndexEntrySize,
                                   kVmbIndexEntrySize));
    ++m_RecordCount;
    m_NextRecordOffset += static_cast<std::uint32_t>(storedLength);
}

void CFileSubs::CloseBinaryFile() {
    if (m_VmbFile.IsOpen()) {
        FileError error = m_VmbFile.File().Seek(kVmbIndexOffset);
        if (!error) error = m_VmbFile.Write(m_Index.data(), m_Index.size());
        if (error) ShowCause(error);
        m_VmbFile.Finish();
    }
    if ((!m_LineRecording || !m_Settings.binary) && m_VmbLog.IsOpen()) m_VmbLog.Finish();
}

}  // namespace velmora
