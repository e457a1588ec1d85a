#pragma once
// Writes a recorded line (log file and VMB files) for the reader tests, the way
// the recorder lays it out, through the format module: header, index entries
// made from the records, records one after another, log entries in file order.
// Tests change the written bytes afterwards to make malformed data sets.

#include "common/byte_order.h"
#include "common/huffman.h"
#include "common/record_builder.h"
#include "common/vmb_format.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::test {

// A ping with a distinct record number, depths and envelope, and optionally an event.
inline PingRecordFields LinePing(std::uint16_t recordNumber, ChannelLayout layout = ChannelLayout::Both,
                                 std::uint8_t eventSource = 0, std::uint16_t eventNumber = 0,
                                 std::string_view eventText = {}) {
    PingRecordFields f;
    f.header.recordNumber = recordNumber;
    f.header.hour = 14;
    f.header.minute = 32;
    f.header.second = static_cast<std::uint8_t>(recordNumber % 60);
    f.header.windowEnd = 50;
    f.channels = layout;
    f.hf.depth = 10.0f + recordNumber * 0.25f;
    f.lf.depth = 11.0f + recordNumber * 0.25f;
    f.event.source = eventSource;
    f.event.number = eventNumber;
    f.event.text = eventText;
    return f;
}

struct LineFile {
    std::string name;
    std::vector<std::vector<std::uint8_t>> records;  // as built
    std::vector<std::vector<std::uint8_t>> stored;   // as stored (coded when Huffman)
    std::vector<VmbIndexEntry> entries;
};

class LineWriter {
public:
    LineWriter(const TempDir& dir, std::string root = "001") : m_dir(dir), m_root(std::move(root)) {}

    // Starts the next file, named with the letter stepping of the recorder.
    LineFile& AddFile(int hour = 14, int minute = 32) {
        const auto name = ChooseVmbFileName(m_root, [&] { return HourMinute{hour, minute}; },
                                            [&](const std::string& n) {
                                                for (const auto& f : files) if (f.name == n) return true;
                                                return false;
                                            });
        files.push_back(LineFile{name.value_or("overflow.vmb"), {}, {}, {}});
        return files.back();
    }

    // Stores every later record as the block this compressor makes of it, and
    // makes Write() put the Huffman header on the files.
    void CodeWith(CHuffman* compressor) { m_compressor = compressor; }

    // Adds a record to the current file; `stored` defaults to the record itself,
    // or its coded block.
    void AddRecord(std::vector<std::uint8_t> record, std::vector<std::uint8_t> stored = {}) {
        LineFile& file = files.back();
        if (stored.empty() && m_compressor && m_compressor->CompressDataBuffer(record.data(), record.size())) {
            stored.assign(m_compressor->CodedData(), m_compressor->CodedData() + m_compressor->CodedLength());
        }
        if (stored.empty()) stored = record;
        std::uint32_t offset = kVmbFirstRecordOffset;
        for (const auto& s : file.stored) offset += static_cast<std::uint32_t>(s.size());
        file.entries.push_back(MakeVmbIndexEntry(PingRecordView(record), offset));
        file.records.push_back(std::move(record));
        file.stored.push_back(std::move(stored));
    }
    void AddPing(const PingRecordFields& fields) { AddRecord(MakePingRecord(fields)); }

    std::string LogPath() const { return m_dir.file(VmbLogFileName(m_root)); }
    std::string FilePath(std::size_t i) const { return m_dir.file(files[i].name); }

    void Write() const { Write(m_compressor != nullptr); }
    void Write(bool huffmanHeader) const {
        std::string log;
        for (const auto& f : files) {
            const VmbLogEntry entry = MakeVmbLogEntry(f.name);
            log.append(reinterpret_cast<const char*>(entry.data()), entry.size());
        }
        WriteFileText(LogPath(), log);
        for (std::size_t i = 0; i < files.size(); ++i) WriteVmb(i, huffmanHeader);
    }

    void WriteVmb(std::size_t i, bool huffmanHeader) const {
        const LineFile& f = files[i];
        std::vector<std::uint8_t> bytes(kVmbFirstRecordOffset, 0);
        const VmbHeader header = MakeVmbHeader(huffmanHeader);
        std::copy(header.begin(), header.end(), bytes.begin());
        for (std::size_t e = 0; e < f.entries.size(); ++e) {
            EncodeVmbIndexEntry(f.entries[e], std::span<std::uint8_t, kVmbIndexEntrySize>(
                                                  bytes.data() + kVmbIndexOffset + e * kVmbIndexEntrySize,
                                                  kVmbIndexEntrySize));
        }
        for (const auto& s : f.stored) bytes.insert(bytes.end(), s.begin(), s.end());
        std::ofstream(FilePath(i), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<LineFile> files;

private:
    const TempDir& m_dir;
    std::string m_root;
    CHuffman* m_compressor = nullptr;
};

// Byte surgery on a written file.
inline std::string ReadBytes(const std::string& path) { return ReadFileText(path); }
inline void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    StoreU32LE(reinterpret_cast<std::uint8_t*>(bytes.data()) + at, value);
}
inline std::size_t EntryAt(std::size_t e) { return kVmbIndexOffset + e * kVmbIndexEntrySize; }

}  // namespace velmora::test
