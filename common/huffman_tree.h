#pragma once
// The code tree of the Huffman block codec, built from the 256 scaled byte
// counts of a block's count table (the end-of-stream symbol always counts 1).
//
// Node numbering is part of the format: nodes 0-255 are the byte symbols, 256
// the end-of-stream symbol, 257-512 the inner nodes in the order they are made.
// Each step joins the two live nodes that come first in (count, index) order:
// child 0 the first, child 1 the second. Nodes of count 0 take no part. This is
// exactly what scanning all nodes in index order with strict comparisons picks.

#include <cstdint>

namespace velmora {

inline constexpr int kHuffmanEndOfStream = 256;
inline constexpr int kHuffmanSymbols = 257;
inline constexpr int kHuffmanNodes = 513;  // 0..512; the scan's sentinel 513 is not needed here

// The longest code any count table can give. Scaled counts are at most 255 (a
// compressor writes at most 254), so a tree weighs at most 256 x 255 + 1 = 65281.
// A leaf at depth L needs a tree of weight at least Fibonacci(L + 2), and
// Fibonacci(25) = 75025 > 65281, so L <= 22. See docs/huffman.md.
inline constexpr int kHuffmanMaxCodeLength = 22;

struct HuffmanTree {
    std::int16_t child0[kHuffmanNodes];  // valid for inner nodes 257..root
    std::int16_t child1[kHuffmanNodes];
    int root = kHuffmanEndOfStream;      // 256 when only the end-of-stream symbol is present
};

// Builds the tree of the given counts; returns the root.
int BuildHuffmanTree(const std::uint8_t (&counts)[256], HuffmanTree& tree);

// A code as the encoder uses it: the code bits above 5 bits of length,
// (bits << 5) | length. Length 0: the symbol has no code.
using HuffmanPackedCode = std::uint32_t;
inline constexpr std::uint32_t HuffmanCodeLength(HuffmanPackedCode c) { return c & 31u; }
inline constexpr std::uint32_t HuffmanCodeBits(HuffmanPackedCode c) { return c >> 5; }

// Code of every symbol, from the root: child 0 adds a 0 bit, child 1 a 1 bit.
// Fills codes[0..256] and, for inner nodes, innerCodes[257..root] the same way
// (the decoder needs the inner nodes' prefixes). Returns the longest code length.
int AssignHuffmanCodes(const HuffmanTree& tree, HuffmanPackedCode (&codes)[kHuffmanSymbols],
                       HuffmanPackedCode (&innerCodes)[kHuffmanNodes]);

}  // namespace velmora
