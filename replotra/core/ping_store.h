#pragma once
// CPingStore: the per-ping items of every column of a ping buffer. A column
// keeps the record's first 182 bytes as they lie in the record (record head
// 0-5, navigation 6-49, event sub-block 50-181: source, N, event number and at
// most 127 text bytes and a 0), so a PingRecordView reads them by the record
// layout; then the 24-byte HF and LF channel headers, the index entry's
// selector and what became of the stored record.

#include "common/ping_record.h"
#include "common/vmb_dataset.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

inline constexpr std::size_t kRecordHeadSize = 6;
inline constexpr std::size_t kNavigationSize = 44;
inline constexpr std::size_t kEventItemSize = 132;
inline constexpr std::size_t kRecordPrefixSize = kRecordHeadSize + kNavigationSize + kEventItemSize;  // 182
// The event text keeps at most this many bytes, then its 0.
inline constexpr std::size_t kEventTextKept = kEventItemSize - 4 - 1;  // 127

class CPingStore {
public:
    // Frees any earlier arrays and makes `columns` zero-filled columns;
    // false when the memory cannot be had.
    bool Allocate(int columns);
    int Columns() const { return m_columns; }

    // Fills column c from a delivered ping (the record bytes may be short or
    // empty for a damaged ping: what is missing reads as 0).
    void SetColumn(int c, std::span<const std::uint8_t> record, std::uint8_t selector, VmbPingStatus status);
    void ClearColumn(int c);
    // Copies every item of column `from` to column `to`.
    void MoveColumn(int to, int from);
    // Copies `count` columns from column `from` on to column `to` on (the ranges may overlap).
    void MoveColumns(int to, int from, int count);

    // The record's first 182 bytes, as kept.
    PingRecordView Record(int c) const;
    std::span<const std::uint8_t, kChannelHeaderSize> HfHeader(int c) const;
    std::span<const std::uint8_t, kChannelHeaderSize> LfHeader(int c) const;
    std::uint8_t Selector(int c) const { return Column(c)[kSelectorOffset]; }
    VmbPingStatus Status(int c) const { return static_cast<VmbPingStatus>(Column(c)[kStatusOffset]); }
    // The selector as a channel layout: 1 HF only, 2 LF only, any other value both.
    ChannelLayout Layout(int c) const;
    bool HasHf(int c) const { return Layout(c) != ChannelLayout::LfOnly; }
    bool HasLf(int c) const { return Layout(c) != ChannelLayout::HfOnly; }

private:
    static constexpr std::size_t kHfOffset = kRecordPrefixSize;
    static constexpr std::size_t kLfOffset = kHfOffset + kChannelHeaderSize;
    static constexpr std::size_t kSelectorOffset = kLfOffset + kChannelHeaderSize;
    static constexpr std::size_t kStatusOffset = kSelectorOffset + 1;
    static constexpr std::size_t kColumnBytes = kStatusOffset + 1;

    std::uint8_t* Column(int c) { return m_bytes.data() + static_cast<std::size_t>(c) * kColumnBytes; }
    const std::uint8_t* Column(int c) const { return m_bytes.data() + static_cast<std::size_t>(c) * kColumnBytes; }

    std::vector<std::uint8_t> m_bytes;
    int m_columns = 0;
};

}  // namespace velmora
