/*
 * Gives the reader its view of one file's index. Load decodes all 512 entries at once, marks the
 * all-zero ones and counts the filled part, the stray non-zero entries after it, and the pings
 * among the filled ones. Extent then gets a filled record's byte range from its own offset and the
 * next filled entry's offset, or the file size for the last record. It refuses ranges that start
 * in the header or index, reach the end, go backwards, or exceed the caller's buffer. Load must
 * come first, because Extent reads the file size and filled count it sets.
 */
#include "common/vmb_index.h"

namespace velmora {

const char* VmbExtentStatusText(VmbExtentStatus status) {
    switch (status) {
    case VmbExtentStatus::Ok: return "ok";
    case VmbExtentStatus::OffsetBeforeRecords: return "offset lies inside the header or the index";
    case VmbExtentStatus::OffsetPastEnd: return "offset lies at or past the end of the file";
    case VmbExtentStatus::NextOffsetBackwards: return "next entry's offset is not above this one";
    case VmbExtentStatus::RunsPastEnd: return "next entry's offset lies past the end of the file";
    case VmbExtentStatus::TooLong: return "stored record is longer than the largest record the buffers hold";
    }
    return "?";
}

// Every count is reset, so one object can be loaded for file after file. After the first all-zero
// entry, inFilledPart stays false, so later non-zero entries count as stray. For example, entries
// 0–2 set, 3 zero and 4 set give 3 filled and 1 stray.
void VmbFileIndex::Load(std::span<const std::uint8_t, kVmbIndexSize> bytes, std::uint64_t fileSize) {
    m_fileSize = fileSize;
    m_filled = 0;
    m_stray = 0;
    m_pings = 0;
    bool inFilledPart = true;
    for (std::size_t e = 0; e < kVmbIndexEntries; ++e) {
        const auto entryBytes = VmbIndexEntryBytes(bytes, e);
        m_zero[e] = IsZeroVmbIndexEntry(entryBytes);
        m_entries[e] = DecodeVmbIndexEntry(entryBytes);
        if (m_zero[e]) {
            inFilledPart = false;
        } else if (inFilledPart) {
            ++m_filled;
            if (m_entries[e].recordType == kPingRecordType) ++m_pings;
        } else {
            ++m_stray;
        }
    }
}

VmbRecordExtent VmbFileIndex::Extent(std::size_t e, std::uint64_t capacity) const {
    VmbRecordExtent extent;
    extent.offset = m_entries[e].offset;
    if (extent.offset < kVmbFirstRecordOffset) {
        extent.status = VmbExtentStatus::OffsetBeforeRecords;
        return extent;
    }
    if (extent.offset >= m_fileSize) {
        extent.status = VmbExtentStatus::OffsetPastEnd;
        return extent;
    }
    std::uint64_t end = m_fileSize;
    // Only filled entries bound a record; the last filled one runs to the file size. For example,
    // offsets 16416 and 17000 in an 18000-byte file give lengths 584 and 1000.
    if (e + 1 < m_filled) {
        end = m_entries[e + 1].offset;
        if (end <= extent.offset) {
            extent.status = VmbExtentStatus::NextOffsetBackwards;
            return extent;
        }
        if (end > m_fileSize) {
            extent.status = VmbExtentStatus::RunsPastEnd;
            return extent;
        }
    }
    extent.length = end - extent.offset;
    // The length is still filled in for TooLong, so the caller can report how long the refused
    // record is.
    if (extent.length > capacity) extent.status = VmbExtentStatus::TooLong;
    return extent;
}

}  // namespace velmora
