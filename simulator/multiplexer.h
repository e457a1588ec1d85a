#pragma once
// Transducer multiplexer: each ping uses the next transducer selected in the
// channel's code (bit n - 1 selects transducer n), in turn.

#include <cstdint>

namespace velmora::sim {

// The selected transducer after `current` (1..8), wrapping round; 1 when the
// code selects none.
inline int NextTransducer(std::uint32_t code, int current) {
    for (int step = 1; step <= 8; ++step) {
        const int candidate = (current - 1 + step) % 8 + 1;
        if ((code >> (candidate - 1)) & 1u) return candidate;
    }
    return 1;
}

}  // namespace velmora::sim
