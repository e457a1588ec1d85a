#include "simulator/noise_sequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace velmora::sim {
namespace {

TEST(NoiseSequenceTest, NumbersAreStandardNormalAndIndependent) {
    const NoiseSequence noise(3);
    const float* values = noise.Stretch(0);
    double sum = 0;
    double squares = 0;
    double lagged = 0;
    double largest = 0;
    std::size_t beyondTwo = 0;
    const std::size_t n = NoiseSequence::kPeriod;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = values[i];
        sum += v;
        squares += v * v;
        lagged += v * values[(i + 1) % n];
        largest = std::max(largest, std::fabs(v));
        if (std::fabs(v) > 2.0) ++beyondTwo;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.02);
    EXPECT_NEAR(std::sqrt(squares / n), 1.0, 0.02);
    EXPECT_NEAR(lagged / n, 0.0, 0.02);  // neighbours (the two numbers of a pair) are unrelated
    EXPECT_NEAR(static_cast<double>(beyondTwo) / n, 0.0455, 0.004);  // the tails of a normal distribution
    EXPECT_LT(largest, 8.6);
}

TEST(NoiseSequenceTest, StretchesFollowTheSeedAndRunOnPastTheEnd) {
    const NoiseSequence a(3);
    const NoiseSequence same(3);
    const NoiseSequence other(4);
    int equal = 0;
    for (std::size_t i = 0; i < 1000; ++i) {
        EXPECT_EQ(a.Stretch(0)[i], same.Stretch(0)[i]);
        if (a.Stretch(0)[i] == other.Stretch(0)[i]) ++equal;
    }
    EXPECT_LT(equal, 5);

    // Starts are taken modulo the period, and a stretch from near the end
    // runs on into the start of the sequence.
    EXPECT_EQ(a.Stretch(NoiseSequence::kPeriod + 7), a.Stretch(7));
    const float* nearEnd = a.Stretch(NoiseSequence::kPeriod - 10);
    for (std::size_t i = 0; i < NoiseSequence::kLongestStretch; ++i) {
        ASSERT_EQ(nearEnd[i], a.Stretch(0)[(NoiseSequence::kPeriod - 10 + i) % NoiseSequence::kPeriod]) << i;
    }
}

}  // namespace
}  // namespace velmora::sim
