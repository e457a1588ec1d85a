#pragma once
// Raw carrier samples of one channel for one ping. The receiver's output is
// sampled at four times its carrier: at four times the transmit frequency when
// the window's echo time fits the 32760 samples a record can hold, otherwise at
// the highest rate that is that divided by a power of two (the receiver then
// mixes the echo down to a quarter of that rate). Recording starts at the top
// of the window, or at the transmit when the window starts above the transducer,
// and ends at the bottom of the window. The amplitude follows the envelope,
// interpolated linearly between its samples, plus the receiver's noise.

#include "simulator/noise_sequence.h"
#include "simulator/sim_random.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora::sim {

// Samples a carrier record can hold: (65535 - 14) / 2.
inline constexpr std::size_t kMaxCarrierSampleCount = 32760;
static_assert(kMaxCarrierSampleCount <= NoiseSequence::kLongestStretch);

struct CarrierPlan {
    double dataRate = 0;            // samples per second
    std::int32_t recordingDelay = 0;  // samples between the transmit and the first sample
    std::size_t samples = 0;
};

// Distances in metres below the surface as the sounder reports them; the
// sound speed is the sounder's setting in m/s.
CarrierPlan PlanCarrier(double frequencyKHz, double windowTop, double windowBottom, double draft, double soundSpeed);

// Makes the samples, with a buffer it holds for its life: nothing is
// allocated per record. The receiver's noise is a stretch of the noise
// sequence from a random start.
class CarrierSynthesizer {
public:
    CarrierSynthesizer();

    // Writes plan.samples samples (at most out.size()) shaped by the envelope,
    // which spans windowTop..windowBottom.
    void Synthesize(const CarrierPlan& plan, std::span<const std::uint8_t> envelope, double windowTop,
                    double windowBottom, double draft, double soundSpeed, const NoiseSequence& noise,
                    SimRandom& random, std::span<std::int16_t> out);

private:
    void FollowEnvelope(std::span<const std::uint8_t> envelope, double p0, double dp, std::size_t count);

    std::vector<float> m_level;  // the envelope level at each sample of the record being made
};

}  // namespace velmora::sim
