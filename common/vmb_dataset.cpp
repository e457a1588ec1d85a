/*
 * Reads one recorded line's VMB files as a single ping sequence. OpenDataSet derives the log path
 * from the picked file's first three characters, reads the log's file names into m_Files and finds
 * the picked file among them. ScanDataSet then opens each file in order, checks its header, loads
 * its index and gives the file its first data-set ping number and its ping count. ReadPingRange
 * maps data-set numbers onto files and calls ReadFilePings, which reopens a file, reloads its
 * index into the one shared m_pIndex and hands each ping to DeliverPing. The index, record and
 * coded buffers are shared by all calls, so a ping's record is valid only during its visit.
 */
#include "common/vmb_dataset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace velmora {

namespace vmb_message {

// Appends the full path to a fixed text; OpenFileIndex reports with these, where ScanFile uses the
// fixed texts alone.
std::string UnableToGetStatus(std::string_view path) {
    std::string text = "Unable to get status for ";
    text += path;
    return text;
}

std::string UnableToOpen(std::string_view path) {
    std::string text = "Unable to open ";
    text += path;
    return text;
}

}  // namespace vmb_message

namespace {

// Reading needs no write buffer; write-through keeps BufferedFile from reserving one.
FileOptions ReadingOptions() {
    FileOptions options;
    options.writeThrough = true;
    return options;
}

// Only the 26 ASCII capitals change; every other byte, including the bytes of non-ASCII
// characters, is copied as is.
std::string LowercaseAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// A name from the log that can only name a file in the data set's own folder.
bool UsableFileName(const std::string& name) {
    // Rejects empty names, "." and "..", and any name holding a "/", so a log entry cannot name
    // the folder itself or reach a file outside m_Directory.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

// A value outside the enum gives "?".
const char* VmbPingStatusText(VmbPingStatus status) {
    switch (status) {
    case VmbPingStatus::Ok: return "ok";
    case VmbPingStatus::BadExtent: return "bad record extent";
    case VmbPingStatus::BlockIncomplete: return "coded block ends without its end-of-stream code";
    case VmbPingStatus::BlockBadCountTable: return "coded block has a malformed count table";
    case VmbPingStatus::BlockTooLong: return "coded block expands past the largest record";
    }
    return "?";
}

// Maps each expander ending to its ping status; a value outside HuffmanBlockStatus counts as an
// incomplete block.
VmbPingStatus VmbPingStatusOfBlock(HuffmanBlockStatus status) {
    switch (status) {
    case HuffmanBlockStatus::Complete: return VmbPingStatus::Ok;
    case HuffmanBlockStatus::Truncated: return VmbPingStatus::BlockIncomplete;
    case HuffmanBlockStatus::RecordTooLong: return VmbPingStatus::BlockTooLong;
    case HuffmanBlockStatus::BadCountTable: return VmbPingStatus::BlockBadCountTable;
    }
    return VmbPingStatus::BlockIncomplete;
}

// The index and record buffers are allocated here, value-initialised to zero, and reused by every
// read; a failed allocation throws out of the constructor.
VmbDataSetReader::VmbDataSetReader(MessageReporter& reporter)
    : m_reporter(reporter),
      m_pIndexBytes(new std::uint8_t[kVmbIndexSize]()),
      m_pIndex(std::make_unique<VmbFileIndex>()),
      m_pRecord(new std::uint8_t[kVmbMaxPlainRecordLength]()) {}

VmbDataSetReader::~VmbDataSetReader() = default;

// Returns the reader to the state of a new one. OpenDataSet calls it first and on every failure,
// so a half-read log never leaves m_bOpen set. The buffers are kept.
void VmbDataSetReader::Close() {
    m_bOpen = false;
    m_bScanned = false;
    m_Files.clear();
    m_Directory.clear();
    m_SelectedFileName.clear();
    m_LineNumberText.clear();
    m_LogPath.clear();
    m_LogSize = 0;
    m_SelectedIndex = -1;
    m_bHuffman = false;
    m_TotalPings = 0;
    m_FirstRecordNumber = m_LastRecordNumber = 0;
    m_bFixNumbersPresent = false;
    m_FirstFixNumber = m_LastFixNumber = 0;
}

// An ok error returns true at once; a failure whose text is empty still returns false but reports
// nothing.
bool VmbDataSetReader::ReportFileException(const FileError& error) {
    if (error.ok()) return true;
    const std::string_view text = error.text();
    if (!text.empty()) m_reporter.ReportMessage(text);
    return false;
}

// An index out of range gives an empty string.
std::string VmbDataSetReader::FilePath(int fileIndex) const {
    if (fileIndex < 0 || fileIndex >= FileCount()) return {};
    return m_Directory + m_Files[static_cast<std::size_t>(fileIndex)].name;
}

// Gives 0 when no file is selected, as after Close.
int VmbDataSetReader::FirstPingOfSelectedFile() const {
    if (m_SelectedIndex < 0 || m_SelectedIndex >= FileCount()) return 0;
    return m_Files[static_cast<std::size_t>(m_SelectedIndex)].firstPing;
}

bool VmbDataSetReader::OpenDataSet(const std::string& path) {
    Close();
    // Example: "/survey/001_1432.vmb" gives directory "/survey/", picked name "001_1432.vmb", line
    // text "001" and a log path of "/survey/" followed by VmbLogFileName("001").
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    std::string directory = path.substr(0, slash + 1);
    const std::string pickedName = path.substr(slash + 1);
    // substr takes fewer characters when the name is shorter than three, so a short name yields a
    // shorter line text.
    std::string lineText = pickedName.substr(0, 3);
    std::string logPath = directory + VmbLogFileName(lineText);

    struct stat status {};
    // Only the log's existence and size are taken from stat; the size decides how many entries
    // ReadLog reads.
    if (::stat(logPath.c_str(), &status) != 0) {
        m_reporter.ReportMessage(vmb_message::kLogMissing);
        return false;
    }
    // The members are set before ReadLog because ReadLog opens m_LogPath.
    m_Directory = std::move(directory);
    m_SelectedFileName = LowercaseAscii(pickedName);
    m_LineNumberText = std::move(lineText);
    m_LogPath = std::move(logPath);
    m_LogSize = static_cast<std::uint64_t>(status.st_size);
    if (!ReadLog(m_LogSize)) {
        Close();
        return false;
    }
    // The lowercased picked name is compared exactly with the names as the log stores them, so a
    // log name holding capitals never matches.
    const auto found = std::find_if(m_Files.begin(), m_Files.end(),
                                    [&](const VmbDataSetFile& f) { return f.name == m_SelectedFileName; });
    if (found == m_Files.end()) {
        m_reporter.ReportMessage(vmb_message::kLogMismatch);
        Close();
        return false;
    }
    m_SelectedIndex = static_cast<int>(found - m_Files.begin());
    m_bOpen = true;
    return true;
}

bool VmbDataSetReader::ReadLog(std::uint64_t logSize) {
    // A partial entry at the end of the log is ignored (verify reports it).
    const std::uint64_t count = logSize / kVmbLogEntrySize;
    // Example: a log of three whole entries plus five spare bytes gives a count of 3. The cap
    // keeps the count times kVmbIndexEntries within 0x7FFFFFFF, so ping numbers fit an int.
    if (count > kVmbMaxDataSetFiles) {
        m_reporter.ReportMessage(vmb_message::kLogNoMemory);
        return false;
    }
    // A failed allocation is reported with the same text as an over-long log instead of leaving as
    // an exception.
    try {
        m_Files.assign(static_cast<std::size_t>(count), VmbDataSetFile{});
    } catch (const std::bad_alloc&) {
        m_reporter.ReportMessage(vmb_message::kLogNoMemory);
        return false;
    }
    BufferedFile log;
    // A true result from Open is taken as failure, here and in the other opens of this file.
    if (log.Open(m_LogPath, FileMode::ReadOnly, ReadingOptions())) {
        m_reporter.ReportMessage(vmb_message::kLogOpenFailed);
        return false;
    }
    // Entries are read 256 at a time into a stack buffer, the last read taking only what is left:
    // 600 files are read as 256, 256 and 88 entries.
    constexpr std::size_t kEntriesPerRead = 256;
    std::array<std::uint8_t, kEntriesPerRead * kVmbLogEntrySize> chunk{};
    std::size_t done = 0;
    while (done < m_Files.size()) {
        const std::size_t n = std::min(kEntriesPerRead, m_Files.size() - done);
        // A short or failed read reports and stops; OpenDataSet then closes, dropping the names
        // read so far.
        if (!ReportFileException(log.ReadExact(chunk.data(), n * kVmbLogEntrySize))) return false;
        for (std::size_t i = 0; i < n; ++i) {
            VmbLogName name = DecodeVmbLogEntry(
                std::span<const std::uint8_t, kVmbLogEntrySize>(chunk.data() + i * kVmbLogEntrySize, kVmbLogEntrySize));
            m_Files[done + i].name = std::move(name.name);
            m_Files[done + i].nameTerminated = name.terminated;
        }
        done += n;
    }
    return true;
}

// The totals are reset before the loop, so a failed scan leaves m_bScanned false and ReadPingRange
// refuses the partial counts.
bool VmbDataSetReader::ScanDataSet() {
    if (!m_bOpen) return false;
    m_bScanned = false;
    m_bFixNumbersPresent = false;
    m_TotalPings = 0;
    m_FirstRecordNumber = m_LastRecordNumber = 0;
    m_FirstFixNumber = m_LastFixNumber = 0;
    m_bHuffman = false;
    bool anyPing = false;
    for (std::size_t i = 0; i < m_Files.size(); ++i) {
        VmbDataSetFile& file = m_Files[i];
        // Each file's first ping is the running total before it: files of 3, 0 and 5 pings start
        // at 0, 3 and 3, for a total of 8.
        file.firstPing = m_TotalPings;
        file.pingCount = 0;
        if (!ScanFile(file, i == 0)) return false;
        // ScanFile has just loaded this file's index into the shared m_pIndex.
        const VmbFileIndex& index = *m_pIndex;
        for (std::size_t e = 0; e < index.FilledCount(); ++e) {
            if (!index.IsPing(e)) continue;
            const VmbIndexEntry& entry = index.Entry(e);
            // The first and last record numbers come from the first and last ping entries in log
            // order across the whole data set; they are not a minimum and maximum.
            if (!anyPing) m_FirstRecordNumber = entry.recordNumber;
            m_LastRecordNumber = entry.recordNumber;
            anyPing = true;
            // An event number of 0 means none was indexed (see IndexedEventNumber), so the fix
            // numbers come only from the pings that carry one.
            if (entry.eventNumber != 0) {
                if (!m_bFixNumbersPresent) m_FirstFixNumber = entry.eventNumber;
                m_LastFixNumber = entry.eventNumber;
                m_bFixNumbersPresent = true;
            }
            ++file.pingCount;
        }
        m_TotalPings += file.pingCount;
    }
    m_bScanned = true;
    return true;
}

// A missing file, a failed open, a read error or a non-VMB header reports and returns false, which
// ends the whole scan.
bool VmbDataSetReader::ScanFile(VmbDataSetFile& file, bool first) {
    const std::string path = m_Directory + file.name;
    if (!UsableFileName(file.name) || !FileExists(path)) {
        m_reporter.ReportMessage(vmb_message::kFileMissing);
        return false;
    }
    BufferedFile vmb;
    if (vmb.Open(path, FileMode::ReadOnly, ReadingOptions())) {
        m_reporter.ReportMessage(vmb_message::kFileOpenFailed);
        return false;
    }
    VmbHeader header{};
    std::size_t got = 0;
    // Read may return fewer bytes than a header; ParseVmbHeader gets only the bytes read, and a
    // file shorter than the magic is not VMB.
    if (!ReportFileException(vmb.Read(header.data(), header.size(), &got))) return false;
    const VmbHeaderInfo info = ParseVmbHeader(std::span<const std::uint8_t>(header.data(), got));
    if (!info.isVmb) {
        m_reporter.ReportMessage(vmb_message::kNotVmbFile);
        return false;
    }
    // The first file's header decides for the whole data set.
    if (first) m_bHuffman = info.huffman;
    return ReadIndex(vmb);
}

// Seeks to the fixed index offset and reads the whole index; m_pIndex is replaced, together with
// the file's size, for every file opened.
bool VmbDataSetReader::ReadIndex(BufferedFile& file) {
    if (!ReportFileException(file.Seek(kVmbIndexOffset))) return false;
    if (!ReportFileException(file.ReadExact(m_pIndexBytes.get(), kVmbIndexSize))) return false;
    m_pIndex->Load(std::span<const std::uint8_t, kVmbIndexSize>(m_pIndexBytes.get(), kVmbIndexSize), file.Size());
    return true;
}

bool VmbDataSetReader::ReadPingRange(int firstPing, int count, const VmbPingVisitor& visit) {
    if (!m_bScanned) return false;
    // An empty or out-of-range request delivers nothing but is not a failure.
    if (count <= 0 || firstPing < 0 || firstPing >= m_TotalPings) return true;
    // The file holding firstPing: the first whose pings end above it.
    auto file = std::find_if(m_Files.begin(), m_Files.end(), [&](const VmbDataSetFile& f) {
        return firstPing < f.firstPing + f.pingCount;
    });
    // The check above keeps firstPing below the total, so a file is always found. With files of 3,
    // 0 and 5 pings, ReadPingRange(2, 4) takes ping 2 of the first file, skips the empty file (n
    // is 0), then takes pings 0 to 2 of the third.
    int offset = firstPing - file->firstPing;
    int done = 0;
    for (; done < count && file != m_Files.end(); ++file) {
        const int n = std::min(count - done, file->pingCount - offset);
        if (n > 0) {
            if (!ReadFilePings(static_cast<int>(file - m_Files.begin()), n, offset, visit)) return false;
            done += n;
        }
        // Only the first file is entered part-way.
        offset = 0;
    }
    return true;
}

// Unlike ScanFile, failures here report the full path.
bool VmbDataSetReader::OpenFileIndex(int fileIndex, BufferedFile& vmb) {
    if (!m_bOpen || fileIndex < 0 || fileIndex >= FileCount()) return false;
    const VmbDataSetFile& file = m_Files[static_cast<std::size_t>(fileIndex)];
    const std::string path = FilePath(fileIndex);
    if (!UsableFileName(file.name) || !FileExists(path)) {
        m_reporter.ReportMessage(vmb_message::UnableToGetStatus(path));
        return false;
    }
    if (vmb.Open(path, FileMode::ReadOnly, ReadingOptions())) {
        m_reporter.ReportMessage(vmb_message::UnableToOpen(path));
        return false;
    }
    return ReadIndex(vmb);
}

bool VmbDataSetReader::ReadFilePings(int fileIndex, int count, int firstPing, const VmbPingVisitor& visit) {
    BufferedFile vmb;
    if (!OpenFileIndex(fileIndex, vmb)) return false;
    const VmbDataSetFile& file = m_Files[static_cast<std::size_t>(fileIndex)];
    const VmbFileIndex& index = *m_pIndex;
    // A negative start counts as 0; ordinal counts ping entries only, so entries that are not
    // pings never take a number.
    const int first = std::max(firstPing, 0);
    int ordinal = 0;
    int done = 0;
    // Stops after count pings or at the end of the filled entries, so fewer than count may be
    // delivered.
    for (std::size_t e = 0; e < index.FilledCount() && done < count; ++e) {
        if (!index.IsPing(e)) continue;
        const int pingInFile = ordinal++;
        if (pingInFile < first) continue;
        VmbPing ping;
        ping.dataSetNumber = file.firstPing + pingInFile;
        ping.fileIndex = fileIndex;
        ping.entry = static_cast<int>(e);
        ping.indexEntry = &index.Entry(e);
        ping.selector = index.Entry(e).channelLayout;
        bool readFailed = false;
        // A read error ends the file at once; a bad extent or a damaged block is still delivered
        // and the loop goes on.
        DeliverPing(vmb, ping, visit, &readFailed);
        if (readFailed) return false;
        ++done;
    }
    return true;
}

// Each call reopens the file and reloads m_pIndex; the entry handed to visit lies in that shared
// index, which the next file opened overwrites.
bool VmbDataSetReader::ReadFileIndex(int fileIndex,
                                     const std::function<void(int pingInFile, const VmbIndexEntry&)>& visit) {
    BufferedFile vmb;
    if (!OpenFileIndex(fileIndex, vmb)) return false;
    const VmbFileIndex& index = *m_pIndex;
    int ordinal = 0;
    for (std::size_t e = 0; e < index.FilledCount(); ++e) {
        if (index.IsPing(e)) visit(ordinal++, index.Entry(e));
    }
    return true;
}

void VmbDataSetReader::DeliverPing(BufferedFile& file, VmbPing& ping, const VmbPingVisitor& visit,
                                   bool* readFailed) {
    // The extent is judged against the buffer it will be read into, the expander's coded buffer
    // for Huffman data and the plain record buffer otherwise, so the read below stays inside it.
    const std::uint64_t capacity = m_bHuffman ? m_Expander.CodedCapacity() : kVmbMaxPlainRecordLength;
    ping.extent = m_pIndex->Extent(static_cast<std::size_t>(ping.entry), capacity);
    // A bad extent is still visited, with an empty record, so the caller sees every ping.
    if (!ping.extent.ok()) {
        ping.status = VmbPingStatus::BadExtent;
        visit(ping);
        return;
    }
    const auto length = static_cast<std::size_t>(ping.extent.length);
    std::uint8_t* target = m_bHuffman ? m_Expander.CodedBuffer() : m_pRecord.get();
    // A failed seek or read is reported, skips the visit and sets readFailed so that ReadFilePings
    // stops.
    if (!ReportFileException(file.Seek(ping.extent.offset)) ||
        !ReportFileException(file.ReadExact(target, length))) {
        *readFailed = true;
        return;
    }
    if (m_bHuffman) {
        // The expansion uses no bit past the stored length.
        m_Expander.ExpandDataBuffer(length);
        ping.status = VmbPingStatusOfBlock(m_Expander.Status());
        // For a damaged block the span holds the bytes expanded before the damage, and the status
        // says why.
        ping.record = std::span<const std::uint8_t>(m_Expander.ExpandedData(), m_Expander.ExpandedLength());
    } else {
        ping.record = std::span<const std::uint8_t>(target, length);
    }
    visit(ping);
}

}  // namespace velmora
