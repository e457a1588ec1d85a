#include "simulator/carrier_synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora::sim {
namespace {

constexpr std::size_t kEnvelope = 1600;
// The largest noise a sample can carry: 40 counts times the largest number
// of the noise sequence, and the rounding.
constexpr double kLargestNoise = 40.0 * 8.6 + 1.0;

// An envelope that jumps about, so that a sample given the level of the
// wrong envelope samples shows at once.
std::array<std::uint8_t, kEnvelope> JumpyEnvelope() {
    std::array<std::uint8_t, kEnvelope> env{};
    for (std::size_t j = 0; j < env.size(); ++j) env[j] = static_cast<std::uint8_t>(j * 97 % 251);
    return env;
}

struct Window {
    const char* what;
    double frequencyKHz, top, bottom, draft, soundSpeed;
};

// Windows whose carrier samples lie less than one, about one, and many to an
// envelope sample; recordings that start at the transducer inside the window
// and at the top of a window below it; sound speeds at both ends.
const Window kWindows[] = {
    {"LF 10 m: about one sample per envelope sample", 33, 0, 10, 0.5, 1500},
    {"HF 20 m: 14 samples per envelope sample", 210, 0, 20, 0.5, 1500},
    {"LF 50 m", 33, 0, 50, 0.5, 1500},
    {"HF 500 m, halved rate", 210, 0, 500, 0.5, 1500},
    {"LF 5000 m", 33, 0, 5000, 3.0, 1500},
    {"window below the transducer", 210, 40, 60, 0.5, 1500},
    {"deep window at a low sound speed", 33, 400, 600, 2.0, 1300},
    {"transducer deep in the window, high sound speed", 210, 0, 50, 30.0, 1700},
    {"a few samples at the bottom of the window", 33, 0, 10, 9.95, 1500},
};

// The level the envelope has at carrier sample k: linear between the centres
// of its samples, theirs beyond the first and the last.
double ExpectedLevel(const std::array<std::uint8_t, kEnvelope>& env, const Window& w, const CarrierPlan& plan,
                     std::size_t k) {
    const double spacing = (w.bottom - w.top) / kEnvelope;
    const double depth = w.draft + (plan.recordingDelay + static_cast<double>(k)) * w.soundSpeed / (2 * plan.dataRate);
    const double p = std::clamp((depth - w.top) / spacing - 0.5, 0.0, kEnvelope - 1.0);
    const auto i = static_cast<std::size_t>(p);
    const std::size_t next = std::min(i + 1, kEnvelope - 1);
    return env[i] + (env[next] - env[i]) * (p - static_cast<double>(i));
}

TEST(CarrierSynthesisTest, SamplesAreTheEnvelopeTimesAQuarterRateCarrierPlusNoise) {
    const auto env = JumpyEnvelope();
    const NoiseSequence noise(5);
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.what);
        const CarrierPlan plan = PlanCarrier(w.frequencyKHz, w.top, w.bottom, w.draft, w.soundSpeed);
        ASSERT_GT(plan.samples, 0u);
        CarrierSynthesizer synthesizer;
        SimRandom random(11);
        const auto samples = synthesizer.Synthesize(plan, env, w.top, w.bottom, w.draft, w.soundSpeed, noise, random);
        ASSERT_EQ(samples.size(), plan.samples);

        // Sample k is level * A sin(phase + k pi / 2): the even ones carry
        // +-A sin(phase), the odd ones +-A cos(phase). Fit both, then every
        // sample must lie within the noise of level times its carrier value.
        std::vector<double> level(samples.size());
        for (std::size_t k = 0; k < samples.size(); ++k) level[k] = ExpectedLevel(env, w, plan, k);
        const auto sign = [](std::size_t k) { return k % 4 < 2 ? 1.0 : -1.0; };
        std::array<double, 2> fit{};
        for (std::size_t parity = 0; parity < 2; ++parity) {
            double along = 0;
            double norm = 0;
            for (std::size_t k = parity; k < samples.size(); k += 2) {
                along += samples[k] * sign(k) * level[k];
                norm += level[k] * level[k];
            }
            fit[parity] = norm > 0 ? along / norm : 0;
        }
        if (samples.size() > 200) {
            EXPECT_NEAR(std::hypot(fit[0], fit[1]), 120.0, 2.0);
        }
        int outside = 0;
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const double expected = level[k] * sign(k) * fit[k % 2];
            if (std::fabs(samples[k] - expected) > kLargestNoise && ++outside <= 3) {
                ADD_FAILURE() << "sample " << k << " is " << samples[k] << ", expected " << expected;
            }
        }
        EXPECT_EQ(outside, 0);
    }
}

// The synthesizer keeps what it worked out for the last window: a record
// must not depend on which windows came before it.
TEST(CarrierSynthesisTest, ARecordDoesNotDependOnTheRecordsBeforeIt) {
    const auto env = JumpyEnvelope();
    const NoiseSequence noise(5);
    struct Record {
        CarrierPlan plan;
        double top, bottom, draft, soundSpeed;
        std::size_t envelopeSamples = kEnvelope;
    };
    const Record records[] = {
        {{840000, 560, 20000}, 0, 20, 0.5, 1500},
        {{840000, 560, 20000}, 0, 20, 0.5, 1500},   // the same again
        {{840000, 5000, 12000}, 0, 20, 0.5, 1500},  // another delay, fewer samples
        {{840000, 5000, 20000}, 0, 20, 0.5, 1500},  // more samples, the same positions
        {{420000, 2500, 20000}, 0, 20, 0.5, 1500},  // another rate, the same first position
        {{420000, 2500, 20000}, 10, 30, 0.5, 1500},  // another window
        {{420000, 2500, 20000}, 10, 30, 0.5, 1450},  // another sound speed
        {{840000, 560, 20000}, 0, 20, 0.5, 1500},
        {{840000, 560, 20000}, 0, 10, 0.5, 1500, kEnvelope / 2},  // a shorter envelope, the same spacing
    };    CarrierSynthesizer reused;
    std::uint64_t seed = 1;
    for (const Record& r : records) {
        SCOPED_TRACE(testing::Message() << "rate " << r.plan.dataRate << " delay " << r.plan.recordingDelay
                                        << " samples " << r.plan.samples << " window " << r.top << ".." << r.bottom
                                        << " c " << r.soundSpeed << " envelope " << r.envelopeSamples);
        const std::span<const std::uint8_t> envelope(env.data(), r.envelopeSamples);
        SimRandom first(seed);
        SimRandom second(seed);
        ++seed;
        const auto a = reused.Synthesize(r.plan, envelope, r.top, r.bottom, r.draft, r.soundSpeed, noise, first);
        const std::vector<std::int16_t> fromReused(a.begin(), a.end());
        CarrierSynthesizer fresh;
        const auto b = fresh.Synthesize(r.plan, envelope, r.top, r.bottom, r.draft, r.soundSpeed, noise, second);
        ASSERT_EQ(fromReused.size(), r.plan.samples);
        EXPECT_TRUE(std::ranges::equal(fromReused, b));
    }
}

TEST(CarrierSynthesisTest, NothingIsMadeForAnEmptyPlanOrEnvelope) {
    const auto env = JumpyEnvelope();
    const NoiseSequence noise(5);
    CarrierSynthesizer synthesizer;
    SimRandom random(1);
    EXPECT_TRUE(synthesizer.Synthesize(CarrierPlan{}, env, 0, 20, 0.5, 1500, noise, random).empty());
    EXPECT_TRUE(synthesizer.Synthesize({840000, 0, 100}, {}, 0, 20, 0.5, 1500, noise, random).empty());
    EXPECT_TRUE(synthesizer.Synthesize({840000, 0, 100}, env, 20, 20, 0.5, 1500, noise, random).empty());
}

}  // namespace
}  // namespace velmora::sim
