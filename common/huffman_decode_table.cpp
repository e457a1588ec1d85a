#include "common/huffman_decode_table.h"

#include <algorithm>

namespace velmora {

namespace {

struct ShortCode {
    std::uint32_t bits;
    std::uint32_t length;
    std::uint32_t symbol;
};

inline HuffmanRunEntry RunEntry(unsigned bits, unsigned count, std::uint32_t bytes) {
    return bits | (count << 6) | (bytes << 8);
}

}  // namespace

void BuildHuffmanDecodeTables(const HuffmanTree& tree, const HuffmanPackedCode (&codes)[kHuffmanSymbols],
                              const HuffmanPackedCode (&innerCodes)[kHuffmanNodes], HuffmanDecodeTables& tables) {
    constexpr unsigned K = kHuffmanLookupBits;

    // Every index belongs to exactly one code of at most K bits (all indices
    // that start with it) or to one inner node at depth K, so these fills cover
    // both tables. The run table gets one byte where a byte code starts, and 0
    // (the careful path) where the end of stream or a long code does.
    for (unsigned s = 0; s < kHuffmanSymbols; ++s) {
        const unsigned length = HuffmanCodeLength(codes[s]);
        if (length == 0 || length > K) {
            continue;
        }
        const unsigned spare = K - length;
        const unsigned first = HuffmanCodeBits(codes[s]) << spare;
        std::fill_n(tables.symbols + first, 1u << spare, (length << 16) | s);
        std::fill_n(tables.runs + first, 1u << spare, s < 256 ? RunEntry(length, 1, s) : 0u);
    }
    for (int n = kHuffmanSymbols; n <= tree.root; ++n) {
        if (HuffmanCodeLength(innerCodes[n]) == K) {
            const unsigned at = HuffmanCodeBits(innerCodes[n]);
            tables.symbols[at] = (K << 16) | static_cast<unsigned>(n);
            tables.runs[at] = 0;
        }
    }

    // Byte codes of at most K bits, shortest first, for the run table.
    ShortCode shortCodes[256];
    unsigned shortCount = 0;
    {
        unsigned perLength[K + 2] = {};
        for (unsigned s = 0; s < 256; ++s) {
            const unsigned length = HuffmanCodeLength(codes[s]);
            if (length != 0 && length <= K) {
                ++perLength[length + 1];
            }
        }
        for (unsigned l = 1; l <= K + 1; ++l) {
            perLength[l] += perLength[l - 1];
        }
        for (unsigned s = 0; s < 256; ++s) {
            const unsigned length = HuffmanCodeLength(codes[s]);
            if (length != 0 && length <= K) {
                shortCodes[perLength[length]++] = {HuffmanCodeBits(codes[s]), length, s};
            }
        }
        shortCount = perLength[K];
    }

    // Inside each byte's range of the run table, a second byte wherever its
    // whole code fits in the bits left, and a third inside those.
    for (unsigned i = 0; i < shortCount; ++i) {
        const ShortCode& a = shortCodes[i];
        const unsigned spareA = K - a.length;
        const unsigned baseA = a.bits << spareA;
        for (unsigned j = 0; j < shortCount && shortCodes[j].length <= spareA; ++j) {
            const ShortCode& b = shortCodes[j];
            const unsigned spareB = spareA - b.length;
            const unsigned baseB = baseA + (b.bits << spareB);
            std::fill_n(tables.runs + baseB, 1u << spareB,
                        RunEntry(a.length + b.length, 2, a.symbol | (b.symbol << 8)));
            for (unsigned k = 0; k < shortCount && shortCodes[k].length <= spareB; ++k) {
                const ShortCode& c = shortCodes[k];
                const unsigned spareC = spareB - c.length;
                std::fill_n(tables.runs + baseB + (c.bits << spareC), 1u << spareC,
                            RunEntry(a.length + b.length + c.length, 3,
                                     a.symbol | (b.symbol << 8) | (c.symbol << 16)));
            }
        }
    }
}

}  // namespace velmora
