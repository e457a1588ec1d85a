/*
 * Keeps one fixed-size item per ping column in a single flat byte vector: the record's first 182
 * bytes, the HF and LF channel headers, the selector and the status byte, in that order. Allocate
 * must come before any column call, since Column indexes the vector unchecked. SetColumn fills a
 * column from a delivered record, the Move calls shift columns within the vector, and the readers
 * view the kept bytes where they lie.
 */
#include "replotra/core/ping_store.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace velmora {

// The old array is freed before the new one is asked for, so a failed allocation leaves zero
// columns rather than the old ones. A count of 0 succeeds with nothing held; a negative count
// fails.
bool CPingStore::Allocate(int columns) {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_columns = 0;
    if (columns <= 0) {
        return columns == 0;
    }
    try {
        // A column is 182 + 24 + 24 + 1 + 1 = 232 bytes, so 512 columns take 118,784 bytes.
        m_bytes.assign(static_cast<std::size_t>(columns) * kColumnBytes, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_columns = columns;
    return true;
}

void CPingStore::SetColumn(int c, std::span<const std::uint8_t> record, std::uint8_t selector, VmbPingStatus status) {
    std::uint8_t* column = Column(c);
    // Zeroing first makes anything a short or empty record does not reach, and the header of an
    // absent channel, read as 0.
    std::memset(column, 0, kColumnBytes);
    // A 100-byte record fills bytes 0-99 and leaves 100-181 zero; a longer one is cut at 182.
    const std::size_t prefix = std::min(record.size(), kRecordPrefixSize);
    std::memcpy(column, record.data(), prefix);
    // The text is cut to 127 bytes and always ends in a 0 within the item.
    column[kRecordPrefixSize - 1] = 0;
    // The view is built over the whole record, not the kept prefix, so channel blocks beyond byte
    // 182 can be found.
    const PingRecordView view(record);
    column[kSelectorOffset] = selector;
    column[kStatusOffset] = static_cast<std::uint8_t>(status);
    // Selector 1: the first block is HF; 2: the first block is LF; else HF then LF.
    std::optional<ChannelBlockView> hf;
    std::optional<ChannelBlockView> lf;
    if (selector == 1) {
        hf = view.Block(0);
    } else if (selector == 2) {
        lf = view.Block(0);
    } else {
        hf = view.Block(0);
        lf = view.Block(1);
    }
    // A block the view does not yield leaves its 24 header bytes at the zeros written above.
    if (hf) {
        std::memcpy(column + kHfOffset, hf->Header().data(), kChannelHeaderSize);
    }
    if (lf) {
        std::memcpy(column + kLfOffset, lf->Header().data(), kChannelHeaderSize);
    }
}

void CPingStore::ClearColumn(int c) { std::memset(Column(c), 0, kColumnBytes); }

void CPingStore::MoveColumn(int to, int from) {
    if (to != from) {
        std::memcpy(Column(to), Column(from), kColumnBytes);
    }
}

void CPingStore::MoveColumns(int to, int from, int count) {
    if (to != from && count > 0) {
        // memmove, because shifting for example 500 columns from column 10 to column 0 overlaps
        // source and target.
        std::memmove(Column(to), Column(from), static_cast<std::size_t>(count) * kColumnBytes);
    }
}

PingRecordView CPingStore::Record(int c) const {
    // The view spans only the 182 kept bytes, not the channel headers stored after them.
    return PingRecordView(std::span<const std::uint8_t>(Column(c), kRecordPrefixSize));
}

std::span<const std::uint8_t, kChannelHeaderSize> CPingStore::HfHeader(int c) const {
    return std::span<const std::uint8_t, kChannelHeaderSize>(Column(c) + kHfOffset, kChannelHeaderSize);
}

std::span<const std::uint8_t, kChannelHeaderSize> CPingStore::LfHeader(int c) const {
    return std::span<const std::uint8_t, kChannelHeaderSize>(Column(c) + kLfOffset, kChannelHeaderSize);
}

ChannelLayout CPingStore::Layout(int c) const {
    switch (Selector(c)) {
        case 1: return ChannelLayout::HfOnly;
        case 2: return ChannelLayout::LfOnly;
        default: return ChannelLayout::Both;
    }
}

}  // namespace velmora
