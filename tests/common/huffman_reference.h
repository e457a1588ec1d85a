#pragma once
// A plain, literal implementation of the Huffman block codec, used only by the
// tests as the oracle the fast CHuffman must match byte for byte: the tree is
// rebuilt by linear scans with strict comparisons, codes are assigned by
// recursion and bits are written and read one at a time.
//
// Like CHuffman, it keeps 64-bit raw counts (they never wrap) and bounds the
// expander by the stored block's length and the largest record (see
// docs/huffman.md).

#include "common/huffman.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::test {

struct ReferenceNode {
    std::uint32_t count = 0;
    std::uint32_t savedCount = 0;
    int child0 = 0;
    int child1 = 0;
};

// Node table as the codec uses it: 0-255 bytes, 256 end of stream, 257-512
// inner nodes, 513 the sentinel.
struct ReferenceTree {
    ReferenceNode nodes[514];
    int root = 0;
};

// Builds the tree from the node counts already in tree.nodes[0..256] by the
// scan rules; returns the root.
int ReferenceBuildTree(ReferenceTree& tree);

// Code length of every symbol 0-256 in the tree (0 for symbols not in it).
std::vector<int> ReferenceCodeLengths(const ReferenceTree& tree);

class ReferenceCompressor {
public:
    ReferenceCompressor();
    // The coded block of one record; counts accumulate over calls.
    std::vector<std::uint8_t> Compress(const std::uint8_t* data, std::size_t length);
    std::uint64_t* RawCounts() { return m_counts; }

private:
    void ScaleCounts();
    void WriteCountTable();
    void AssignCodes(std::uint32_t code, int bits, int node);
    void OutputBits(std::uint32_t code, int count);

    std::uint64_t m_counts[256] = {};
    ReferenceTree m_tree;
    std::uint32_t m_code[257] = {};
    int m_codeBits[257] = {};
    std::vector<std::uint8_t> m_out;
    std::uint8_t m_mask = 0x80;
    std::uint32_t m_rack = 0;
};

struct ReferenceExpansion {
    std::vector<std::uint8_t> record;
    HuffmanBlockStatus status = HuffmanBlockStatus::Complete;
    std::size_t inputBytes = 0;  // coded bytes touched
};

// Expands one stored block of the given length; at most maxRecord bytes are produced.
ReferenceExpansion ReferenceExpand(const std::uint8_t* block, std::size_t length,
                                   std::size_t maxRecord = kHuffmanMaxRecordLength);

}  // namespace velmora::test
