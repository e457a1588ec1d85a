#include "simulator/gaussian_table.h"

#include <cmath>
#include <numbers>

namespace velmora::sim {

namespace {

// P(|Z| <= x) and its derivative for a standard normal Z.
double HalfNormalCdf(double x) { return std::erf(x / std::numbers::sqrt2); }
double HalfNormalDensity(double x) { return std::sqrt(2.0 / std::numbers::pi) * std::exp(-0.5 * x * x); }

}  // namespace

GaussianTable::GaussianTable() {
    // Entry j is the quantile at the middle of its step, (j + 0.5) / kSize.
    // The CDF is concave, so Newton's method from the previous (smaller)
    // quantile climbs to the next one without overshooting.
    double x = 0;
    for (std::size_t j = 0; j < kSize; ++j) {
        const double p = (static_cast<double>(j) + 0.5) / static_cast<double>(kSize);
        for (int step = 0; step < 60; ++step) {
            const double move = (p - HalfNormalCdf(x)) / HalfNormalDensity(x);
            x += move;
            if (std::fabs(move) < 1e-13 * (1.0 + x)) break;
        }
        m_half[j] = x;
    }
}

}  // namespace velmora::sim
