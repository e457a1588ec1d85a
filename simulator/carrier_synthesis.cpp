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
// Work is done in blocks of this many samples, which the compiler turns into
// vector operations; a multiple of the carrier's period of four samples.
constexpr std::size_t kBlock = 8;
constexpr std::array<float, kBlock> kRamp{0, 1, 2, 3, 4, 5, 6, 7};
// Adding 1.5 * 2^23 to a float of magnitude below 2^22 rounds it to an
// integer, which then stands in the low bits of the sum.
constexpr float kRoundingBias = 0x1.8p23f;
constexpr std::uint32_t kRoundingBiasBits = 0x4B400000;
static_assert(std::bit_cast<std::uint32_t>(kRoundingBias) == kRoundingBiasBits);
// A sample is at most the full envelope times the carrier plus the largest
// noise the table gives (under four standard deviations): always an int16.
static_assert(255.0 * kCountsToSample + 4.0 * kNoiseSample < 32767.0);

// Rounds and stores one sample; `value` is within the int16 range.
std::int16_t RoundToSample(float value) {
    return static_cast<std::int16_t>(std::bit_cast<std::uint32_t>(value + kRoundingBias) - kRoundingBiasBits);
}

// The first k >= 0 at which from + k step reaches `target`, given 1 / step > 0; at most `limit`.
std::size_t FirstReaching(double target, double from, double inverseStep, std::size_t limit) {
    const double t = (target - from) * inverseStep;
    if (t <= 0) return 0;
    if (t >= static_cast<double>(limit)) return limit;
    auto k = static_cast<std::size_t>(t);
    if (static_cast<double>(k) < t) ++k;
    return k;
}

// level[from, to) = start, start + slope, ... in whole blocks: up to
// kBlock - 1 values past `to` are written too, for the next stretch (or
// nobody) to write again.
void WriteRamp(float* level, std::size_t from, std::size_t to, float start, float slope) {
    std::array<float, kBlock> ramp;
    for (std::size_t m = 0; m < kBlock; ++m) ramp[m] = slope * kRamp[m];
    const float blockStep = slope * static_cast<float>(kBlock);
    for (std::size_t k = from; k < to; k += kBlock, start += blockStep) {
        std::array<float, kBlock> block;
        for (std::size_t m = 0; m < kBlock; ++m) block[m] = start + ramp[m];
        std::memcpy(level + k, block.data(), sizeof block);
    }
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

CarrierSynthesizer::CarrierSynthesizer(std::uint64_t seed, const GaussianTable& table)
    : m_noise(kNoisePeriod + kMaxCarrierSampleCount), m_level(kMaxCarrierSampleCount + kBlock) {
    SimRandom random(MixBits(seed, 0xC0153));
    GaussianDraws gauss(table, random);
    for (std::size_t i = 0; i < kNoisePeriod; ++i) m_noise[i] = static_cast<float>(kNoiseSample * gauss.Normal());
    std::copy_n(m_noise.begin(), m_noise.size() - kNoisePeriod, m_noise.begin() + kNoisePeriod);
}

// m_level[k] for k < count: the envelope at p0 + k dp (in envelope samples,
// from the centre of the first), interpolated linearly; beyond the centres
// of the first and the last sample their level.
void CarrierSynthesizer::FollowEnvelope(std::span<const std::uint8_t> env, double p0, double dp, std::size_t count) {
    float* level = m_level.data();
    const std::size_t last = env.size() - 1;
    const double inverseDp = 1.0 / dp;
    if (dp > 0.25) {
        // Fewer than four samples per envelope sample: one at a time.
        for (std::size_t k = 0; k < count; ++k) {
            const double p = std::clamp(p0 + static_cast<double>(k) * dp, 0.0, static_cast<double>(last));
            const auto i = static_cast<std::size_t>(p);
            const double f = p - static_cast<double>(i);
            const std::size_t next = std::min(i + 1, last);
            level[k] = static_cast<float>(env[i] + (static_cast<double>(env[next]) - env[i]) * f);
        }
        return;
    }
    // Stretch by stretch between the centres of envelope samples j and j + 1,
    // where the level runs linearly; stretch j ends at the first sample at or
    // beyond j + 1, which lies at `reach`.
    std::size_t k = FirstReaching(0.0, p0, inverseDp, count);
    if (k > 0) WriteRamp(level, 0, k, env[0], 0.0f);
    auto j = static_cast<std::size_t>(std::clamp(p0 + static_cast<double>(k) * dp, 0.0, static_cast<double>(last)));
    double reach = (static_cast<double>(j + 1) - p0) * inverseDp;
    for (; j < last && k < count; ++j, reach += inverseDp) {
        auto end = static_cast<std::size_t>(reach);
        end += static_cast<double>(end) < reach ? 1 : 0;
        end = std::min(end, count);
        if (end <= k) continue;
        const auto rise = static_cast<float>(env[j + 1]) - static_cast<float>(env[j]);
        const auto offset = static_cast<float>(p0 + static_cast<double>(k) * dp - static_cast<double>(j));
        WriteRamp(level, k, end, static_cast<float>(env[j]) + rise * offset, rise * static_cast<float>(dp));
        k = end;
    }
    if (k < count) WriteRamp(level, k, count, env[last], 0.0f);
}

void CarrierSynthesizer::Synthesize(const CarrierPlan& plan, std::span<const std::uint8_t> envelope,
                                    double windowTop, double windowBottom, double draft, double soundSpeed,
                                    SimRandom& random, std::span<std::int16_t> out) {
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
    const std::array<float, kBlock> carrier{s, c, -s, -c, s, c, -s, -c};
    const float* noise = m_noise.data() + (random.Next() & (kNoisePeriod - 1));
    const float* level = m_level.data();
    std::int16_t* samples = out.data();
    std::size_t k = 0;
    for (; k + kBlock <= count; k += kBlock) {
        std::array<float, kBlock> value;
        for (std::size_t m = 0; m < kBlock; ++m) value[m] = level[k + m] * carrier[m] + noise[k + m];
        std::array<std::int16_t, kBlock> block;
        for (std::size_t m = 0; m < kBlock; ++m) block[m] = RoundToSample(value[m]);
        std::memcpy(samples + k, block.data(), sizeof block);
    }
    for (; k < count; ++k) samples[k] = RoundToSample(level[k] * carrier[k % kBlock] + noise[k]);
}

}  // namespace velmora::sim
