/*
 * Fills a fixed table of standard normal numbers from the seed, two per pass, and then appends a
 * copy of its first kLongestStretch values. Because of that copy, any start that Stretch picks
 * below kPeriod can be read for kLongestStretch values without wrapping.
 */
#include "simulator/noise_sequence.h"

#include "simulator/sim_random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::sim {

NoiseSequence::NoiseSequence(std::uint64_t seed) : m_values(kPeriod + kLongestStretch) {
    // Box-Muller, both numbers of each pair.
    SimRandom random(MixBits(seed, 0x4015E));
    // kPeriod is even, so filling slots i and i + 1 on each pass never writes past kPeriod.
    for (std::size_t i = 0; i < kPeriod; i += 2) {
        const double radius = std::sqrt(-2.0 * std::log(1.0 - random.Uniform()));
        const double angle = 2.0 * std::numbers::pi * random.Uniform();
        m_values[i] = static_cast<float>(radius * std::cos(angle));
        m_values[i + 1] = static_cast<float>(radius * std::sin(angle));
    }
    std::copy_n(m_values.begin(), kLongestStretch, m_values.begin() + kPeriod);
}

}  // namespace velmora::sim
