#pragma once
// CFileSubs: the line files of a survey line. Binary (VMB) files: a log
// "001_vmb.log" and files "001_1432.vmb", "001a1432.vmb", ... of at most 512
// ping records each, stored as received or Huffman-coded. ASCII (VMA) files:
// a log "001_vma.log" and text files of one depth string per ping, each at
// most 1457664 bytes. Finished files and logs are made read-only.
//
// Failures are shown through the host with their fixed texts; a failed write
// is first described by its file-error text. One CFileSubs lives for the
// program's run; per ping it allocates nothing.

#include "bathyra/recording/depth_string.h"
#include "bathyra/recording/line_file.h"
#include "bathyra/recording/line_file_settings.h"
#include "common/buffered_file.h"
#include "common/data_subs.h"
#include "common/huffman.h"
#include "common/vmb_format.h"
#include "platform/host/host.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// A VMA file is never made longer than this.
inline constexpr std::uint64_t kMaxVmaFileSize = 1457664;

class CFileSubs {
public:
    // `data` holds the decoded ping the ASCII line is made from; `faults`
    // (tests only) makes chosen files fail.
    CFileSubs(Host& host, const CDataSubs& data, const FileFaults* faults = nullptr);
    // Files still open are finished as by End Line.
    ~CFileSubs();
    CFileSubs(const CFileSubs&) = delete;
    CFileSubs& operator=(const CFileSubs&) = delete;

    LineFileSettings& Settings() { return m_Settings; }
    const LineFileSettings& Settings() const { return m_Settings; }
    void SetDepthStringItems(const DepthStringItems& items) { m_Items = items; }
    const DepthStringItems& DepthItems() const { return m_Items; }
    void SetSounderDate(const SounderDate& date) { m_Date = date; }
    bool LineRecording() const { return m_LineRecording; }
    void SetLineRecording(bool on) { m_LineRecording = on; }
    Host& HostRef() const { return m_host; }
    const FileFaults* Faults() const { return m_faults; }
    // Folder + name.
    std::string PathOf(std::string_view name) const;

    // Binary line files.
    bool StartBinaryRecording();
    bool CreateNewBinaryFile();
    bool CreateBinaryFileLog();
    void CloseBinaryFile();
    void RecordBinaryData(const std::uint8_t* record, std::uint16_t length);
    void RecordBinaryData(std::span<const std::uint8_t> record);

    // ASCII line files.
    bool StartAsciiRecording();
    bool CreateNewAsciiFile();
    bool CreateAsciiFileLog();
    void CloseAsciiFile();
    // The depth string of the decoded ping, with the chosen items.
    void RecordAsciiData();

    // Ends every binary and ASCII file of the line and deletes them.
    void AbortFileRecording();
    // CloseBinaryFile, then CloseAsciiFile.
    void CloseLineFiles();

    // State.
    bool BinaryFileOpen() const { return m_VmbFile.IsOpen(); }
    bool BinaryLogOpen() const { return m_VmbLog.IsOpen(); }
    const std::string& BinaryFilePath() const { return m_VmbFile.Path(); }
    std::uint32_t RecordCount() const { return m_RecordCount; }
    std::uint32_t NextRecordOffset() const { return m_NextRecordOffset; }
    bool AsciiFileOpen() const { return m_VmaFile.IsOpen(); }
    bool AsciiLogOpen() const { return m_VmaLog.IsOpen(); }
    const std::string& AsciiFilePath() const { return m_VmaFile.Path(); }
    const DepthLine& LastDepthLine() const { return m_Line; }

private:
    // Shows the file-error text of a failed write's cause (nothing for causes without one).
    void ShowCause(const FileError& error) const;
    HourMinute Clock() const;

    Host& m_host;
    const CDataSubs& m_data;
    const FileFaults* m_faults;
    LineFileSettings m_Settings;
    DepthStringItems m_Items = DefaultDepthStringItems();
    SounderDate m_Date;
    bool m_LineRecording = false;

    // Binary recording state.
    LineFile m_VmbLog;
    LineFile m_VmbFile;
    std::array<std::uint8_t, kVmbIndexSize> m_Index{};
    std::uint32_t m_NextRecordOffset = kVmbFirstRecordOffset;
    std::uint32_t m_RecordCount = 0;
    CHuffman m_Compressor{1};

    // ASCII recording state.
    LineFile m_VmaLog;
    LineFile m_VmaFile;
    DepthLine m_Line;
};

}  // namespace velmora
