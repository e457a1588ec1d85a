#pragma once
// VmbDataSetReader: reads the VMB files of one recorded line as one sequence of
// pings, numbered 0, 1, 2 ... across the files in the order the line's log file
// lists them.
//
//     VmbDataSetReader reader(reporter);
//     if (reader.OpenDataSet("/survey/001_1432.vmb") && reader.ScanDataSet())
//         reader.ReadPingRange(0, 100, [](const VmbPing& ping) { ... });
//
// OpenDataSet reads the log and finds the picked file in it; ScanDataSet checks
// every file and counts its pings; ReadPingRange and ReadFilePings deliver
// pings (the record bytes, expanded when the data set is Huffman coded, the
// index entry's channel selector and the data-set number). Failures are
// reported through the MessageReporter with the fixed texts below, and the
// operation returns false. Every length read from a file is checked before it
// is used; a ping whose stored record cannot be sound is delivered with a
// status saying why (docs/vmb-format.md, "Reading a data set").
//
// Buffers are allocated once, with the reader: reading pings allocates nothing
// per ping.

#include "common/buffered_file.h"
#include "common/file_error.h"
#include "common/huffman.h"
#include "common/message_reporter.h"
#include "common/vmb_format.h"
#include "common/vmb_index.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace vmb_message {
inline constexpr std::string_view kLogMissing = "Error: the log file for this data set is missing; unable to proceed!";
inline constexpr std::string_view kLogNoMemory = "Insufficient memory to open binary log file";
inline constexpr std::string_view kLogOpenFailed = "An error occurred trying to open binary log file";
inline constexpr std::string_view kLogMismatch =
    "The binary log file does not correspond with the selected file group.";
inline constexpr std::string_view kFileMissing = "ERROR: A file in the data set is missing";
inline constexpr std::string_view kFileOpenFailed = "An error occurred opening a file in the data set!";
inline constexpr std::string_view kNotVmbFile = "Error: A file that is not VMB type was encountered";
// "Unable to get status for %s" and "Unable to open %s", with the full path.
std::string UnableToGetStatus(std::string_view path);
std::string UnableToOpen(std::string_view path);
}  // namespace vmb_message

// The largest stored plain record the reader takes: the ping record buffer (a
// coded block may be as long as the expander's coded buffer).
inline constexpr std::size_t kVmbMaxPlainRecordLength = kPingBufferSize;
// The most files a data set may list, so that ping numbers stay within 32 bits.
inline constexpr std::size_t kVmbMaxDataSetFiles = 0x7FFFFFFF / kVmbIndexEntries;

struct VmbDataSetFile {
    std::string name;            // as stored in the log, up to 13 characters
    bool nameTerminated = true;  // the log entry held a terminating 0
    int pingCount = 0;           // ping entries of the file's index
    int firstPing = 0;           // data-set number of the file's first ping
};

// What became of one ping's stored record.
enum class VmbPingStatus : std::uint8_t {
    Ok,
    BadExtent,           // the index gives the record no sound place in the file (see extent)
    BlockIncomplete,     // the coded block ended before its end-of-stream code
    BlockBadCountTable,  // the coded block's count table is malformed
    BlockTooLong,        // the coded block expands past the largest record
};

const char* VmbPingStatusText(VmbPingStatus status);
// What the expander's ending of a coded block means for the ping.
VmbPingStatus VmbPingStatusOfBlock(HuffmanBlockStatus status);

struct VmbPing {
    int dataSetNumber = 0;
    int fileIndex = 0;
    int entry = 0;              // position in the file's index
    std::uint8_t selector = 0;  // index entry byte 9: 1 HF only, 2 LF only, else both
    const VmbIndexEntry* indexEntry = nullptr;
    // The record, valid only during the visit. Empty for a bad extent; for a
    // damaged coded block, the bytes expanded before the damage.
    std::span<const std::uint8_t> record;
    VmbPingStatus status = VmbPingStatus::Ok;
    VmbRecordExtent extent;  // where the stored record lies (or why it cannot)

    bool ok() const { return status == VmbPingStatus::Ok; }
};

using VmbPingVisitor = std::function<void(const VmbPing&)>;

class VmbDataSetReader {
public:
    explicit VmbDataSetReader(MessageReporter& reporter);
    ~VmbDataSetReader();
    VmbDataSetReader(const VmbDataSetReader&) = delete;
    VmbDataSetReader& operator=(const VmbDataSetReader&) = delete;

    // Opens the data set of the file at `path` (a full path; the directory is
    // everything up to the last "/"): reads the line's log and finds the file
    // in it. A path without "/" fails without a message, as no file dialog
    // gives one. A failed open leaves no data set open.
    bool OpenDataSet(const std::string& path);
    // Checks every file of the data set in log order and counts its pings.
    bool ScanDataSet();
    // Delivers `count` pings from data-set ping `firstPing` on, continuing from
    // file to file; stops at the last ping of the data set.
    bool ReadPingRange(int firstPing, int count, const VmbPingVisitor& visit);
    // Delivers up to `count` pings of one file, from its ping `firstPing` on
    // (counting ping entries only).
    bool ReadFilePings(int fileIndex, int count, int firstPing, const VmbPingVisitor& visit);
    // Reads only the index of one file and hands each ping entry to `visit`
    // with the ping's place in the file (record numbers and fix numbers
    // without reading a record).
    bool ReadFileIndex(int fileIndex, const std::function<void(int pingInFile, const VmbIndexEntry&)>& visit);
    // Cause None lets the caller go on (true); any other cause shows its
    // file-error text (none for a cause outside the table) and returns false.
    bool ReportFileException(const FileError& error);

    bool IsOpen() const { return m_bOpen; }
    bool IsScanned() const { return m_bScanned; }
    const std::string& Directory() const { return m_Directory; }  // ends in "/"
    const std::string& SelectedFileName() const { return m_SelectedFileName; }  // lowercased
    const std::string& LineNumberText() const { return m_LineNumberText; }
    const std::string& LogPath() const { return m_LogPath; }
    std::uint64_t LogSize() const { return m_LogSize; }
    int FileCount() const { return static_cast<int>(m_Files.size()); }
    std::span<const VmbDataSetFile> Files() const { return m_Files; }
    int SelectedIndex() const { return m_SelectedIndex; }
    std::string FilePath(int fileIndex) const;

    // Set by ScanDataSet.
    bool Huffman() const { return m_bHuffman; }
    int TotalPings() const { return m_TotalPings; }
    int FirstPingOfSelectedFile() const;
    std::uint16_t FirstRecordNumber() const { return m_FirstRecordNumber; }
    std::uint16_t LastRecordNumber() const { return m_LastRecordNumber; }
    bool FixNumbersPresent() const { return m_bFixNumbersPresent; }
    std::uint16_t FirstFixNumber() const { return m_FirstFixNumber; }
    std::uint16_t LastFixNumber() const { return m_LastFixNumber; }

private:
    void Close();
    bool ReadLog(std::uint64_t logSize);
    bool ScanFile(VmbDataSetFile& file, bool first);
    bool ReadIndex(BufferedFile& file);
    // Opens file `fileIndex` of the data set and reads its index into m_pIndex.
    bool OpenFileIndex(int fileIndex, BufferedFile& vmb);
    void DeliverPing(BufferedFile& file, VmbPing& ping, const VmbPingVisitor& visit, bool* readFailed);

    MessageReporter& m_reporter;

    bool m_bOpen = false;
    bool m_bScanned = false;
    std::vector<VmbDataSetFile> m_Files;
    std::string m_Directory;
    std::string m_SelectedFileName;
    std::string m_LineNumberText;
    std::string m_LogPath;
    std::uint64_t m_LogSize = 0;
    int m_SelectedIndex = -1;

    bool m_bHuffman = false;
    int m_TotalPings = 0;
    std::uint16_t m_FirstRecordNumber = 0;
    std::uint16_t m_LastRecordNumber = 0;
    bool m_bFixNumbersPresent = false;
    std::uint16_t m_FirstFixNumber = 0;
    std::uint16_t m_LastFixNumber = 0;

    // Allocated once with the reader.
    std::unique_ptr<std::uint8_t[]> m_pIndexBytes;  // one file's index as read
    std::unique_ptr<VmbFileIndex> m_pIndex;         // the same, decoded
    std::unique_ptr<std::uint8_t[]> m_pRecord;      // one plain record
    CHuffman m_Expander{0};                         // one coded record
};

}  // namespace velmora
