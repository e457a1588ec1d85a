#include "simulator/carrier_synthesis.h"

#include "simulator/echo_synthesis.h"
#include "simulator/float4.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace velmora::sim {

namespace {

constexpr double kCountsToSample = 120.0;  // envelope count 255 is about 30600
constexpr float kNoiseSample = 40.0f;

// Sample indices are signed here: they convert to and from floating point in
// one instruction.
using Index = std::int64_t;
constexpr auto kLanes = static_cast<Index>(kFloat4Lanes);
// Samples are written eight at a time: two vectors of floats become one of
// eight int16.
constexpr Index kBlock = 2 * kLanes;
// Stretches up to this long are all written with the same number of blocks;
// the sample buffer has room for that many samples past the last.
constexpr Index kLongestFixedStretch = 64;

// Adding 1.5 * 2^23 to a float of magnitude below 2^22 rounds it to an
// integer, which then stands in the low bits of the sum.
constexpr float kRoundingBias = 0x1.8p23f;
// A sample is at most the full envelope times the carrier plus the largest
// noise (the noise sequence's numbers lie within 8.6 standard deviations):
// always an int16.
static_assert(255.0 * kCountsToSample + 8.6 * kNoiseSample < 32767.0);
static_assert(kMaxCarrierSampleCount + kLongestFixedStretch <= NoiseSequence::kLongestStretch);

// Positions in carrier samples as 32.32 fixed point: stepping by a constant
// fraction 1600 times stays exact to far below a sample.
constexpr double kFixedOne = 0x1.0p32;
constexpr std::int64_t kFixedFraction = (std::int64_t{1} << 32) - 1;

using Short8 [[gnu::vector_size(16)]] = std::int16_t;

// Rounds eight samples to integers and stores them: the low halves of the
// rounded floats' bits.
void StoreSamples(std::int16_t* out, Float4 low, Float4 high) {
    const auto a = std::bit_cast<Short8>(low + kRoundingBias);
    const auto b = std::bit_cast<Short8>(high + kRoundingBias);
    Short8 rounded;
    if constexpr (std::endian::native == std::endian::little) {
        rounded = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
    } else {
        rounded = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
    }
    std::memcpy(out, &rounded, sizeof rounded);
}

Index WholeBlocks(Index length) { return (length + kBlock - 1) / kBlock * kBlock; }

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

CarrierSynthesizer::CarrierSynthesizer() : m_samples(kMaxCarrierSampleCount + kLongestFixedStretch) {
    m_stretches.reserve(kEnvelopeLength + 2);
}

// Carrier sample k lies at p0 + k dp in the envelope, counted in its samples
// from the centre of the first. Before the centre of the first and beyond
// that of the last the level is theirs; between the centres of j and j + 1
// it runs linearly. Envelope position j + 1 is reached at carrier position
// `reach` (fixed point), so stretch j ends at its ceiling. A stretch holds at
// most 1 / dp + 1 samples: every stretch is written with as many whole
// blocks as that needs, the same number each time, which keeps the loop
// that writes them predictable.
void CarrierSynthesizer::PlanStretches(double p0, double dp, std::size_t count, std::size_t envelopeSize) {
    m_p0 = p0;
    m_dp = dp;
    m_count = count;
    m_envelopeSize = envelopeSize;
    m_stretches.clear();
    const auto last = static_cast<Index>(envelopeSize) - 1;
    const auto n = static_cast<Index>(count);
    const double inverseDp = 1.0 / dp;
    const Index fixed = WholeBlocks(static_cast<Index>(std::min(inverseDp, 1e6)) + 1);
    const auto add = [&](Index first, Index end, Index from, Index to, double offset) {
        const Index length = end - first;
        const Index written = length <= fixed && fixed <= kLongestFixedStretch ? fixed : WholeBlocks(length);
        m_stretches.push_back({static_cast<std::int32_t>(first), static_cast<std::int32_t>(written),
                               static_cast<std::int32_t>(from), static_cast<std::int32_t>(to),
                               static_cast<float>(offset)});
    };
    Index k = p0 >= 0 ? 0 : std::min(static_cast<Index>(std::ceil(-p0 * inverseDp)), n);
    if (k > 0) add(0, k, 0, 0, 0.0);
    auto j = static_cast<Index>(std::clamp(p0 + static_cast<double>(k) * dp, 0.0, static_cast<double>(last)));
    const auto reachStep = static_cast<std::int64_t>(std::llround(inverseDp * kFixedOne));
    auto reached = static_cast<std::int64_t>(std::llround((static_cast<double>(j) - p0) * inverseDp * kFixedOne));
    for (; j < last && k < n; ++j) {
        const std::int64_t reach = reached + reachStep;
        const Index end = std::min((reach + kFixedFraction) >> 32, n);
        if (end > k) {
            // Sample k lies (k - reached) dp beyond envelope position j.
            add(k, end, j, j + 1, static_cast<double>((k << 32) - reached) * (dp / kFixedOne));
            k = end;
        }
        reached = reach;
    }
    if (k < n) add(k, n, last, last, 0.0);
}

std::span<const std::int16_t> CarrierSynthesizer::Synthesize(const CarrierPlan& plan,
                                                             std::span<const std::uint8_t> envelope,
                                                             double windowTop, double windowBottom, double draft,
                                                             double soundSpeed, const NoiseSequence& noise,
                                                             SimRandom& random) {
    const std::size_t count = std::min(plan.samples, kMaxCarrierSampleCount);
    if (count == 0 || envelope.empty() || plan.dataRate <= 0 || windowBottom <= windowTop) return {};
    const double spacing = (windowBottom - windowTop) / static_cast<double>(envelope.size());
    const double metresPerSample = soundSpeed / (2.0 * plan.dataRate);
    const double firstDepth = draft + static_cast<double>(plan.recordingDelay) * metresPerSample;
    const double p0 = (firstDepth - windowTop) / spacing - 0.5;
    const double dp = metresPerSample / spacing;
    if (p0 != m_p0 || dp != m_dp || count != m_count || envelope.size() != m_envelopeSize) {
        PlanStretches(p0, dp, count, envelope.size());
    }

    // A quarter-rate carrier: sin(phase + k pi / 2) is s, c, -s, -c, ...; a
    // stretch starting at sample k takes the four from k mod 4 on.
    const double phase = 2.0 * std::numbers::pi * random.Uniform();
    const auto s = static_cast<float>(kCountsToSample * std::sin(phase));
    const auto c = static_cast<float>(kCountsToSample * std::cos(phase));
    const std::array<Float4, 4> carrier{Float4{s, c, -s, -c}, Float4{c, -s, -c, s}, Float4{-s, -c, s, c},
                                        Float4{-c, s, c, -s}};
    const float* normal = noise.Stretch(random.Next());
    const Float4 rampPerSample = static_cast<float>(dp) * kLaneIndex;
    const auto rampPerVector = static_cast<float>(dp) * static_cast<float>(kLanes);
    const auto rampPerBlock = static_cast<float>(dp) * static_cast<float>(kBlock);
    std::int16_t* samples = m_samples.data();
    for (const Stretch& stretch : m_stretches) {
        const auto start = static_cast<float>(envelope[static_cast<std::size_t>(stretch.from)]);
        const float rise = static_cast<float>(envelope[static_cast<std::size_t>(stretch.to)]) - start;
        Float4 low = start + rise * (stretch.offset + rampPerSample);
        Float4 high = low + rise * rampPerVector;
        const Float4 step = Float4{} + rise * rampPerBlock;
        const Float4 wave = carrier[static_cast<std::size_t>(stretch.first) % 4];
        std::int16_t* out = samples + stretch.first;
        const float* receiverNoise = normal + stretch.first;
        for (std::int32_t m = 0; m < stretch.written; m += static_cast<std::int32_t>(kBlock)) {
            StoreSamples(out + m, low * wave + kNoiseSample * LoadFloat4(receiverNoise + m),
                         high * wave + kNoiseSample * LoadFloat4(receiverNoise + m + kLanes));
            low += step;
            high += step;
        }
    }
    return {samples, count};
}

}  // namespace velmora::sim
