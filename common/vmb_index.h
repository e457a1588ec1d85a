#pragma once
// The index of one VMB file as a reader sees it: the 512 decoded entries, the
// filled part (the entries before the first all-zero one), and where each
// stored record lies. A record has no length field of its own: it runs from its
// offset to the next filled entry's offset, or to the end of the file for the
// last one. Every extent is checked against the file before anything is read.

#include "common/vmb_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

enum class VmbExtentStatus : std::uint8_t {
    Ok,
    OffsetBeforeRecords,  // the offset points into the header or the index
    OffsetPastEnd,        // the offset is at or beyond the end of the file
    NextOffsetBackwards,  // the next entry's offset is not above this one
    RunsPastEnd,          // the next entry's offset lies beyond the end of the file
    TooLong,              // longer than the buffer the record is read into
};

const char* VmbExtentStatusText(VmbExtentStatus status);

struct VmbRecordExtent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;  // meaningful only when status is Ok
    VmbExtentStatus status = VmbExtentStatus::Ok;

    bool ok() const { return status == VmbExtentStatus::Ok; }
};

class VmbFileIndex {
public:
    // Decodes the 16384 index bytes of a file of `fileSize` bytes.
    void Load(std::span<const std::uint8_t, kVmbIndexSize> bytes, std::uint64_t fileSize);

    // Entries before the first all-zero entry: the records the file holds.
    std::size_t FilledCount() const { return m_filled; }
    // Entries after the filled part that are not all zero (a broken index).
    std::size_t StrayCount() const { return m_stray; }
    // Filled entries whose record type is that of a ping record.
    std::size_t PingCount() const { return m_pings; }
    std::uint64_t FileSize() const { return m_fileSize; }

    const VmbIndexEntry& Entry(std::size_t e) const { return m_entries[e]; }
    bool IsZero(std::size_t e) const { return m_zero[e]; }
    bool IsPing(std::size_t e) const { return e < m_filled && m_entries[e].recordType == kPingRecordType; }

    // Where filled entry e's stored record lies; records longer than `capacity`
    // bytes are refused (TooLong).
    VmbRecordExtent Extent(std::size_t e, std::uint64_t capacity) const;

private:
    std::array<VmbIndexEntry, kVmbIndexEntries> m_entries{};
    std::array<bool, kVmbIndexEntries> m_zero{};
    std::size_t m_filled = 0;
    std::size_t m_stray = 0;
    std::size_t m_pings = 0;
    std::uint64_t m_fileSize = 0;
};

}  // namespace velmora
