#include "common/huffman_counts.h"

#include <cstring>

namespace velmora {

void AddByteCounts(const std::uint8_t* data, std::size_t length, std::span<std::uint64_t, 256> counts) {
    // Four tables, so that runs of one value do not wait on their own increments.
    std::uint32_t h[4][256];
    std::memset(h, 0, sizeof h);
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        ++h[0][data[i]];
        ++h[1][data[i + 1]];
        ++h[2][data[i + 2]];
        ++h[3][data[i + 3]];
    }
    for (; i < length; ++i) {
        ++h[0][data[i]];
    }
    for (int v = 0; v < 256; ++v) {
        counts[static_cast<std::size_t>(v)] += static_cast<std::uint64_t>(h[0][v]) + h[1][v] + h[2][v] + h[3][v];
    }
}

void ScaleHuffmanCounts(std::span<std::uint64_t, 256> raw, std::uint8_t (&scaled)[256]) {
    std::uint64_t largest = 0;
    for (std::uint64_t c : raw) {
        largest = c > largest ? c : largest;
    }
    if (largest == 0) {
        raw[0] = 1;
        largest = 1;
    }
    const std::uint64_t divisor = largest / 255 + 1;
    if (divisor == 1) {
        for (int i = 0; i < 256; ++i) {
            scaled[i] = static_cast<std::uint8_t>(raw[i]);
        }
        return;
    }
    if (largest <= UINT32_MAX) {
        // Division of a 32-bit count by a constant as one multiply: with
        // m = 2^64 / divisor rounded up, count / divisor = (count * m) >> 64
        // exactly for every 32-bit count and divisor >= 2.
        __extension__ using Wide = unsigned __int128;
        const std::uint64_t m = UINT64_MAX / divisor + 1;
        for (int i = 0; i < 256; ++i) {
            const std::uint64_t c = raw[i];
            const auto q = static_cast<std::uint32_t>((static_cast<Wide>(m) * c) >> 64);
            scaled[i] = static_cast<std::uint8_t>(q | static_cast<std::uint32_t>(q == 0 && c != 0));
        }
        return;
    }
    for (int i = 0; i < 256; ++i) {
        const std::uint64_t q = raw[i] / divisor;
        scaled[i] = static_cast<std::uint8_t>(q == 0 && raw[i] != 0 ? 1 : q);
    }
}

std::size_t WriteHuffmanCountTable(const std::uint8_t (&scaled)[256], std::uint8_t* out) {
    std::size_t n = 0;
    int first = 0;
    while (first < 255 && scaled[first] == 0) {
        ++first;
    }
    while (first < 256) {
        // Extend the run over nonzero stretches whose gaps are at most two zeros.
        int last = first;
        int next = first + 1;
        for (;;) {
            while (next < 256 && scaled[next] != 0) {
                last = next++;
            }
            while (next < 256 && scaled[next] == 0) {
                ++next;
            }
            if (next > 255 || next - last > 3) {
                break;
            }
        }
        out[n++] = static_cast<std::uint8_t>(first);
        out[n++] = static_cast<std::uint8_t>(last);
        const auto runLength = static_cast<std::size_t>(last - first + 1);
        std::memcpy(out + n, scaled + first, runLength);
        n += runLength;
        first = next;
    }
    out[n++] = 0;
    return n;
}

std::size_t ReadHuffmanCountTable(const std::uint8_t* block, std::size_t length, std::uint8_t (&counts)[256]) {
    std::memset(counts, 0, sizeof counts);
    if (length < 2) {
        return 0;
    }
    std::size_t pos = 2;
    int first = block[0];
    int last = block[1];
    for (;;) {
        if (last < first) {
            return 0;
        }
        const auto runLength = static_cast<std::size_t>(last - first + 1);
        // The run's counts and at least the byte after them must be in the block.
        if (length - pos <= runLength) {
            return 0;
        }
        std::memcpy(counts + first, block + pos, runLength);
        pos += runLength;
        const int next = block[pos++];
        if (next == 0) {
            return pos;
        }
        if (next <= last || pos >= length) {
            return 0;
        }
        first = next;
        last = block[pos++];
    }
}

}  // namespace velmora
