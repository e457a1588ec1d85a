#pragma once
// Lookup tables of the Huffman decoder. The next kHuffmanLookupBits bits of
// the stream index both tables:
// - the symbol table gives the one symbol whose code starts there and the
//   code's length; codes longer than the table (only very uncommon symbols)
//   give the inner node reached after kHuffmanLookupBits bits, from which the
//   decoder walks the tree bit by bit;
// - the run table gives up to three whole byte codes that start there, so that
//   one lookup most often yields two or three bytes.

#include "common/huffman_tree.h"

#include <cstdint>

namespace velmora {

inline constexpr unsigned kHuffmanLookupBits = 11;
inline constexpr unsigned kHuffmanDecodeTableSize = 1u << kHuffmanLookupBits;

// Symbol table entry: (length << 16) | symbol. Symbol 0-255: a byte; 256: the
// end of stream; 257 and above: an inner node, the code being longer than the table.
using HuffmanDecodeEntry = std::uint32_t;
inline constexpr unsigned HuffmanDecodeSymbol(HuffmanDecodeEntry e) { return e & 0xFFFFu; }
inline constexpr unsigned HuffmanDecodeLength(HuffmanDecodeEntry e) { return e >> 16; }

// Run table entry: bits 0-5 the bits the run takes, bits 6-7 how many bytes
// (1 to 3; 0 when the first code there is the end of stream or longer than the
// table), bits 8-31 the bytes, first in bits 8-15.
using HuffmanRunEntry = std::uint32_t;
inline constexpr unsigned HuffmanRunBits(HuffmanRunEntry e) { return e & 63u; }
inline constexpr unsigned HuffmanRunCount(HuffmanRunEntry e) { return (e >> 6) & 3u; }
inline constexpr std::uint32_t HuffmanRunBytes(HuffmanRunEntry e) { return e >> 8; }

struct HuffmanDecodeTables {
    HuffmanDecodeEntry symbols[kHuffmanDecodeTableSize];
    HuffmanRunEntry runs[kHuffmanDecodeTableSize];
};

// Fills both tables from a tree with at least one inner node and the codes
// AssignHuffmanCodes gave it.
void BuildHuffmanDecodeTables(const HuffmanTree& tree, const HuffmanPackedCode (&codes)[kHuffmanSymbols],
                              const HuffmanPackedCode (&innerCodes)[kHuffmanNodes], HuffmanDecodeTables& tables);

}  // namespace velmora
