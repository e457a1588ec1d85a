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

struct CarrierPlan {
    double dataRate = 0;            // samples per second
    std::int32_t recordingDelay = 0;  // samples between the transmit and the first sample
    std::size_t samples = 0;
};

// Distances in metres below the surface as the sounder reports them; the
// sound speed is the sounder's setting in m/s.
CarrierPlan PlanCarrier(double frequencyKHz, double windowTop, double windowBottom, double draft, double soundSpeed);

// Makes one channel's samples into a buffer it holds for its life: nothing is
// allocated per record. Between the centres of two envelope samples the level
// runs linearly, so the record is made stretch by stretch; where the
// stretches begin depends only on the window and the data rate, and is worked
// out again only when they change. The receiver's noise is a stretch of the
// noise sequence from a random start.
class CarrierSynthesizer {
public:
    CarrierSynthesizer();

    // plan.samples samples shaped by the envelope, which spans
    // windowTop..windowBottom; valid until the next call.
    std::span<const std::int16_t> Synthesize(const CarrierPlan& plan, std::span<const std::uint8_t> envelope,
                                             double windowTop, double windowBottom, double draft, double soundSpeed,
                                             const NoiseSequence& noise, SimRandom& random);

private:
    // Samples [first, first + written) follow envelope samples `from` to
    // `to` (the same one at the ends of the record), starting `offset` of
    // the way; `written` covers the stretch in whole blocks, and what it
    // writes past the stretch the next one writes again.
    struct Stretch {
        std::int32_t first = 0;
        std::int32_t written = 0;
        std::int32_t from = 0;
        std::int32_t to = 0;
        float offset = 0;
    };

    void PlanStretches(double p0, double dp, std::size_t count, std::size_t envelopeSize);

    // What the stretches were worked out for.
    double m_p0 = 0;
    double m_dp = 0;
    std::size_t m_count = 0;
    std::size_t m_envelopeSize = 0;
    std::vector<Stretch> m_stretches;
    std::vector<std::int16_t> m_samples;
};

}  // namespace velmora::sim
