/*
 * Builds the test oracle for the block codec by its literal rules. The compressor keeps 64-bit
 * byte counts across calls and scales them to one byte each. It then writes them as runs, builds
 * the tree by repeated linear scans for the two smallest counts, and emits each byte's code most
 * significant bit first, ending with the end-of-stream code. The expander reads the same table,
 * checking every read against the block's length. It then rebuilds the identical tree and walks it
 * one bit at a time. Both sides share ReferenceBuildTree, so their codes agree.
 */
#include "huffman_reference.h"

namespace velmora::test {

namespace {
constexpr int kEndOfStream = 256;
// Index of a node whose count exceeds every real node's, used as the starting value for both
// minimums.
constexpr int kSentinel = 513;
}  // namespace

int ReferenceBuildTree(ReferenceTree& tree) {
    ReferenceNode* nodes = tree.nodes;
    // 0xFFFF exceeds the largest possible total, which is 256 byte counts of 255 plus the end of
    // stream (65281), so any live node beats the sentinel.
    nodes[kSentinel].count = 0xFFFF;
    int nextFree = 257;
    for (;; ++nextFree) {
        int smallest = kSentinel;
        int second = kSentinel;
        // Strict comparisons keep the lower index on ties, so a leaf wins over an inner node of
        // equal count, and a lower byte wins over a higher one.
        for (int i = 0; i < nextFree; ++i) {
            if (nodes[i].count == 0) {
                continue;
            }
            if (nodes[i].count < nodes[smallest].count) {
                second = smallest;
                smallest = i;
            } else if (nodes[i].count < nodes[second].count) {
                second = i;
            }
        }
        // With fewer than two live nodes left, the last one is the root. If only the end of stream
        // is counted, the loop stops at once and the root is leaf 256 itself, with a code of zero
        // bits.
        if (second == kSentinel) {
            break;
        }
        nodes[nextFree].count = nodes[smallest].count + nodes[second].count;
        // Zeroing a count takes the merged node out of later scans; savedCount keeps its value.
        nodes[smallest].savedCount = nodes[smallest].count;
        nodes[smallest].count = 0;
        nodes[second].savedCount = nodes[second].count;
        nodes[second].count = 0;
        nodes[nextFree].child0 = smallest;
        nodes[nextFree].child1 = second;
    }
    --nextFree;
    nodes[nextFree].savedCount = nodes[nextFree].count;
    tree.root = nextFree;
    return nextFree;
}

namespace {
void CollectLengths(const ReferenceTree& tree, int node, int depth, std::vector<int>& lengths) {
    // Indices up to 256 are leaves, and the depth reached is that symbol's code length.
    if (node <= kEndOfStream) {
        lengths[static_cast<std::size_t>(node)] = depth;
        return;
    }
    CollectLengths(tree, tree.nodes[node].child0, depth + 1, lengths);
    CollectLengths(tree, tree.nodes[node].child1, depth + 1, lengths);
}
}  // namespace

std::vector<int> ReferenceCodeLengths(const ReferenceTree& tree) {
    std::vector<int> lengths(257, 0);
    CollectLengths(tree, tree.root, 0, lengths);
    return lengths;
}

ReferenceCompressor::ReferenceCompressor() = default;

std::vector<std::uint8_t> ReferenceCompressor::Compress(const std::uint8_t* data, std::size_t length) {
    // Output and bit buffer start fresh on each call, but m_counts, and with it the code table,
    // carries the history of earlier records.
    m_out.clear();
    m_rack = 0;
    m_mask = 0x80;
    for (std::size_t i = 0; i < length; ++i) {
        ++m_counts[data[i]];
    }
    ScaleCounts();
    WriteCountTable();
    ReferenceBuildTree(m_tree);
    AssignCodes(0, 0, m_tree.root);
    for (std::size_t i = 0; i < length; ++i) {
        OutputBits(m_code[data[i]], m_codeBits[data[i]]);
    }
    OutputBits(m_code[kEndOfStream], m_codeBits[kEndOfStream]);
    if (m_mask != 0x80) {
        m_out.push_back(static_cast<std::uint8_t>(m_rack));
    }
    return m_out;
}

void ReferenceCompressor::ScaleCounts() {
    std::uint64_t max = 0;
    for (std::uint64_t c : m_counts) {
        if (c > max) {
            max = c;
        }
    }
    // An all-zero history, such as an empty first record, gets byte 0 counted once. That count
    // stays in m_counts for later calls.
    if (max == 0) {
        m_counts[0] = 1;
        max = 1;
    }
    // Dividing by max / 255 + 1 keeps every scaled count at or below 254. For example, a largest
    // count of 1000 gives a divisor of 4, and 1000 becomes 250.
    const std::uint64_t divisor = max / 255 + 1;
    for (int i = 0; i < 256; ++i) {
        std::uint64_t scaled = m_counts[i] / divisor;
        // A byte seen at all keeps a count of at least 1, so it stays in the tree and can be
        // coded.
        if (scaled == 0 && m_counts[i] != 0) {
            scaled = 1;
        }
        m_tree.nodes[i].count = static_cast<std::uint32_t>(scaled);
    }
    m_tree.nodes[kEndOfStream].count = 1;
}

void ReferenceCompressor::WriteCountTable() {
    const ReferenceNode* nodes = m_tree.nodes;
    int first = 0;
    while (first < 255 && nodes[first].count == 0) {
        ++first;
    }
    while (first < 256) {
        int last = first + 1;
        int next = 0;
        for (;;) {
            // Next minus last is the zero gap plus one. Gaps of up to two zeros are absorbed into
            // the run: counts at 10 and 13 give one run. Gaps of three or more end it: 10 and 14
            // give two runs.
            while (last < 256 && nodes[last].count != 0) {
                ++last;
            }
            --last;
            next = last + 1;
            while (next < 256 && nodes[next].count == 0) {
                ++next;
            }
            if (next > 255 || next - last > 3) {
                break;
            }
            last = next;
        }
        // Each run is written as its first symbol, its last symbol and its counts, zeros inside
        // the run included.
        m_out.push_back(static_cast<std::uint8_t>(first));
        m_out.push_back(static_cast<std::uint8_t>(last));
        for (int i = first; i <= last; ++i) {
            m_out.push_back(static_cast<std::uint8_t>(nodes[i].count));
        }
        first = next;
    }
    // A zero where a run would start ends the table. Only the first run can start at 0, and the
    // reader takes it without that check.
    m_out.push_back(0);
}

void ReferenceCompressor::AssignCodes(std::uint32_t code, int bits, int node) {
    if (node <= kEndOfStream) {
        m_code[node] = code;
        m_codeBits[node] = bits;
        return;
    }
    AssignCodes(code * 2, bits + 1, m_tree.nodes[node].child0);
    AssignCodes(code * 2 + 1, bits + 1, m_tree.nodes[node].child1);
}

void ReferenceCompressor::OutputBits(std::uint32_t code, int count) {
    // Bits go into m_rack most significant first, with m_mask marking the next free position. Each
    // full byte is pushed, and the rack restarts at 0x80.
    for (int bit = count - 1; bit >= 0; --bit) {
        if ((code >> bit) & 1u) {
            m_rack |= m_mask;
        }
        m_mask = static_cast<std::uint8_t>(m_mask >> 1);
        if (m_mask == 0) {
            m_out.push_back(static_cast<std::uint8_t>(m_rack));
            m_rack = 0;
            m_mask = 0x80;
        }
    }
}

ReferenceExpansion ReferenceExpand(const std::uint8_t* block, std::size_t length, std::size_t maxRecord) {
    ReferenceExpansion result;
    ReferenceTree tree;

    // Count table, every read checked against the block's end.
    std::size_t pos = 0;
    // Any table error discards progress: no input counts as consumed, and the returned copy
    // carries the status.
    auto bad = [&result]() {
        result.status = HuffmanBlockStatus::BadCountTable;
        result.inputBytes = 0;
        return result;
    };
    if (length < 2) {
        return bad();
    }
    int first = block[pos++];
    int last = block[pos++];
    for (;;) {
        // Runs must be in ascending order and fit within the block. Each later run must start
        // above the previous run's last symbol.
        if (last < first) {
            return bad();
        }
        const std::size_t n = static_cast<std::size_t>(last - first + 1);
        if (length - pos < n) {
            return bad();
        }
        for (int i = first; i <= last; ++i) {
            tree.nodes[i].count = block[pos++];
        }
        if (pos >= length) {
            return bad();
        }
        const int next = block[pos++];
        if (next == 0) {
            break;
        }
        if (next <= last || pos >= length) {
            return bad();
        }
        first = next;
        last = block[pos++];
    }
    // Symbols outside every run keep count 0 and so stay out of the tree.
    tree.nodes[kEndOfStream].count = 1;
    ReferenceBuildTree(tree);

    // Code bits, one at a time; a code that runs past the block's end is dropped.
    const std::size_t endBit = length * 8;
    std::size_t bit = pos * 8;
    for (;;) {
        // If the root is the end-of-stream leaf (all counts zero), the walk reads no bits and the
        // block completes.
        int node = tree.root;
        bool truncated = false;
        while (node > kEndOfStream) {
            if (bit >= endBit) {
                truncated = true;
                break;
            }
            // Bits are read most significant first within each byte, matching OutputBits.
            const int b = (block[bit / 8] >> (7 - bit % 8)) & 1;
            ++bit;
            node = b ? tree.nodes[node].child1 : tree.nodes[node].child0;
        }
        if (truncated) {
            result.status = HuffmanBlockStatus::Truncated;
            break;
        }
        if (node == kEndOfStream) {
            result.status = HuffmanBlockStatus::Complete;
            break;
        }
        // Checked only after a whole symbol is decoded, so exactly maxRecord bytes followed by the
        // end code still completes.
        if (result.record.size() == maxRecord) {
            result.status = HuffmanBlockStatus::RecordTooLong;
            break;
        }
        result.record.push_back(static_cast<std::uint8_t>(node));
    }
    // Rounds the bits read up to whole bytes. A block with a table but no code bits reports just
    // the table's length.
    result.inputBytes = (bit + 7) / 8;
    return result;
}

}  // namespace velmora::test
