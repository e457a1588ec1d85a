#pragma once
// The per-sample randomness of the echo and carrier models: a fixed sequence
// of standard normal numbers made once from the seed, from which a ping takes
// stretches at random starts. Drawing every sample's numbers anew would cost
// more than all the rest of a ping. The sequence is longer than the longest
// stretch, so no stretch repeats within itself; two stretches share numbers
// only where their starts lie close, and then at other samples.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::sim {

class NoiseSequence {
public:
    static constexpr std::size_t kPeriod = 65536;
    static constexpr std::size_t kLongestStretch = 33792;

    explicit NoiseSequence(std::uint64_t seed);

    // kLongestStretch numbers from the start that `draw` (a random 64-bit
    // value) picks.
    const float* Stretch(std::uint64_t draw) const { return m_values.data() + (draw & (kPeriod - 1)); }

private:
    std::vector<float> m_values;  // the sequence, and its start again after it so that no stretch wraps
};

}  // namespace velmora::sim
