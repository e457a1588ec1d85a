#include "common/huffman.h"

#include "common/byte_order.h"
#include "common/huffman_counts.h"
#include "common/huffman_decode_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmora {

namespace {

// Spare bytes behind the coded and expanded buffers: bits are stored and
// loaded as whole 64-bit words, symbols as whole 32-bit words.
constexpr std::size_t kSlack = 8;

inline void StoreBitsBE(std::uint8_t* p, std::uint64_t v) {
    StoreU32BE(p, static_cast<std::uint32_t>(v >> 32));
    StoreU32BE(p + 4, static_cast<std::uint32_t>(v));
}
inline std::uint64_t LoadBitsBE(const std::uint8_t* p) {
    return (static_cast<std::uint64_t>(LoadU32BE(p)) << 32) | LoadU32BE(p + 4);
}
// Writes the decoded bytes of a run, first byte first, as one 32-bit store.
inline void StoreRunBytes(std::uint8_t* p, std::uint32_t bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &bytes, 4);
    } else {
        StoreU32LE(p, bytes);
    }
}

// The encoder's form of a code: its bits at the top of a 64-bit word, its length
// in the low 6 bits (which the code bits never reach: codes have at most 22 bits).
using AlignedCode = std::uint64_t;
inline AlignedCode AlignCode(HuffmanPackedCode code) {
    const std::uint32_t length = HuffmanCodeLength(code);
    return length == 0 ? 0 : (static_cast<std::uint64_t>(HuffmanCodeBits(code)) << (64 - length)) | length;
}

// Packs codes most significant bit first. The word holds `filled` bits from its
// top down; a flush writes the whole word and keeps the last partial byte's
// bits. Adding a code only ORs it in below the filled bits, so the bits of
// consecutive codes do not wait on one another. Bits below `filled` are 0, so
// the last partial byte is written filled up with 0 bits.
struct BitPacker {
    std::uint8_t* out;
    std::uint64_t word = 0;
    unsigned filled = 0;

    // At most 63 bits may be filled before the next flush.
    void Append(AlignedCode code) {
        word |= (code & ~std::uint64_t{63}) >> filled;
        filled += static_cast<unsigned>(code & 63);
    }
    void Flush() {
        StoreBitsBE(out, word);
        out += filled >> 3;
        word <<= filled & 56;
        filled &= 7;
    }
    void OutputBits(AlignedCode code) {
        Append(code);
        Flush();
    }
    // End of the written bytes, the last partial byte included.
    std::uint8_t* End() const { return out + (filled + 7) / 8; }
};

// Codes data[0..length) with kPerFlush codes between flushes; the caller picks
// kPerFlush so that 7 + kPerFlush x the longest code stays below 64 bits.
template <int kPerFlush>
void EncodeBytes(const std::uint8_t* data, std::size_t length, const AlignedCode* codes, BitPacker& bits) {
    std::size_t i = 0;
    for (; i + kPerFlush <= length; i += kPerFlush) {
        for (int k = 0; k < kPerFlush; ++k) {
            bits.Append(codes[data[i + static_cast<std::size_t>(k)]]);
        }
        bits.Flush();
    }
    for (; i < length; ++i) {
        bits.OutputBits(codes[data[i]]);
    }
}

}  // namespace

struct CHuffman::Tables {
    // The scaled counts the tree and the tables below were made from.
    std::uint8_t counts[256] = {};
    bool valid = false;
    HuffmanTree tree;
    HuffmanPackedCode codes[kHuffmanSymbols] = {};
    HuffmanPackedCode innerCodes[kHuffmanNodes] = {};
    int longest = 0;
    // Compressor: the codes as the bit packer takes them.
    AlignedCode aligned[kHuffmanSymbols] = {};
    // Compressor: the count table of `counts` as it goes into a block.
    std::uint8_t countTable[kHuffmanMaxCountTableLength] = {};
    std::size_t countTableLength = 0;
    // Expander: the lookup tables of the next code bits.
    HuffmanDecodeTables decode = {};
};

const char* HuffmanBlockStatusName(HuffmanBlockStatus status) {
    switch (status) {
        case HuffmanBlockStatus::Complete:
            return "complete";
        case HuffmanBlockStatus::Truncated:
            return "truncated: no end-of-stream code";
        case HuffmanBlockStatus::RecordTooLong:
            return "record too long: no end-of-stream code";
        case HuffmanBlockStatus::BadCountTable:
            return "bad count table";
    }
    return "?";
}

CHuffman::CHuffman(int mode)
    : m_bCompressor(mode != 0),
      m_MaxDataLimit(static_cast<std::uint16_t>(kHuffmanMaxRecordLength)),
      m_MaxCodedLimit(static_cast<std::uint16_t>(kHuffmanMaxBlockLength)),
      m_tables(std::make_unique<Tables>()) {
    static_assert(kHuffmanMaxBlockLength <= UINT16_MAX, "block lengths are 16-bit");
    m_codedStore = std::make_unique<std::uint8_t[]>(m_MaxCodedLimit + kSlack);  // zero-filled
    m_pCoded = m_codedStore.get();
    if (m_bCompressor) {
        m_pCounts = std::make_unique<std::uint64_t[]>(256);
    } else {
        m_expandedStore = std::make_unique<std::uint8_t[]>(m_MaxDataLimit + kSlack);
        m_pExpanded = m_expandedStore.get();
    }
}

CHuffman::~CHuffman() = default;

void CHuffman::SetRawCounts(std::span<const std::uint64_t, 256> counts) {
    if (m_bCompressor) {
        std::copy(counts.begin(), counts.end(), m_pCounts.get());
    }
}

// ---- compression ----

bool CHuffman::CompressDataBuffer(const std::uint8_t* data, std::size_t length) {
    m_nOutputBytes = 0;
    if (!m_bCompressor || length > m_MaxDataLimit || (data == nullptr && length != 0)) {
        return false;
    }
    m_pData = data;
    m_nDataBytes = length;
    CountSymbols();
    if (ScaleCounts()) {
        // The scaled counts changed: new table, tree and codes. Otherwise the
        // last block's are still the ones these counts give.
        m_tables->countTableLength = WriteHuffmanCountTable(m_tables->counts, m_tables->countTable);
        BuildTree();
        AssignCodes();
    }
    WriteCountTable();
    EncodeData();
    m_pData = nullptr;
    return true;
}

void CHuffman::CountSymbols() {
    AddByteCounts(m_pData, m_nDataBytes, std::span<std::uint64_t, 256>(m_pCounts.get(), 256));
}

bool CHuffman::ScaleCounts() {
    std::uint8_t scaled[256];
    ScaleHuffmanCounts(std::span<std::uint64_t, 256>(m_pCounts.get(), 256), scaled);
    Tables& t = *m_tables;
    if (t.valid && std::memcmp(scaled, t.counts, sizeof scaled) == 0) {
        return false;
    }
    std::memcpy(t.counts, scaled, sizeof scaled);
    t.valid = true;
    return true;
}

void CHuffman::WriteCountTable() {
    std::memcpy(m_pCoded, m_tables->countTable, m_tables->countTableLength);
    m_nOutputBytes = static_cast<std::uint16_t>(m_tables->countTableLength);
}

int CHuffman::BuildTree() {
    return BuildHuffmanTree(m_tables->counts, m_tables->tree);
}

void CHuffman::AssignCodes() {
    Tables& t = *m_tables;
    t.longest = AssignHuffmanCodes(t.tree, t.codes, t.innerCodes);
    if (m_bCompressor) {
        for (int s = 0; s < kHuffmanSymbols; ++s) {
            t.aligned[s] = AlignCode(t.codes[s]);
        }
    }
}

void CHuffman::EncodeData() {
    const Tables& t = *m_tables;
    BitPacker bits{m_pCoded + m_nOutputBytes};
    // As many codes between flushes as surely fit in the 64-bit word.
    const int perFlush = (63 - 7) / std::max(1, t.longest);
    if (perFlush >= 6) {
        EncodeBytes<6>(m_pData, m_nDataBytes, t.aligned, bits);
    } else if (perFlush == 5) {
        EncodeBytes<5>(m_pData, m_nDataBytes, t.aligned, bits);
    } else if (perFlush == 4) {
        EncodeBytes<4>(m_pData, m_nDataBytes, t.aligned, bits);
    } else if (perFlush == 3) {
        EncodeBytes<3>(m_pData, m_nDataBytes, t.aligned, bits);
    } else {
        EncodeBytes<2>(m_pData, m_nDataBytes, t.aligned, bits);
    }
    bits.OutputBits(t.aligned[kHuffmanEndOfStream]);
    m_nOutputBytes = static_cast<std::uint16_t>(bits.End() - m_pCoded);
}

// ---- expansion ----

bool CHuffman::ExpandDataBuffer(const std::uint8_t* block, std::size_t length) {
    if (m_bCompressor || (block == nullptr && length != 0)) {
        return ExpandDataBuffer(std::size_t{0});
    }
    length = std::min<std::size_t>(length, m_MaxCodedLimit);
    if (length != 0 && block != m_pCoded) {
        std::memmove(m_pCoded, block, length);
    }
    return ExpandDataBuffer(length);
}

bool CHuffman::ExpandDataBuffer(std::size_t codedLength) {
    m_nOutputBytes = 0;
    m_nInputBytes = 0;
    if (m_bCompressor) {
        m_status = HuffmanBlockStatus::BadCountTable;
        return false;
    }
    codedLength = std::min<std::size_t>(codedLength, m_MaxCodedLimit);
    if (!ReadCountTable(codedLength)) {
        m_status = HuffmanBlockStatus::BadCountTable;
        return false;
    }
    DecodeData(codedLength);
    return m_status == HuffmanBlockStatus::Complete;
}

bool CHuffman::ReadCountTable(std::size_t codedLength) {
    std::uint8_t counts[256];
    const std::size_t tableLength = ReadHuffmanCountTable(m_pCoded, codedLength, counts);
    if (tableLength == 0) {
        return false;
    }
    m_nInputBytes = static_cast<std::uint16_t>(tableLength);
    Tables& t = *m_tables;
    if (!t.valid || std::memcmp(counts, t.counts, sizeof counts) != 0) {
        // Blocks of one compressor often share their counts: the tables are
        // rebuilt only when they change.
        std::memcpy(t.counts, counts, sizeof counts);
        t.valid = true;
        BuildTree();
        AssignCodes();
        BuildHuffmanDecodeTables(t.tree, t.codes, t.innerCodes, t.decode);
    }
    return true;
}

int CHuffman::InputBit() {
    const int bit = (m_pCoded[m_bitPos >> 3] >> (7 - (m_bitPos & 7))) & 1;
    ++m_bitPos;
    return bit;
}

int CHuffman::DecodeSlow(int node, std::size_t endBit) {
    const HuffmanTree& tree = m_tables->tree;
    while (node > kHuffmanEndOfStream) {
        if (m_bitPos >= endBit) {
            return -1;
        }
        node = InputBit() ? tree.child1[node] : tree.child0[node];
    }
    return node;
}

void CHuffman::DecodeData(std::size_t codedLength) {
    const Tables& t = *m_tables;
    const std::uint8_t* const in = m_pCoded;
    std::uint8_t* out = m_pExpanded;
    std::uint8_t* const outEnd = m_pExpanded + m_MaxDataLimit;
    const std::size_t endBit = codedLength * 8;
    std::size_t pos = static_cast<std::size_t>(m_nInputBytes) * 8;
    constexpr unsigned kShift = 64 - kHuffmanLookupBits;

    if (t.tree.root == kHuffmanEndOfStream) {
        // Only the end-of-stream symbol: its code has no bits.
        m_status = HuffmanBlockStatus::Complete;
        return;
    }
    for (;;) {
        // Fast path: the 8-byte window lies inside the block, so at least 57 of
        // its bits are ahead of pos: five runs of up to 11 bits. Each run writes
        // a whole 32-bit word (the buffer has spare bytes) and keeps 1-3 of them.
        if ((pos >> 3) + 8 <= codedLength && outEnd - out >= 15) {
            std::uint64_t w = LoadBitsBE(in + (pos >> 3)) << (pos & 7);
            int k = 0;
            for (; k < 5; ++k) {
                const HuffmanRunEntry e = t.decode.runs[w >> kShift];
                const unsigned count = HuffmanRunCount(e);
                if (count == 0) {
                    break;  // end of stream or a long code: the careful path takes it
                }
                StoreRunBytes(out, HuffmanRunBytes(e));
                out += count;
                const unsigned bits = HuffmanRunBits(e);
                w <<= bits;
                pos += bits;
            }
            if (k == 5) {
                continue;
            }
        }
        // Careful path: one symbol, every bit checked against the block's end.
        if (pos >= endBit) {
            m_status = HuffmanBlockStatus::Truncated;
            break;
        }
        // The window may reach past the block into the buffer's slack; a code
        // is taken only when all of its bits lie inside the block.
        const std::uint64_t w = LoadBitsBE(in + (pos >> 3)) << (pos & 7);
        const HuffmanDecodeEntry e = t.decode.symbols[w >> kShift];
        const unsigned length = HuffmanDecodeLength(e);
        if (pos + length > endBit) {
            pos = endBit;
            m_status = HuffmanBlockStatus::Truncated;
            break;
        }
        pos += length;
        int symbol = static_cast<int>(HuffmanDecodeSymbol(e));
        if (symbol > kHuffmanEndOfStream) {
            m_bitPos = pos;
            symbol = DecodeSlow(symbol, endBit);
            pos = m_bitPos;
            if (symbol < 0) {
                m_status = HuffmanBlockStatus::Truncated;
                break;
            }
        }
        if (symbol == kHuffmanEndOfStream) {
            m_status = HuffmanBlockStatus::Complete;
            break;
        }
        if (out == outEnd) {
            m_status = HuffmanBlockStatus::RecordTooLong;
            break;
        }
        *out++ = static_cast<std::uint8_t>(symbol);
    }
    m_nOutputBytes = static_cast<std::uint16_t>(out - m_pExpanded);
    m_nInputBytes = static_cast<std::uint16_t>((pos + 7) / 8);
}

}  // namespace velmora
