#include "simulator/carrier_synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::sim {

namespace {

constexpr double kCountsToSample = 120.0;  // envelope count 255 is about 30600
constexpr double kNoiseSample = 40.0;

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

void SynthesizeCarrier(const CarrierPlan& plan, std::span<const std::uint8_t> envelope, double windowTop,
                       double windowBottom, double draft, double soundSpeed, SimRandom& random,
                       std::span<std::int16_t> out) {
    const std::size_t count = std::min(plan.samples, out.size());
    if (count == 0 || envelope.empty() || plan.dataRate <= 0) return;
    const double spacing = (windowBottom - windowTop) / static_cast<double>(envelope.size());
    const double metresPerSample = soundSpeed / (2.0 * plan.dataRate);
    const double firstDepth = draft + static_cast<double>(plan.recordingDelay) * metresPerSample;
    // A quarter-rate carrier: rotate a phasor by 90 degrees per sample.
    const double phase = 2.0 * std::numbers::pi * random.Uniform();
    double c = std::cos(phase);
    double s = std::sin(phase);
    const std::size_t last = envelope.size() - 1;
    for (std::size_t k = 0; k < count; ++k) {
        const double position = (firstDepth + static_cast<double>(k) * metresPerSample - windowTop) / spacing - 0.5;
        const double p = std::clamp(position, 0.0, static_cast<double>(last));
        const auto i = static_cast<std::size_t>(p);
        const double f = p - static_cast<double>(i);
        const double level = envelope[i] * (1.0 - f) + envelope[std::min(i + 1, last)] * f;
        const double value = level * kCountsToSample * s + kNoiseSample * random.QuickGaussian();
        out[k] = static_cast<std::int16_t>(std::clamp(std::lround(value), -32767L, 32767L));
        const double nextC = -s;
        s = c;
        c = nextC;
    }
}

}  // namespace velmora::sim
