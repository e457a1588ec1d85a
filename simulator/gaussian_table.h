#pragma once
// Normal random numbers for the per-sample noise and speckle of the echo
// model, cheaply: a table of the quantiles of |N(0, 1)| at 1024 equal steps
// of probability, indexed by random bits. One 64-bit draw gives six
// half-normal numbers (10 bits each) or five normal ones (11 bits: a sign and
// an index), where drawing each from the generator would cost a draw apiece.
// The tables are filled from the distribution itself, so the numbers are
// normal to within the step (they reach 3.5 standard deviations).

#include "simulator/sim_random.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::sim {

class GaussianTable {
public:
    static constexpr unsigned kBits = 10;
    static constexpr std::size_t kSize = std::size_t{1} << kBits;

    GaussianTable();

    // |N(0, 1)| for a uniformly random index (only its low kBits count).
    double HalfNormal(std::uint64_t index) const { return m_half[index & (kSize - 1)]; }

private:
    std::array<double, kSize> m_half{};
};

// Draws from the table with the bits of a SimRandom.
class GaussianDraws {
public:
    GaussianDraws(const GaussianTable& table, SimRandom& random) : m_table(table), m_random(random) {}

    double HalfNormal() { return m_table.HalfNormal(Bits(GaussianTable::kBits)); }
    double Normal() {
        const std::uint64_t bits = Bits(GaussianTable::kBits + 1);
        const double magnitude = m_table.HalfNormal(bits >> 1);
        return (bits & 1) != 0 ? -magnitude : magnitude;
    }

private:
    std::uint64_t Bits(unsigned count) {
        if (m_left < count) {
            m_bits = m_random.Next();
            m_left = 64;
        }
        const std::uint64_t value = m_bits & ((std::uint64_t{1} << count) - 1);
        m_bits >>= count;
        m_left -= count;
        return value;
    }

    const GaussianTable& m_table;
    SimRandom& m_random;
    std::uint64_t m_bits = 0;
    unsigned m_left = 0;
};

}  // namespace velmora::sim
