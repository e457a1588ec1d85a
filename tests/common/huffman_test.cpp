#include "common/huffman.h"
#include "common/huffman_counts.h"
#include "common/huffman_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "bench/huffman/record_generator.h"
#include "huffman_reference.h"

namespace velmora {
void PrintTo(HuffmanBlockStatus status, std::ostream* os) { *os << HuffmanBlockStatusName(status); }
}  // namespace velmora

namespace {

using velmora::CHuffman;
using velmora::HuffmanBlockStatus;
using velmora::kHuffmanMaxBlockLength;
using velmora::kHuffmanMaxCodeLength;
using velmora::kHuffmanMaxRecordLength;
using Bytes = std::vector<std::uint8_t>;

Bytes Coded(const CHuffman& c) { return {c.CodedData(), c.CodedData() + c.CodedLength()}; }
Bytes Expanded(const CHuffman& e) { return {e.ExpandedData(), e.ExpandedData() + e.ExpandedLength()}; }
Bytes Text(const std::string& s) { return {s.begin(), s.end()}; }

Bytes Compress(CHuffman& c, const Bytes& record) {
    EXPECT_TRUE(c.CompressDataBuffer(record.data(), record.size()));
    return Coded(c);
}

Bytes Generated(velmora::bench::PingRecordGenerator& g) {
    Bytes r(velmora::bench::kMaxGeneratedRecordLength);
    r.resize(g.Next(r.data()));
    return r;
}

// ---- the coded block format, from a fresh compressor ----

struct BlockCase {
    const char* what;
    Bytes record;
    Bytes block;
};

TEST(HuffmanCompress, FreshCompressorGivesTheDocumentedBlocks) {
    const BlockCase cases[] = {
        {"abc: one run, codes 00 01 10 and 11 for the end", Text("abc"), {0x61, 0x63, 0x01, 0x01, 0x01, 0x00, 0x1B}},
        {"empty record: byte 0 forced to count 1, end code 1", {}, {0x00, 0x00, 0x01, 0x00, 0x80}},
        // Equal counts: the lower symbol is child 0. 3 and 7 join first (3 -> 10, 7 -> 11),
        // the end of stream comes last among the count-1 leaves and gets 0.
        // A gap of three zeros (4, 5, 6) starts a new run.
        {"equal counts, gap of three zeros", {7, 3}, {0x03, 0x03, 0x01, 0x07, 0x07, 0x01, 0x00, 0xE0}},
        {"gap of two zeros joins the runs", {10, 13}, {0x0A, 0x0D, 0x01, 0x00, 0x00, 0x01, 0x00, 0xB0}},
        {"gap of three zeros splits them", {10, 14}, {0x0A, 0x0A, 0x01, 0x0E, 0x0E, 0x01, 0x00, 0xB0}},
        // 255 alone: it and the end of stream both count 1; 255 is child 0.
        {"only byte 255", {255}, {0xFF, 0xFF, 0x01, 0x00, 0x40}},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        CHuffman compressor(1);
        EXPECT_EQ(Compress(compressor, c.record), c.block);
        CHuffman expander(0);
        EXPECT_TRUE(expander.ExpandDataBuffer(c.block.data(), c.block.size()));
        EXPECT_EQ(Expanded(expander), c.record);
        EXPECT_EQ(expander.InputBytes(), c.block.size());
    }
}

TEST(HuffmanCompress, ByteValuesAllPresentGiveOneRunOverAll) {
    Bytes record(256);
    for (int i = 0; i < 256; ++i) {
        record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    }
    CHuffman compressor(1);
    const Bytes block = Compress(compressor, record);
    ASSERT_GT(block.size(), 259u);
    EXPECT_EQ(block[0], 0x00);
    EXPECT_EQ(block[1], 0xFF);
    EXPECT_TRUE(std::all_of(block.begin() + 2, block.begin() + 258, [](std::uint8_t b) { return b == 1; }));
    EXPECT_EQ(block[258], 0x00);
    CHuffman expander(0);
    EXPECT_TRUE(expander.ExpandDataBuffer(block.data(), block.size()));
    EXPECT_EQ(Expanded(expander), record);
}

TEST(HuffmanCompress, CountsAccumulateOverRecords) {
    CHuffman compressor(1);
    CHuffman expander(0);
    const Bytes abc = Text("abc");
    const Bytes first = Compress(compressor, abc);
    const Bytes second = Compress(compressor, abc);
    // Counts 2, 2, 2 now: the end of stream joins a first (00, 01), then b and c (10, 11).
    EXPECT_EQ(second, (Bytes{0x61, 0x63, 0x02, 0x02, 0x02, 0x00, 0x6C}));
    EXPECT_NE(first, second);
    for (const Bytes* block : {&first, &second}) {
        EXPECT_TRUE(expander.ExpandDataBuffer(block->data(), block->size()));
        EXPECT_EQ(Expanded(expander), abc);
    }
    EXPECT_EQ(compressor.RawCounts()['a'], 2u);

    // An empty record leaves byte 0 counted once for every later block: its run
    // stays in the table, and b = 00, c = 01, end = 10, byte 0 = 110, a = 111.
    CHuffman afterEmpty(1);
    Compress(afterEmpty, {});
    EXPECT_EQ(Compress(afterEmpty, abc), (Bytes{0x00, 0x00, 0x01, 0x61, 0x63, 0x01, 0x01, 0x01, 0x00, 0xE3, 0x00}));
    EXPECT_EQ(afterEmpty.RawCounts()[0], 1u);
}

TEST(HuffmanCompress, RefusesWhatItCannotCode) {
    CHuffman compressor(1);
    Bytes longest(kHuffmanMaxRecordLength, 0x42);
    Bytes tooLong(kHuffmanMaxRecordLength + 1, 0x42);

    EXPECT_FALSE(compressor.CompressDataBuffer(tooLong.data(), tooLong.size()));
    EXPECT_EQ(compressor.CodedLength(), 0u);
    EXPECT_EQ(compressor.RawCounts()[0x42], 0u) << "a refused record must not count";
    EXPECT_FALSE(compressor.CompressDataBuffer(nullptr, 10));
    EXPECT_TRUE(compressor.CompressDataBuffer(longest.data(), longest.size()));
    EXPECT_GT(compressor.CodedLength(), 0u);

    CHuffman expander(0);
    EXPECT_FALSE(expander.CompressDataBuffer(longest.data(), longest.size()));
    EXPECT_EQ(expander.RawCounts(), nullptr);
    const Bytes block = Coded(compressor);
    EXPECT_FALSE(compressor.ExpandDataBuffer(block.data(), block.size()));
}

// ---- the fast parts against the literal rules ----

// Count vectors of the shapes that matter for the tie-breaks.
std::vector<Bytes> CountShapes() {
    std::vector<Bytes> shapes;
    shapes.push_back(Bytes(256, 0));    // only the end of stream
    shapes.push_back(Bytes(256, 1));    // all equal to the end of stream
    shapes.push_back(Bytes(256, 254));  // all equal, the largest a compressor writes
    shapes.push_back(Bytes(256, 255));  // the largest a table can carry
    Bytes one(256, 0);
    one[200] = 7;
    shapes.push_back(one);
    Bytes fib(256, 0);
    const int f[] = {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};
    for (int i = 0; i < 13; ++i) {
        fib[static_cast<std::size_t>(i * 19)] = static_cast<std::uint8_t>(f[i]);
    }
    shapes.push_back(fib);
    velmora::bench::SplitMix64 rng(11);
    for (int n = 0; n < 300; ++n) {
        Bytes c(256);
        const std::uint32_t top = 1 + rng.Below(255);
        const std::uint32_t zeroOneIn = rng.Below(4);
        for (auto& v : c) {
            v = static_cast<std::uint8_t>(zeroOneIn != 0 && rng.Below(zeroOneIn + 1) == 0 ? 0 : rng.Below(top + 1));
        }
        shapes.push_back(c);
    }
    return shapes;
}

TEST(HuffmanTree, FastBuildPicksTheSamePairsAsTheScan) {
    for (const Bytes& shape : CountShapes()) {
        std::uint8_t counts[256];
        std::copy(shape.begin(), shape.end(), counts);
        velmora::HuffmanTree fast;
        velmora::BuildHuffmanTree(counts, fast);
        velmora::test::ReferenceTree slow;
        for (int i = 0; i < 256; ++i) {
            slow.nodes[i].count = counts[i];
        }
        slow.nodes[256].count = 1;
        velmora::test::ReferenceBuildTree(slow);
        ASSERT_EQ(fast.root, slow.root);
        for (int n = 257; n <= fast.root; ++n) {
            ASSERT_EQ(fast.child0[n], slow.nodes[n].child0) << "node " << n;
            ASSERT_EQ(fast.child1[n], slow.nodes[n].child1) << "node " << n;
        }
    }
}

TEST(HuffmanCounts, ScalingMatchesPlainDivision) {
    velmora::bench::SplitMix64 rng(5);
    // Largest counts around every size the division takes a different path for.
    const std::uint64_t tops[] = {0,           1,          254,         255,           256,
                                  100000,      UINT32_MAX, 1ull << 32,  (1ull << 32) + 1,
                                  1ull << 45,  UINT64_MAX / 2, UINT64_MAX};
    for (std::uint64_t top : tops) {
        for (int n = 0; n < 40; ++n) {
            std::uint64_t raw[256];
            for (auto& c : raw) {
                const std::uint32_t pick = rng.Below(6);
                c = pick == 0 ? 0 : top == 0 ? 0 : pick == 1 ? 1 : rng.Next() % top;
            }
            raw[rng.Below(256)] = top;
            if (top > 255) {
                // Counts just at and below a multiple of the divisor are the ones
                // a wrong rounding would get wrong.
                const std::uint64_t d = top / 255 + 1;
                raw[17] = d * 3;
                raw[18] = d * 3 - 1;
            }
            std::uint64_t expectRaw[256];
            std::copy(raw, raw + 256, expectRaw);
            std::uint64_t max = *std::max_element(expectRaw, expectRaw + 256);
            if (max == 0) {
                expectRaw[0] = 1;
                max = 1;
            }
            const std::uint64_t divisor = max / 255 + 1;
            std::uint8_t scaled[256];
            velmora::ScaleHuffmanCounts(raw, scaled);
            for (int i = 0; i < 256; ++i) {
                std::uint64_t q = expectRaw[i] / divisor;
                if (q == 0 && expectRaw[i] != 0) {
                    q = 1;
                }
                ASSERT_EQ(scaled[i], q) << "top " << top << " symbol " << i;
            }
            EXPECT_EQ(raw[0], expectRaw[0]);
        }
    }
}

// One compressor (counts accumulating) against the reference; every block must
// also expand to its record, through one expander shared by all.
void ExpectSameAsReference(const std::vector<Bytes>& records, CHuffman& compressor,
                           velmora::test::ReferenceCompressor& reference, CHuffman& expander) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Bytes& r = records[i];
        const Bytes expected = reference.Compress(r.data(), r.size());
        ASSERT_TRUE(compressor.CompressDataBuffer(r.data(), r.size()));
        ASSERT_EQ(Coded(compressor), expected) << "record " << i << " of " << r.size() << " bytes";
        ASSERT_TRUE(expander.ExpandDataBuffer(expected.data(), expected.size())) << "record " << i;
        ASSERT_EQ(Expanded(expander), r) << "record " << i;
        ASSERT_EQ(expander.InputBytes(), expected.size());
    }
}

TEST(HuffmanEquivalence, GeneratedPingRecords) {
    velmora::bench::PingRecordGenerator generator(3);
    std::vector<Bytes> records;
    for (int i = 0; i < 3000; ++i) {
        records.push_back(Generated(generator));
    }
    CHuffman compressor(1);
    CHuffman expander(0);
    velmora::test::ReferenceCompressor reference;
    ExpectSameAsReference(records, compressor, reference, expander);
}

// Records of every shape the codec meets: empty, one byte, one value, two,
// all 256, skewed, uniform, long runs, and the longest the codec takes.
std::vector<Bytes> RandomRecords(std::uint64_t seed, int count) {
    velmora::bench::SplitMix64 rng(seed);
    std::vector<Bytes> records;
    for (int n = 0; n < count; ++n) {
        const std::uint32_t kind = rng.Below(8);
        std::size_t length = rng.Below(4) == 0 ? rng.Below(8) : rng.Below(kHuffmanMaxRecordLength + 1);
        if (rng.Below(20) == 0) {
            length = kHuffmanMaxRecordLength;
        }
        Bytes r(length);
        const auto base = static_cast<std::uint8_t>(rng.Below(256));
        for (std::size_t i = 0; i < length; ++i) {
            std::uint32_t v = 0;
            switch (kind) {
                case 0: v = base; break;
                case 1: v = rng.Below(2) ? base : 255 - base; break;
                case 2: v = static_cast<std::uint32_t>(i); break;
                case 3: v = rng.Below(256); break;
                case 4: {  // geometric: most values small
                    v = 0;
                    while (v < 255 && rng.Below(3) != 0) {
                        ++v;
                    }
                    break;
                }
                case 5: v = (i / (1 + rng.Below(50))) & 0xFF; break;
                case 6: v = base + rng.Below(4); break;
                default: v = rng.Below(16) == 0 ? rng.Below(256) : base; break;
            }
            r[i] = static_cast<std::uint8_t>(v);
        }
        records.push_back(std::move(r));
    }
    return records;
}

TEST(HuffmanEquivalence, RandomRecordsAccumulatedAndFresh) {
    const std::vector<Bytes> records = RandomRecords(7, 400);
    CHuffman expander(0);
    {
        CHuffman compressor(1);
        velmora::test::ReferenceCompressor reference;
        ExpectSameAsReference(records, compressor, reference, expander);
    }
    for (std::size_t i = 0; i < records.size(); i += 7) {
        CHuffman compressor(1);
        velmora::test::ReferenceCompressor reference;
        ExpectSameAsReference({records[i]}, compressor, reference, expander);
    }
}

TEST(HuffmanEquivalence, LargeAccumulatedCounts) {
    // A compressor that has run for days: counts past 32 bits, where a 32-bit
    // count would have wrapped.
    const std::vector<Bytes> records = RandomRecords(9, 60);
    velmora::bench::SplitMix64 rng(13);
    CHuffman expander(0);
    for (std::uint64_t top : {std::uint64_t{70000}, std::uint64_t{UINT32_MAX} - 5000, std::uint64_t{1} << 40}) {
        std::uint64_t seed[256];
        for (auto& c : seed) {
            c = rng.Below(5) == 0 ? 0 : rng.Next() % top;
        }
        CHuffman compressor(1);
        velmora::test::ReferenceCompressor reference;
        compressor.SetRawCounts(seed);
        std::copy(seed, seed + 256, reference.RawCounts());
        ExpectSameAsReference(records, compressor, reference, expander);
    }
}

// ---- expansion of damaged and hostile blocks ----

struct Expansion {
    Bytes record;
    HuffmanBlockStatus status;
    std::size_t inputBytes;
};

Expansion Expand(CHuffman& expander, const Bytes& block) {
    const bool complete = expander.ExpandDataBuffer(block.data(), block.size());
    EXPECT_EQ(complete, expander.EndOfStreamSeen());
    EXPECT_EQ(complete, expander.Status() == HuffmanBlockStatus::Complete);
    return {Expanded(expander), expander.Status(), expander.InputBytes()};
}

void ExpectSameAsReferenceExpander(CHuffman& expander, const Bytes& block) {
    const Expansion got = Expand(expander, block);
    const velmora::test::ReferenceExpansion want = velmora::test::ReferenceExpand(block.data(), block.size());
    ASSERT_EQ(got.status, want.status) << "block of " << block.size() << " bytes";
    ASSERT_EQ(got.record, want.record) << "block of " << block.size() << " bytes";
    ASSERT_EQ(got.inputBytes, want.inputBytes) << "block of " << block.size() << " bytes";
}

struct MalformedCase {
    const char* what;
    Bytes block;
    HuffmanBlockStatus status;
    std::size_t produced;
};

TEST(HuffmanExpand, MalformedBlocksEndCleanly) {
    Bytes endless = {0x00, 0x00, 0x01, 0x00};  // byte 0 is code 0: every 0 bit is a byte
    endless.resize(4 + kHuffmanMaxRecordLength / 8 + 100, 0x00);
    const MalformedCase cases[] = {
        {"empty block", {}, HuffmanBlockStatus::BadCountTable, 0},
        {"one byte", {0x05}, HuffmanBlockStatus::BadCountTable, 0},
        {"run ends below its start", {0x05, 0x03, 1, 1, 1, 0}, HuffmanBlockStatus::BadCountTable, 0},
        {"run past the block's end", {0x00, 0x05, 1, 1, 1}, HuffmanBlockStatus::BadCountTable, 0},
        {"no terminator", {0x00, 0x00, 0x01}, HuffmanBlockStatus::BadCountTable, 0},
        {"next run does not start above the last", {0x10, 0x10, 1, 0x08, 0x09, 1, 1, 0}, HuffmanBlockStatus::BadCountTable, 0},
        {"next run's last symbol missing", {0x10, 0x10, 1, 0x20}, HuffmanBlockStatus::BadCountTable, 0},
        {"table but no code bits", {0x00, 0x00, 0x01, 0x00}, HuffmanBlockStatus::Truncated, 0},
        {"no end-of-stream code", {0x00, 0x00, 0x01, 0x00, 0x00}, HuffmanBlockStatus::Truncated, 8},
        {"all counts zero: only the end of stream", {0x00, 0x00, 0x00, 0x00}, HuffmanBlockStatus::Complete, 0},
        {"more bytes than any record", endless, HuffmanBlockStatus::RecordTooLong, kHuffmanMaxRecordLength},
    };
    CHuffman expander(0);
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Expansion got = Expand(expander, c.block);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.record.size(), c.produced);
        ExpectSameAsReferenceExpander(expander, c.block);
    }
}

TEST(HuffmanExpand, EveryTruncationOfABlockStopsAtItsEnd) {
    velmora::bench::PingRecordGenerator generator(21);
    CHuffman compressor(1);
    CHuffman expander(0);
    for (int n = 0; n < 3; ++n) {
        const Bytes record = Generated(generator);
        const Bytes block = Compress(compressor, record);
        // The stored block sits in a buffer that goes on past it: what follows
        // must make no difference.
        Bytes stored = block;
        stored.resize(block.size() + 64, 0xA5);
        std::memcpy(expander.CodedBuffer(), stored.data(), stored.size());
        for (std::size_t length = 0; length < block.size(); ++length) {
            expander.ExpandDataBuffer(length);
            ASSERT_NE(expander.Status(), HuffmanBlockStatus::Complete) << "length " << length;
            ASSERT_LE(expander.InputBytes(), length);
            const Bytes got = Expanded(expander);
            ASSERT_TRUE(std::equal(got.begin(), got.end(), record.begin())) << "length " << length;
            const auto want = velmora::test::ReferenceExpand(block.data(), length);
            ASSERT_EQ(expander.Status(), want.status) << "length " << length;
            ASSERT_EQ(got, want.record) << "length " << length;
        }
        // A stored length longer than the block: the block still ends at its end code.
        EXPECT_TRUE(expander.ExpandDataBuffer(stored.size()));
        EXPECT_EQ(Expanded(expander), record);
        EXPECT_EQ(expander.InputBytes(), block.size());
    }
}

TEST(HuffmanExpand, RandomGarbageMatchesTheBoundedRules) {
    velmora::bench::SplitMix64 rng(17);
    CHuffman expander(0);
    for (int n = 0; n < 3000; ++n) {
        Bytes block(rng.Below(n % 10 == 0 ? 3000 : 80));
        for (auto& b : block) {
            b = static_cast<std::uint8_t>(rng.Below(256));
        }
        if (block.size() > 3 && rng.Below(2) == 0) {
            // A well-formed table so that the code bits get decoded too.
            const auto first = static_cast<std::uint8_t>(rng.Below(200));
            const auto last = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, first + rng.Below(56)));
            const std::size_t table = 2u + (last - first + 1u) + 1u;
            block.resize(std::max(block.size(), table + rng.Below(200)));
            block[0] = first;
            block[1] = last;
            block[table - 1] = 0;
        }
        ExpectSameAsReferenceExpander(expander, block);
    }
}

TEST(HuffmanExpand, BlockLongerThanTheCodedBufferIsCut) {
    CHuffman expander(0);
    Bytes huge(expander.CodedCapacity() + 100, 0x00);
    huge[2] = 0x01;  // table 00 00 01 00: every 0 bit is byte 0
    EXPECT_FALSE(expander.ExpandDataBuffer(huge.data(), huge.size()));
    EXPECT_EQ(expander.Status(), HuffmanBlockStatus::RecordTooLong);
    EXPECT_EQ(expander.ExpandedLength(), kHuffmanMaxRecordLength);
}

// ---- the longest codes and the longest blocks ----

// Counts whose tree is as deep as we have been able to make it with counts of
// at most 254: byte 0 with count 1 at the bottom of a chain 1, 2, 3, 5, ... 89
// in which each count exceeds the chain's weight two steps back (a leaf wins a
// tie against an inner node, so equal would break the chain), then 128 leaves
// of 254 that halve level by level while the chain joins one node per level.
std::uint8_t DeepestCounts(std::size_t i) {
    const std::uint8_t chain[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};
    if (i < 10) {
        return chain[i];
    }
    return i < 10 + 128 ? 254 : 0;
}
constexpr int kDeepestCode = 18;

TEST(HuffmanWorstCase, DeepestTreeStaysWithinTheBound) {
    std::uint8_t counts[256];
    for (std::size_t i = 0; i < 256; ++i) {
        counts[i] = DeepestCounts(i);
    }
    velmora::HuffmanTree tree;
    velmora::BuildHuffmanTree(counts, tree);
    velmora::HuffmanPackedCode codes[velmora::kHuffmanSymbols];
    velmora::HuffmanPackedCode inner[velmora::kHuffmanNodes];
    EXPECT_EQ(velmora::AssignHuffmanCodes(tree, codes, inner), kDeepestCode);
    EXPECT_EQ(velmora::HuffmanCodeLength(codes[0]), static_cast<std::uint32_t>(kDeepestCode));
    EXPECT_LE(kDeepestCode, kHuffmanMaxCodeLength);
    // The bound itself: a leaf at depth L needs a tree of weight Fibonacci(L + 2).
    std::uint64_t a = 1, b = 1;  // Fibonacci(1), Fibonacci(2)
    for (int i = 3; i <= kHuffmanMaxCodeLength + 3; ++i) {
        const std::uint64_t c = a + b;
        a = b;
        b = c;
    }
    EXPECT_GT(b, 256u * 255u + 1u) << "Fibonacci(" << kHuffmanMaxCodeLength + 3 << ")";
}

TEST(HuffmanWorstCase, LongestRecordOfTheDeepestSymbolFitsAndExpands) {
    // Raw counts that scale (divisor 10000) to exactly the deepest tree's counts
    // once the record's 6625 bytes of symbol 0 are added.
    constexpr std::uint64_t kDivisor = 10000;
    std::uint64_t seed[256];
    for (std::size_t i = 0; i < 256; ++i) {
        seed[i] = DeepestCounts(i) * kDivisor;
    }
    seed[0] -= kHuffmanMaxRecordLength;
    seed[10] = 255 * kDivisor - 1;  // the largest: divisor = largest / 255 + 1
    const Bytes record(kHuffmanMaxRecordLength, 0x00);

    CHuffman compressor(1);
    compressor.SetRawCounts(seed);
    velmora::test::ReferenceCompressor reference;
    std::copy(seed, seed + 256, reference.RawCounts());
    const Bytes block = Compress(compressor, record);
    EXPECT_EQ(block, reference.Compress(record.data(), record.size()));

    // Table 2 + 138 counts + terminator; then 6625 codes of 18 bits and the end code.
    velmora::HuffmanTree tree;
    std::uint8_t counts[256];
    for (std::size_t i = 0; i < 256; ++i) {
        counts[i] = DeepestCounts(i);
    }
    velmora::BuildHuffmanTree(counts, tree);
    velmora::HuffmanPackedCode codes[velmora::kHuffmanSymbols];
    velmora::HuffmanPackedCode inner[velmora::kHuffmanNodes];
    velmora::AssignHuffmanCodes(tree, codes, inner);
    const std::size_t bits = kHuffmanMaxRecordLength * kDeepestCode + velmora::HuffmanCodeLength(codes[256]);
    EXPECT_EQ(block.size(), 2 + 138 + 1 + (bits + 7) / 8);
    EXPECT_LE(block.size(), kHuffmanMaxBlockLength);
    EXPECT_GT(block.size(), 3430u) << "the old buffer size would have been overrun";

    CHuffman expander(0);
    EXPECT_TRUE(expander.ExpandDataBuffer(block.data(), block.size()));
    EXPECT_EQ(Expanded(expander), record);
    // Cut anywhere in the long codes: the tree walk past the lookup table stops at the end too.
    for (std::size_t cut : {block.size() - 1, block.size() - 2, std::size_t{200}, std::size_t{150}}) {
        ExpectSameAsReferenceExpander(expander, Bytes(block.begin(), block.begin() + static_cast<long>(cut)));
    }
}

}  // namespace
