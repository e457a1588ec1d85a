/*
 * Checks a whole VMB data set and collects every problem instead of stopping at the first.
 * VerifyVmbDataSet wraps the report in a Verifier. Run derives the folder and the line's log name
 * from the picked file, and CheckLog reads the log into a list of distinct names. CheckFile then
 * takes each listed file through its header and index, then each filled entry, and each readable
 * ping record is compared with its index entry. The first listed file's header decides whether
 * every file's records are read as Huffman blocks or as plain records. One index buffer, one
 * plain-record buffer and one expander are reused for every file.
 */
#include "common/vmb_verify.h"

#include "common/buffered_file.h"
#include "common/huffman.h"
#include "common/ping_record.h"
#include "common/vmb_dataset.h"
#include "common/vmb_format.h"
#include "common/vmb_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <sys/stat.h>

namespace velmora {

// An entry of -1 means the problem concerns the file as a whole, so no entry number is printed.
std::string FormatVmbProblem(const VmbProblem& problem) {
    std::string line = problem.file + ": ";
    if (problem.entry >= 0) {
        line += problem.logEntry ? "log entry " : "entry ";
        line += std::to_string(problem.entry) + ": ";
    }
    line += problem.text;
    return line;
}

namespace {

// Only the low byte is printed, so the result is always two hex digits; for example, 0x1A3 gives
// "0xA3".
std::string Hex2(unsigned value) {
    char text[8] = {};
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

// Nine significant digits are enough for any float to print distinctly, so two depths that differ
// never print alike.
std::string FloatText(float value) {
    char text[48] = {};
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Shows a header text with anything unprintable as "?".
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes and bytes from 0x7F up are replaced one byte at a time, so a tab or a byte
        // above 0x7F shows as "?".
        if (u < 0x20 || u >= 0x7F) c = '?';
    }
    return out;
}

class Verifier {
public:
    // The index and plain-record buffers are zero-filled by the trailing () and are allocated once
    // for all files.
    explicit Verifier(VmbVerifyReport& report)
        : m_report(report),
          m_index(std::make_unique<VmbFileIndex>()),
          m_indexBytes(new std::uint8_t[kVmbIndexSize]()),
          m_record(new std::uint8_t[kVmbMaxPlainRecordLength]()) {}

    void Run(const std::string& path);

private:
    // logEntry marks the entry number as a position in the log rather than in a VMB file's index.
    void Problem(const std::string& file, int entry, std::string text, bool logEntry = false) {
        m_report.problems.push_back(VmbProblem{file, entry, logEntry, std::move(text)});
    }
    bool CheckLog(const std::string& logPath, const std::string& logName, const std::string& picked);
    void CheckFile(const std::string& name, bool first);
    bool CheckHeader(const std::string& name, BufferedFile& file, bool first);
    void CheckIndex(const std::string& name, BufferedFile& file);
    void CheckEntry(const std::string& name, BufferedFile& file, std::size_t e);
    void CheckBlock(const std::string& name, int e, const VmbIndexEntry& entry, std::size_t stored);
    void CheckRecord(const std::string& name, int e, const VmbIndexEntry& entry,
                     std::span<const std::uint8_t> record, const char* lengthKind);

    VmbVerifyReport& m_report;
    std::string m_directory;
    std::vector<std::string> m_names;
    std::unique_ptr<VmbFileIndex> m_index;
    std::unique_ptr<std::uint8_t[]> m_indexBytes;
    std::unique_ptr<std::uint8_t[]> m_record;
    // One expander serves every Huffman block, and its coded buffer is also where CheckEntry reads
    // each stored block.
    CHuffman m_expander{0};
};

void Verifier::Run(const std::string& path) {
    // The directory keeps its final slash, or is "./" when the path has none. For example,
    // "/d/L1/001_1432.VMB" gives "/d/L1/" and "001_1432.VMB".
    const std::size_t slash = path.rfind('/');
    m_directory = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    const std::string pickedName = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string picked = pickedName;
    // Only ASCII capitals are lowered, and only in the copy that is compared with log names.
    for (char& c : picked) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // The log name comes from the first three characters of the name as given, so "001_1432.VMB"
    // leads to "001_vmb.log".
    const std::string logName = VmbLogFileName(pickedName.substr(0, 3));
    // Without a readable log, m_names stays empty and no VMB file is checked.
    if (!CheckLog(m_directory + logName, logName, picked)) return;
    // The first accepted log name, not the picked file, is checked first and sets the Huffman
    // mode.
    for (std::size_t i = 0; i < m_names.size(); ++i) CheckFile(m_names[i], i == 0);
}

bool Verifier::CheckLog(const std::string& logPath, const std::string& logName, const std::string& picked) {
    struct stat status {};
    // stat tells a missing log apart from one that exists but cannot be read.
    if (::stat(logPath.c_str(), &status) != 0) {
        Problem(logName, -1, "log file is missing");
        return false;
    }
    std::string bytes;
    if (const FileError e = ReadWholeFile(logPath, &bytes)) {
        Problem(logName, -1, "log file cannot be read: " + std::string(e.text()));
        return false;
    }
    const std::size_t count = bytes.size() / kVmbLogEntrySize;
    // A trailing partial entry is reported and dropped; for example, 40 bytes give 3 entries and 1
    // ignored byte.
    if (const std::size_t tail = bytes.size() % kVmbLogEntrySize) {
        Problem(logName, -1,
                "size " + std::to_string(bytes.size()) + " is not a multiple of 13; the last " +
                    std::to_string(tail) + " byte(s) are ignored");
    }
    // An empty log is reported, but checking goes on, so the missing picked name is reported too.
    if (count == 0) Problem(logName, -1, "log lists no files");
    // Each name maps to the first log entry that gave it, so a duplicate can name that entry.
    std::map<std::string, std::size_t> seen;
    bool pickedListed = false;
    m_report.files = static_cast<int>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * kVmbLogEntrySize;
        const VmbLogName name = DecodeVmbLogEntry(std::span<const std::uint8_t, kVmbLogEntrySize>(p, kVmbLogEntrySize));
        const int entry = static_cast<int>(i);
        // A name that fills all 13 bytes without a 0 is reported but is still checked and used.
        if (!name.terminated) Problem(logName, entry, "name has no terminating zero", true);
        if (name.name.empty()) {
            Problem(logName, entry, "name is empty", true);
        } else if (name.name.find('/') != std::string::npos || name.name == "." || name.name == "..") {
            std::string text = Printable(name.name);
            text.insert(0, 1, '"');
            text += "\" is not a file name in the data set's folder";
            Problem(logName, entry, std::move(text), true);
        } else if (const auto [it, inserted] = seen.emplace(name.name, i); !inserted) {
            Problem(logName, entry, "names the same file as log entry " + std::to_string(it->second), true);
        } else {
            m_names.push_back(name.name);
        }
        // The comparison is byte for byte against the lowered picked name and includes names
        // refused above.
        if (name.name == picked) pickedListed = true;
    }
    if (!pickedListed) Problem(logName, -1, "log does not list " + picked);
    // Problems in the log do not stop the files it lists from being checked.
    return true;
}

void Verifier::CheckFile(const std::string& name, bool first) {
    const std::string path = m_directory + name;
    if (!FileExists(path)) {
        Problem(name, -1, "file is missing");
        return;
    }
    BufferedFile file;
    FileOptions options;
    // writeThrough is set on this read-only open (options is otherwise default).
    options.writeThrough = true;
    if (const FileError e = file.Open(path, FileMode::ReadOnly, options)) {
        Problem(name, -1, "file cannot be opened: " + std::string(e.text()));
        return;
    }
    // A header that fails stops this file; the size check after it catches a file that holds the
    // header but not the full 16384-byte index.
    if (!CheckHeader(name, file, first)) return;
    if (file.Size() < kVmbFirstRecordOffset) {
        Problem(name, -1,
                "file is truncated: " + std::to_string(file.Size()) + " bytes, the header and index need " +
                    std::to_string(kVmbFirstRecordOffset));
        return;
    }
    CheckIndex(name, file);
}

bool Verifier::CheckHeader(const std::string& name, BufferedFile& file, bool first) {
    VmbHeader header{};
    std::size_t got = 0;
    // Read may return fewer than 32 bytes, and the short span is passed on as a header cut short.
    if (const FileError e = file.Read(header.data(), header.size(), &got)) {
        Problem(name, -1, "header cannot be read: " + std::string(e.text()));
        return false;
    }
    const VmbHeaderInfo info = ParseVmbHeader(std::span<const std::uint8_t>(header.data(), got));
    if (!info.isVmb) {
        Problem(name, -1, "not a VMB file: the header does not begin with \"VMB\"");
        return false;
    }
    // Because the magic is tested first, a file that begins "VMB" but stops before 32 bytes is
    // reported as truncated.
    if (got < kVmbHeaderSize) {
        Problem(name, -1, "file is truncated: " + std::to_string(got) + " bytes, the header alone needs 32");
        return false;
    }
    // An invalid header text is only reported; the file's index and records are still checked.
    if (!info.valid) Problem(name, -1, "header text \"" + Printable(info.text) + "\" is not valid");
    // A later file that disagrees is reported but is still read in the first file's mode.
    if (first) {
        m_report.huffman = info.huffman;
    } else if (info.huffman != m_report.huffman) {
        Problem(name, -1,
                std::string("header says ") + (info.huffman ? "Huffman" : "plain") + " but the data set is read as " +
                    (m_report.huffman ? "Huffman" : "plain") + " (the first file's header decides)");
    }
    return true;
}

void Verifier::CheckIndex(const std::string& name, BufferedFile& file) {
    // The index is read from offset 32, right after the header, into the shared buffer.
    if (file.Seek(kVmbIndexOffset) || file.ReadExact(m_indexBytes.get(), kVmbIndexSize)) {
        Problem(name, -1, "index cannot be read");
        return;
    }
    m_index->Load(std::span<const std::uint8_t, kVmbIndexSize>(m_indexBytes.get(), kVmbIndexSize), file.Size());
    const VmbFileIndex& index = *m_index;
    m_report.pings += static_cast<int>(index.PingCount());
    // With no filled entry, nothing owns the bytes past the index; for example, a 16500-byte file
    // leaves 84 such bytes.
    if (index.FilledCount() == 0 && file.Size() > kVmbFirstRecordOffset) {
        Problem(name, -1,
                std::to_string(file.Size() - kVmbFirstRecordOffset) + " byte(s) after the index belong to no entry");
    }
    for (std::size_t e = 0; e < index.FilledCount(); ++e) CheckEntry(name, file, e);
    // Each non-zero entry after the filled part is reported with its own number.
    for (std::size_t e = index.FilledCount(); e < kVmbIndexEntries; ++e) {
        if (!index.IsZero(e)) {
            Problem(name, static_cast<int>(e),
                    "entry is not zero although an earlier entry is (entries after the last record must be zero)");
        }
    }
}

void Verifier::CheckEntry(const std::string& name, BufferedFile& file, std::size_t e) {
    const VmbIndexEntry& entry = m_index->Entry(e);
    const int number = static_cast<int>(e);
    if (entry.reserved != 0) Problem(name, number, "reserved bytes 0 to 3 are not zero");
    if (std::any_of(entry.tail.begin(), entry.tail.end(), [](std::uint8_t b) { return b != 0; })) {
        Problem(name, number, "bytes 22 to 31 are not zero");
    }
    const bool ping = entry.recordType == kPingRecordType;
    if (!ping) Problem(name, number, "record type " + Hex2(entry.recordType) + " is not a ping record");
    // Only the first record's offset is fixed here; later offsets are checked through Extent
    // against the next one.
    if (e == 0 && entry.offset != kVmbFirstRecordOffset) {
        Problem(name, number,
                "offset " + std::to_string(entry.offset) + ": the first record must be at " +
                    std::to_string(kVmbFirstRecordOffset));
    }
    const bool huffman = m_report.huffman;
    // The limit is the size of the buffer the stored bytes go into: the expander's coded buffer
    // for Huffman blocks, or the plain-record buffer.
    const std::uint64_t capacity = huffman ? m_expander.CodedCapacity() : kVmbMaxPlainRecordLength;
    const VmbRecordExtent extent = m_index->Extent(e, capacity);
    if (!extent.ok()) {
        std::string text = "offset " + std::to_string(entry.offset) + ": " + VmbExtentStatusText(extent.status);
        // The length is shown only for TooLong, because the other statuses leave it at 0.
        if (extent.status == VmbExtentStatus::TooLong) text += " (" + std::to_string(extent.length) + " bytes)";
        Problem(name, number, text);
        return;
    }
    const auto length = static_cast<std::size_t>(extent.length);
    std::uint8_t* target = huffman ? m_expander.CodedBuffer() : m_record.get();
    // Non-ping records are still read, so an unreadable range is reported even though their
    // contents are not compared.
    if (file.Seek(extent.offset) || file.ReadExact(target, length)) {
        Problem(name, number, "stored record cannot be read");
        return;
    }
    if (!ping) return;
    if (huffman) {
        CheckBlock(name, number, entry, length);
    } else {
        CheckRecord(name, number, entry, std::span<const std::uint8_t>(target, length), "stored");
    }
}

void Verifier::CheckBlock(const std::string& name, int e, const VmbIndexEntry& entry, std::size_t stored) {
    // The block is expanded from the coded buffer that CheckEntry just filled. Without an
    // end-of-stream code, the partial output is not compared.
    m_expander.ExpandDataBuffer(stored);
    if (!m_expander.EndOfStreamSeen()) {
        // What was expanded before the damage is no record to compare.
        Problem(name, e,
                std::string(VmbPingStatusText(VmbPingStatusOfBlock(m_expander.Status()))) + " (" +
                    std::to_string(m_expander.ExpandedLength()) + " bytes expanded from " + std::to_string(stored) +
                    ")");
        return;
    }
    // The expander consumed fewer bytes than were stored; for example, 500 stored and 497 used
    // gives "3 unused byte(s)".
    if (m_expander.InputBytes() < stored) {
        Problem(name, e,
                std::to_string(stored - m_expander.InputBytes()) +
                    " unused byte(s) after the end-of-stream code");
    }
    CheckRecord(name, e, entry, std::span<const std::uint8_t>(m_expander.ExpandedData(), m_expander.ExpandedLength()),
                "expanded");
}

void Verifier::CheckRecord(const std::string& name, int e, const VmbIndexEntry& entry,
                           std::span<const std::uint8_t> record, const char* lengthKind) {
    const PingRecordView view(record);
    // A record too short to reach past the record-number field is reported as a length mismatch as
    // well.
    if (record.size() < ping_field::kRecordNumber + 2 || view.RecordLength() != record.size()) {
        Problem(name, e,
                "record length field " + std::to_string(view.RecordLength()) + " differs from the " + lengthKind +
                    " length " + std::to_string(record.size()));
    }
    if (!view.BlocksFit()) {
        Problem(name, e,
                "record of " + std::to_string(record.size()) + " bytes is too short for its channel blocks (" +
                    std::to_string(view.Layout().requiredLength) + " bytes)");
    }
    // The entry the recorder would write for this record is rebuilt and compared field by field.
    // The stored offset is passed in, so offsets are not compared here.
    const VmbIndexEntry expected = MakeVmbIndexEntry(view, entry.offset);
    if (entry.recordType != expected.recordType) {
        Problem(name, e, "record type " + Hex2(entry.recordType) + " differs from the record's " +
                             Hex2(expected.recordType));
    }
    if (entry.channelLayout != expected.channelLayout) {
        Problem(name, e, "channel layout " + std::to_string(entry.channelLayout) + " differs from the record's " +
                             std::to_string(expected.channelLayout));
    }
    // Depths are compared as bit patterns, so a stored NaN matches itself, while 0.0 and -0.0
    // count as different.
    if (std::bit_cast<std::uint32_t>(entry.hfDepth) != std::bit_cast<std::uint32_t>(expected.hfDepth)) {
        Problem(name, e, "HF depth " + FloatText(entry.hfDepth) + " differs from the record's " +
                             FloatText(expected.hfDepth));
    }
    if (std::bit_cast<std::uint32_t>(entry.lfDepth) != std::bit_cast<std::uint32_t>(expected.lfDepth)) {
        Problem(name, e, "LF depth " + FloatText(entry.lfDepth) + " differs from the record's " +
                             FloatText(expected.lfDepth));
    }
    if (entry.recordNumber != expected.recordNumber) {
        Problem(name, e, "record number " + std::to_string(entry.recordNumber) + " differs from the record's " +
                             std::to_string(expected.recordNumber));
    }
    if (entry.eventNumber != expected.eventNumber) {
        Problem(name, e, "event number " + std::to_string(entry.eventNumber) + " differs from the record's " +
                             std::to_string(expected.eventNumber));
    }
}

}  // namespace

// Each call uses a fresh Verifier, so problems, counts and the Huffman mode never carry over from
// an earlier data set.
VmbVerifyReport VerifyVmbDataSet(const std::string& path) {
    VmbVerifyReport report;
    Verifier(report).Run(path);
    return report;
}

}  // namespace velmora
