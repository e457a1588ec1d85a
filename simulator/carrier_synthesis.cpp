#include "simulator/carrier_synthesis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace velmora::sim {

namespace {

constexpr double kCountsToSample = 120.0;  // envelope count 255 is about 30600
constexpr double kNoiseSample = 40.0;

// Four floats the compiler keeps in one vector register (SSE, NEON), or
// works on one by one where there is none.
using Float4 [[gnu::vector_size(16)]] = float;
constexpr std::int64_t kLanes = 4;
// The longest stretch of the envelope written in a fixed number of vectors;
// the level buffer has room for that many values past the last sample.
constexpr std::int64_t kMaxStretch = 64;

// Work on whole records is done in blocks of this many samples, which the
// compiler turns into vector operations; a multiple of the carrier's period
// of four samples.
constexpr std::size_t kBlock = 8;
// Adding 1.5 * 2^23 to a float of magnitude below 2^22 rounds it to an
// integer, which then stands in the low bits of the sum.
constexpr float kRoundingBias = 0x1.8p23f;
constexpr std::uint32_t kRoundingBiasBits = 0x4B400000;
static_assert(std::bit_cast<std::uint32_t>(kRoundingBias) == kRoundingBiasBits);
// A sample is at most the full envelope times the carrier plus the largest
// noise (the noise sequence's numbers lie within 8.6 standard deviations):
// always an int16.
static_assert(255.0 * kCountsToSample + 8.6 * kNoiseSample < 32767.0);

// Positions in carrier samples as 32.32 fixed point: stepping by a constant
// fraction 1600 times stays exact to far below a sample.
constexpr double kFixedOne = 0x1.0p32;
constexpr std::int64_t kFixedFraction = (std::int64_t{1} << 32) - 1;

// Rounds one sample; `value` is within the int16 range.
std::int16_t RoundToSample(float value) {
    return static_cast<std::int16_t>(std::bit_cast<std::uint32_t>(value + kRoundingBias) - kRoundingBiasBits);
}

// Sample indices are signed here: they convert to and from floating point in
// one instruction.
using Index = std::int64_t;

Index WholeVectors(Index length) { return (length + kLanes - 1) / kLanes * kLanes; }

// level[0, WholeVectors(count)) = start, start + slope, ...
void WriteRamp(float* level, Index count, float start, float slope) {
    Float4 value = start + slope * Float4{0, 1, 2, 3};
    const Float4 step = Float4{} + slope * static_cast<float>(kLanes);
    for (Index m = 0; m < count; m += kLanes, value += step) std::memcpy(level + m, &value, sizeof value);
}

}  // namespace

CarrierPlan PlanCarrier(double frequencyKHz, double windowTop, double windowBottom, double draft, double soundSpeed) {
    CarrierPlan plan;
    const double start = std::max(windowTop, draft);
    if (soundSpeed <= 0 || windowBottom <= start) return plan;
    const double startTime = 2.0 * (start - draft) / soundSpeed;
    const double duration = 2.0 * (windowBottom - start) / soundSpeed;
    double rate = 4.0 * frequencyKHz * 1000.0;
    while (rate > 1.0 && std::ceil(duration * rate) > static_cast<double>(kMaxCarrierSampleCount)) rate /= 2.0;
    plan.dataRate = rate;
    plan.recordingDelay = static_cast<std::int32_t>(std::lround(startTime * rate));
    plan.samples = static_cast<std::size_t>(std::min(std::ceil(duration * rate), double{kMaxCarrierSampleCount}));
    return plan;
}

CarrierSynthesizer::CarrierSynthesizer() : m_level(kMaxCarrierSampleCount + kMaxStretch) {}

// m_level[k] for k < count: the envelope at p0 + k dp (in envelope samples,
// from the centre of the first), interpolated linearly; beyond the centres
// of the first and the last sample their level.
void CarrierSynthesizer::FollowEnvelope(std::span<const std::uint8_t> env, double p0, double dp, std::size_t count) {
    float* level = m_level.data();
    const auto last = static_cast<Index>(env.size()) - 1;
    const auto n = static_cast<Index>(count);
    const auto position = [&](Index k) {
        return std::clamp(p0 + static_cast<double>(k) * dp, 0.0, static_cast<double>(last));
    };
    if (dp > 0.25) {
        // Fewer than four samples per envelope sample: one at a time.
        for (Index k = 0; k < n; ++k) {
            const double p = position(k);
            const auto i = static_cast<Index>(p);
            const double f = p - static_cast<double>(i);
            const Index next = std::min(i + 1, last);
            level[k] = static_cast<float>(env[i] + (static_cast<double>(env[next]) - env[i]) * f);
        }
        return;
    }
    // Stretch by stretch between the centres of envelope samples j and j + 1,
    // where the level runs linearly. Envelope position j + 1 is reached at
    // carrier position `reach` (fixed point), so stretch j ends at its
    // ceiling. A stretch holds at most 1 / dp + 1 samples: every stretch
    // writes the whole vectors that need (the same number each time, which
    // keeps the loop predictable), and the next stretch writes again what
    // lies beyond its end.
    const double inverseDp = 1.0 / dp;
    const Index longest = std::min(WholeVectors(static_cast<Index>(inverseDp) + 1), kMaxStretch);
    const auto reachStep = static_cast<std::int64_t>(std::llround(inverseDp * kFixedOne));
    const double offsetScale = dp / kFixedOne;
    const auto slopeFactor = static_cast<float>(dp);

    Index k = p0 >= 0 ? 0 : std::min(static_cast<Index>(std::ceil(-p0 * inverseDp)), n);
    if (k > 0) WriteRamp(level, k, env[0], 0.0f);
    auto j = static_cast<Index>(position(k));
    // Where envelope position j was reached.
    auto reached = static_cast<std::int64_t>(std::llround((static_cast<double>(j) - p0) * inverseDp * kFixedOne));
    for (; j < last && k < n; ++j) {
        const std::int64_t reach = reached + reachStep;
        const Index end = std::min((reach + kFixedFraction) >> 32, n);
        if (end > k) {
            // Sample k lies (k - reached) dp beyond envelope position j.
            const auto offset = static_cast<float>(static_cast<double>((k << 32) - reached) * offsetScale);
            const auto rise = static_cast<float>(env[j + 1]) - static_cast<float>(env[j]);
            const Index length = end - k <= longest ? longest : end - k;
            WriteRamp(level + k, length, static_cast<float>(env[j]) + rise * offset, rise * slopeFactor);
            k = end;
        }
        reached = reach;
    }
    if (k < n) WriteRamp(level + k, n - k, env[last], 0.0f);
}

void CarrierSynthesizer::Synthesize(const CarrierPlan& plan, std::span<const std::uint8_t> envelope,
                                    double windowTop, double windowBottom, double draft, double soundSpeed,
                                    const NoiseSequence& noise, SimRandom& random, std::span<std::int16_t> out) {
    const std::size_t count = std::min({plan.samples, out.size(), kMaxCarrierSampleCount});
    if (count == 0 || envelope.empty() || plan.dataRate <= 0 || windowBottom <= windowTop) return;
    const double spacing = (windowBottom - windowTop) / static_cast<double>(envelope.size());
    const double metresPerSample = soundSpeed / (2.0 * plan.dataRate);
    const double firstDepth = draft + static_cast<double>(plan.recordingDelay) * metresPerSample;
    // Carrier sample k lies at p0 + k dp in the envelope, counted in its
    // samples from the centre of the first.
    FollowEnvelope(envelope, (firstDepth - windowTop) / spacing - 0.5, metresPerSample / spacing, count);

    // A quarter-rate carrier: sin(phase + k pi / 2) is s, c, -s, -c, ...
    const double phase = 2.0 * std::numbers::pi * random.Uniform();
    const auto s = static_cast<float>(kCountsToSample * std::sin(phase));
    const auto c = static_cast<float>(kCountsToSample * std::cos(phase));
    alignas(16) const std::array<float, kBlock> carrier{s, c, -s, -c, s, c, -s, -c};
    const float* normal = noise.Stretch(random.Next());
    constexpr auto kNoise = static_cast<float>(kNoiseSample);
    const float* level = m_level.data();
    std::int16_t* samples = out.data();
    std::size_t k = 0;
    for (; k + kBlock <= count; k += kBlock) {
        for (std::size_t m = 0; m < kBlock; ++m) {
            samples[k + m] = RoundToSample(level[k + m] * carrier[m] + kNoise * normal[k + m]);
        }
    }
    for (; k < count; ++k) samples[k] = RoundToSample(level[k] * carrier[k % kBlock] + kNoise * normal[k]);
}

}  // namespace velmora::sim
