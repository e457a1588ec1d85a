#pragma once
// CHuffman: the static Huffman codec of compressed binary line files. One ping
// record becomes one self-contained coded block (a table of scaled symbol
// counts, then the code bits of every byte and of the end-of-stream symbol),
// and such a block becomes the record again. Encoder and decoder build the same
// tree from the count table with the same tie-breaks, so the tree-building
// rules are part of the file format. docs/huffman.md describes the format, the
// buffer bounds and how the fast paths keep every byte of the output.
//
// A compressor's raw counts accumulate over every record it compresses and are
// never reset: each block's table is scaled from the counts of all records so
// far. Buffers and tables are allocated once, at construction; compressing or
// expanding a record allocates nothing.

#include "common/huffman_tree.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace velmora {

// The largest record the codec takes: the size of the ping record buffer. The
// longest ping record a sounder sends is 52 + 255 + 3248 = 3555 bytes.
inline constexpr std::size_t kHuffmanMaxRecordLength = 6625;
// The longest count table: one run 0..255 (2 + 256 bytes) and the terminator.
inline constexpr std::size_t kHuffmanMaxCountTableLength = 2 + 256 + 1;
// The longest coded block: the longest table, then the longest code for every
// byte of the longest record and for the end-of-stream symbol.
inline constexpr std::size_t kHuffmanMaxBlockLength =
    kHuffmanMaxCountTableLength + ((kHuffmanMaxRecordLength + 1) * kHuffmanMaxCodeLength + 7) / 8;

// How an expansion ended.
enum class HuffmanBlockStatus : std::uint8_t {
    Complete,       // the end-of-stream code was read
    Truncated,      // the block ended before the end-of-stream code
    RecordTooLong,  // the expanded buffer was full before the end-of-stream code
    BadCountTable,  // the count table is malformed; nothing was expanded
};

const char* HuffmanBlockStatusName(HuffmanBlockStatus status);

class CHuffman {
public:
    // Nonzero mode makes a compressor, 0 an expander.
    explicit CHuffman(int mode);
    ~CHuffman();
    CHuffman(const CHuffman&) = delete;
    CHuffman& operator=(const CHuffman&) = delete;

    bool IsCompressor() const { return m_bCompressor; }

    // Compressor: codes one record into the coded buffer; CodedData() and
    // CodedLength() are then the block. Refuses (returns false, writes nothing,
    // leaves the counts as they were, CodedLength() 0) a record longer than
    // kHuffmanMaxRecordLength, a null record with a nonzero length, and any call
    // on an expander.
    bool CompressDataBuffer(const std::uint8_t* data, std::size_t length);
    const std::uint8_t* CodedData() const { return m_pCoded; }
    std::size_t CodedLength() const { return m_nOutputBytes; }

    // Expander: the caller puts a stored block at the start of CodedBuffer() (at
    // most CodedCapacity() bytes; a longer length is cut to that) and passes its
    // stored length. Decoding uses no bit past that length. Returns true when the
    // block was complete; otherwise Status() tells what ended it, and the bytes
    // produced up to then are in the expanded buffer. Returns false on a compressor.
    std::uint8_t* CodedBuffer() { return m_pCoded; }
    std::size_t CodedCapacity() const { return m_MaxCodedLimit; }
    bool ExpandDataBuffer(std::size_t codedLength);
    // The same, copying the block in first; a block longer than the coded buffer
    // is cut to it (no real block is that long).
    bool ExpandDataBuffer(const std::uint8_t* block, std::size_t length);
    const std::uint8_t* ExpandedData() const { return m_pExpanded; }
    std::size_t ExpandedLength() const { return m_nOutputBytes; }
    HuffmanBlockStatus Status() const { return m_status; }
    bool EndOfStreamSeen() const { return m_status == HuffmanBlockStatus::Complete; }
    // Coded bytes the last expansion used (count table and code bits).
    std::size_t InputBytes() const { return m_nInputBytes; }

    // The compressor's accumulated raw counts, one per byte value (null for an
    // expander). SetRawCounts carries statistics over from an earlier compressor.
    const std::uint64_t* RawCounts() const { return m_pCounts.get(); }
    void SetRawCounts(std::span<const std::uint64_t, 256> counts);

    std::size_t MaxDataLimit() const { return m_MaxDataLimit; }

private:
    // Compression steps, in the order CompressDataBuffer runs them.
    void CountSymbols();
    // Returns true when the scaled counts differ from the last block's.
    bool ScaleCounts();
    void WriteCountTable();
    void AssignCodes();
    void EncodeData();
    // Expansion steps.
    bool ReadCountTable(std::size_t codedLength);
    void DecodeData(std::size_t codedLength);
    int BuildTree();
    // Walks the tree from an inner node one bit at a time: codes longer than the lookup table.
    int DecodeSlow(int node, std::size_t endBit);
    int InputBit();

    bool m_bCompressor;
    std::uint16_t m_MaxDataLimit;   // largest record: expanded buffer size, compressor input limit
    std::uint16_t m_MaxCodedLimit;  // coded buffer size
    std::uint16_t m_nOutputBytes = 0;
    std::uint16_t m_nInputBytes = 0;
    HuffmanBlockStatus m_status = HuffmanBlockStatus::Complete;

    const std::uint8_t* m_pData = nullptr;  // compressor: the caller's record (not copied)
    std::size_t m_nDataBytes = 0;

    // Allocated once. The coded and expanded buffers have a few spare bytes at
    // their ends so that bits and symbols can be moved in whole words.
    std::unique_ptr<std::uint8_t[]> m_codedStore;
    std::unique_ptr<std::uint8_t[]> m_expandedStore;
    std::uint8_t* m_pCoded = nullptr;
    std::uint8_t* m_pExpanded = nullptr;
    std::unique_ptr<std::uint64_t[]> m_pCounts;  // compressor: raw counts per byte value
    struct Tables;                               // tree, codes, decode tables, the last count table
    std::unique_ptr<Tables> m_tables;

    std::size_t m_bitPos = 0;  // InputBit: the next bit to read
};

}  // namespace velmora
