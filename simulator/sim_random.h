#pragma once
// Small deterministic random numbers for the survey and echo models: the same
// seed gives the same numbers on every machine and standard library.

#include <cmath>
#include <cstdint>
#include <numbers>

namespace velmora::sim {

// Mixes two values into a well-spread 64-bit value (splitmix64 finaliser).
constexpr std::uint64_t MixBits(std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = a + 0x9E3779B97F4A7C15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A value in [0, 1) fixed by the seed and the index, without state.
inline double HashUniform(std::uint64_t seed, std::int64_t index) {
    return static_cast<double>(MixBits(seed, static_cast<std::uint64_t>(index)) >> 11) * 0x1.0p-53;
}

class SimRandom {
public:
    explicit SimRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() {
        m_state += 0x9E3779B97F4A7C15ull;
        return MixBits(m_state, 0);
    }
    // In [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // Standard normal (Box-Muller).
    double Gaussian() {
        const double u1 = 1.0 - Uniform();  // (0, 1]
        const double u2 = Uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    std::uint64_t m_state;
};

}  // namespace velmora::sim
