#pragma once
// Symbol counts of the Huffman block codec: counting a record's bytes into the
// accumulated raw counts, scaling those to the one-byte counts a block carries,
// and writing and reading the count table at the start of every block.

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

// Adds the occurrences of each byte value in data[0..length) to counts.
void AddByteCounts(const std::uint8_t* data, std::size_t length, std::span<std::uint64_t, 256> counts);

// Scales raw counts to block counts: divisor = largest / 255 + 1, each count
// divided by it, and a nonzero raw count never scales to 0. When every raw count
// is 0, byte 0's raw count becomes 1 first (so every block codes at least one
// byte symbol). Scaled counts are at most 254.
void ScaleHuffmanCounts(std::span<std::uint64_t, 256> raw, std::uint8_t (&scaled)[256]);

// Writes the count table of the scaled counts to out (room for 259 bytes) and
// returns its length: runs of first symbol, last symbol and the counts between,
// stretches separated by at most two zero counts joined into one run, then a 0.
std::size_t WriteHuffmanCountTable(const std::uint8_t (&scaled)[256], std::uint8_t* out);

// Reads a count table from block[0..length) into counts (0 for symbols not
// listed) and returns its length including the terminator. Returns 0, counts
// unspecified, when the table is malformed: it runs past the block's end, a run
// ends below its first symbol, or a run does not begin above the previous one.
std::size_t ReadHuffmanCountTable(const std::uint8_t* block, std::size_t length, std::uint8_t (&counts)[256]);

}  // namespace velmora
