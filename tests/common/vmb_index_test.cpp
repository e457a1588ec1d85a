/*
 * Tests how VmbFileIndex turns a raw index block into per-entry record extents. Each test encodes
 * entries with EncodeVmbIndexEntry into a zeroed buffer of kVmbIndexSize bytes and calls Load with
 * a file size. It then reads back the counts and Extent results. An extent starts at the entry's
 * offset and ends at the next filled entry's offset, or at the end of the file for the last filled
 * entry. Extent refuses any span that could not hold a record, or that is larger than the capacity
 * it is given.
 */
#include "common/vmb_index.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

namespace velmora {
namespace {

// An index with one ping entry per offset (0 stands for an all-zero entry).
std::unique_ptr<VmbFileIndex> IndexOf(std::initializer_list<std::uint32_t> offsets, std::uint64_t fileSize,
                                      std::uint8_t type = kPingRecordType) {
    auto bytes = std::make_unique<std::array<std::uint8_t, kVmbIndexSize>>();
    bytes->fill(0);
    // Entry position, advanced for every listed offset, including a 0, so each offset lands at its
    // own index in the list.
    std::size_t e = 0;
    for (const std::uint32_t offset : offsets) {
        // A 0 leaves its entry as all-zero bytes; no type byte is written for it either.
        if (offset != 0) {
            VmbIndexEntry entry;
            entry.offset = offset;
            entry.recordType = type;
            EncodeVmbIndexEntry(entry, std::span<std::uint8_t, kVmbIndexEntrySize>(
                                           bytes->data() + e * kVmbIndexEntrySize, kVmbIndexEntrySize));
        }
        ++e;
    }
    auto index = std::make_unique<VmbFileIndex>();
    index->Load(*bytes, fileSize);
    return index;
}

constexpr std::uint32_t kFirst = kVmbFirstRecordOffset;

TEST(VmbFileIndex, ExtentsRunToTheNextEntryOrTheEndOfTheFile) {
    // Expected lengths are the differences between offsets: 100 - 0 = 100, 250 - 100 = 150, and
    // for the last entry the file end 400 - 250 = 150.
    const auto index = IndexOf({kFirst, kFirst + 100, kFirst + 250}, kFirst + 400);
    EXPECT_EQ(index->FilledCount(), 3u);
    EXPECT_EQ(index->PingCount(), 3u);
    const std::uint64_t lengths[] = {100, 150, 150};
    for (std::size_t e = 0; e < 3; ++e) {
        // 6625 is only the capacity passed to Extent; every length here is well below it.
        const VmbRecordExtent extent = index->Extent(e, 6625);
        EXPECT_TRUE(extent.ok()) << e;
        EXPECT_EQ(extent.length, lengths[e]) << e;
    }
}

TEST(VmbFileIndex, ImpossibleExtentsAreRefusedBeforeAnyRead) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> offsets;
        std::uint64_t fileSize;
        std::size_t entry;
        std::uint64_t capacity;
        VmbExtentStatus status;
    };
    // Only entry c.entry is checked in each case. For example, "next offset past the end" asks for
    // entry 0, whose next offset kFirst + 90 lies 40 bytes beyond a file of kFirst + 50 bytes.
    const Case cases[] = {
        {"offset inside the index", {100, kFirst + 10}, kFirst + 20, 0, 6625, VmbExtentStatus::OffsetBeforeRecords},
        {"offset at the end", {kFirst, kFirst + 50}, kFirst + 50, 1, 6625, VmbExtentStatus::OffsetPastEnd},
        {"offset far past the end", {kFirst, 0xFFFFFFF0}, kFirst + 50, 1, 6625, VmbExtentStatus::OffsetPastEnd},
        {"next offset equal", {kFirst + 8, kFirst + 8}, kFirst + 50, 0, 6625, VmbExtentStatus::NextOffsetBackwards},
        {"next offset backwards", {kFirst + 40, kFirst + 8}, kFirst + 50, 0, 6625,
         VmbExtentStatus::NextOffsetBackwards},
        {"next offset past the end", {kFirst, kFirst + 90}, kFirst + 50, 0, 6625, VmbExtentStatus::RunsPastEnd},
        {"longer than the buffer", {kFirst}, kFirst + 6626, 0, 6625, VmbExtentStatus::TooLong},
        {"exactly the buffer", {kFirst}, kFirst + 6625, 0, 6625, VmbExtentStatus::Ok},
        // A difference beyond 16 bits is not cut to a short length.
        {"beyond 16 bits", {kFirst, kFirst + 65536 + 10}, kFirst + 70000, 0, 6625, VmbExtentStatus::TooLong},
    };
    for (const Case& c : cases) {
        // A fresh zeroed buffer per case keeps entries from an earlier case out of the next index.
        auto bytes = std::make_unique<std::array<std::uint8_t, kVmbIndexSize>>();
        bytes->fill(0);
        for (std::size_t e = 0; e < c.offsets.size(); ++e) {
            VmbIndexEntry entry;
            entry.offset = c.offsets[e];
            entry.recordType = kPingRecordType;
            EncodeVmbIndexEntry(entry, std::span<std::uint8_t, kVmbIndexEntrySize>(
                                           bytes->data() + e * kVmbIndexEntrySize, kVmbIndexEntrySize));
        }
        VmbFileIndex index;
        index.Load(*bytes, c.fileSize);
        EXPECT_EQ(index.Extent(c.entry, c.capacity).status, c.status) << c.what;
    }
}

TEST(VmbFileIndex, FilledPartEndsAtTheFirstZeroEntry) {
    // The zero at position 2 ends the filled part. The two nonzero entries after it are counted as
    // strays, not as filled.
    const auto index = IndexOf({kFirst, kFirst + 10, 0, kFirst + 30, kFirst + 40}, kFirst + 50);
    EXPECT_EQ(index->FilledCount(), 2u);
    EXPECT_EQ(index->StrayCount(), 2u);
    // The last filled record runs to the end of the file, not to a stray entry.
    EXPECT_EQ(index->Extent(1, 6625).length, 40u);
    // Entry 3 holds a ping type but lies beyond the filled part, so it is not reported as a ping.
    EXPECT_FALSE(index->IsPing(3));
}

TEST(VmbFileIndex, EntriesOfOtherTypesAreNotPingsButStillBoundTheRecordBefore) {
    auto bytes = std::make_unique<std::array<std::uint8_t, kVmbIndexSize>>();
    bytes->fill(0);
    const std::uint8_t types[] = {kPingRecordType, 0x11, kPingRecordType};
    for (std::size_t e = 0; e < 3; ++e) {
        VmbIndexEntry entry;
        // Offsets kFirst, kFirst + 10 and kFirst + 20, with the entry at position 1 typed 0x11.
        entry.offset = kFirst + static_cast<std::uint32_t>(e) * 10;
        entry.recordType = types[e];
        EncodeVmbIndexEntry(entry, std::span<std::uint8_t, kVmbIndexEntrySize>(
                                       bytes->data() + e * kVmbIndexEntrySize, kVmbIndexEntrySize));
    }
    VmbFileIndex index;
    index.Load(*bytes, kFirst + 30);
    EXPECT_EQ(index.FilledCount(), 3u);
    EXPECT_EQ(index.PingCount(), 2u);
    EXPECT_FALSE(index.IsPing(1));
    // Entry 0 ends at the 0x11 entry's offset, 10 bytes on, even though that entry is not a ping.
    EXPECT_EQ(index.Extent(0, 6625).length, 10u);
}

TEST(VmbFileIndex, EmptyAndFullIndexes) {
    // With no offsets the buffer stays all zero, so the very first entry ends the filled part.
    EXPECT_EQ(IndexOf({}, kFirst)->FilledCount(), 0u);
    auto bytes = std::make_unique<std::array<std::uint8_t, kVmbIndexSize>>();
    // Every one of the kVmbIndexEntries entries is written, 3 bytes apart, so no zero entry ends
    // the filled part early.
    for (std::size_t e = 0; e < kVmbIndexEntries; ++e) {
        VmbIndexEntry entry;
        entry.offset = kFirst + static_cast<std::uint32_t>(e) * 3;
        entry.recordType = kPingRecordType;
        EncodeVmbIndexEntry(entry, std::span<std::uint8_t, kVmbIndexEntrySize>(
                                       bytes->data() + e * kVmbIndexEntrySize, kVmbIndexEntrySize));
    }
    VmbFileIndex index;
    index.Load(*bytes, kFirst + 512 * 3 + 7);
    EXPECT_EQ(index.FilledCount(), 512u);
    // Entry 511 sits at kFirst + 1533 and the file ends at kFirst + 1543, which gives 10.
    EXPECT_EQ(index.Extent(511, 6625).length, 10u);  // the last one runs to the end of the file
}

}  // namespace
}  // namespace velmora
