#include "common/huffman_tree.h"

#include <cassert>

namespace velmora {

int BuildHuffmanTree(const std::uint8_t (&counts)[256], HuffmanTree& tree) {
    // The live nodes in (count, index) order come from two queues: the leaves,
    // sorted once by count and index, and the inner nodes in the order they are
    // made. Joined counts never decrease, and inner nodes are numbered upwards,
    // so the second queue is in (count, index) order by construction. On equal
    // counts a leaf comes first: its index is below every inner node's.
    std::uint32_t weight[kHuffmanNodes];
    std::int16_t leaves[kHuffmanSymbols];

    // Counting sort of the leaves by count; indices ascend within a count.
    std::uint16_t start[257] = {};
    for (int i = 0; i < 256; ++i) {
        ++start[counts[i]];
    }
    ++start[1];  // end of stream
    int leafCount = 0;
    {
        int at = 0;
        for (int c = 1; c < 256; ++c) {
            const int n = start[c];
            start[c] = static_cast<std::uint16_t>(at);
            at += n;
        }
        leafCount = at;
    }
    for (int i = 0; i < 256; ++i) {
        const int c = counts[i];
        weight[i] = static_cast<std::uint32_t>(c);
        if (c != 0) {
            leaves[start[c]++] = static_cast<std::int16_t>(i);
        }
    }
    weight[kHuffmanEndOfStream] = 1;
    // The end of stream has the highest leaf index: it goes last among the count-1 leaves.
    leaves[start[1]++] = static_cast<std::int16_t>(kHuffmanEndOfStream);

    int leafHead = 0;
    int innerHead = kHuffmanSymbols;
    int nextFree = kHuffmanSymbols;
    auto take = [&]() -> int {
        if (leafHead < leafCount &&
            (innerHead == nextFree || weight[leaves[leafHead]] <= weight[innerHead])) {
            return leaves[leafHead++];
        }
        return innerHead++;
    };
    for (int live = leafCount; live > 1; --live) {
        const int smallest = take();
        const int second = take();
        weight[nextFree] = weight[smallest] + weight[second];
        tree.child0[nextFree] = static_cast<std::int16_t>(smallest);
        tree.child1[nextFree] = static_cast<std::int16_t>(second);
        ++nextFree;
    }
    tree.root = nextFree - 1;
    return tree.root;
}

int AssignHuffmanCodes(const HuffmanTree& tree, HuffmanPackedCode (&codes)[kHuffmanSymbols],
                       HuffmanPackedCode (&innerCodes)[kHuffmanNodes]) {
    for (HuffmanPackedCode& c : codes) {
        c = 0;
    }
    if (tree.root <= kHuffmanEndOfStream) {
        return 0;  // only the end of stream: its code is empty
    }
    // Parents have higher numbers than their children: walking the inner nodes
    // downwards from the root visits every parent before its children.
    int longest = 0;
    innerCodes[tree.root] = 0;
    for (int n = tree.root; n >= kHuffmanSymbols; --n) {
        const std::uint32_t bits = HuffmanCodeBits(innerCodes[n]);
        const std::uint32_t length = HuffmanCodeLength(innerCodes[n]) + 1;
        const HuffmanPackedCode zero = (bits << 6) | length;           // (bits * 2) << 5
        const HuffmanPackedCode one = (((bits << 1) | 1u) << 5) | length;
        const int c0 = tree.child0[n];
        const int c1 = tree.child1[n];
        (c0 <= kHuffmanEndOfStream ? codes[c0] : innerCodes[c0]) = zero;
        (c1 <= kHuffmanEndOfStream ? codes[c1] : innerCodes[c1]) = one;
        if (static_cast<int>(length) > longest) {
            longest = static_cast<int>(length);
        }
    }
    assert(longest <= kHuffmanMaxCodeLength);
    return longest;
}

}  // namespace velmora
