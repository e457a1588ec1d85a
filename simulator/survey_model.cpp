/*
 * Computes the track, seabed, swell and tide of the synthetic survey from a seed. The constructor
 * draws the swell phases, the tide phase and the heading once; every other method is const and
 * depends only on the seed, the drawn values and its time or distance argument. Depth values come
 * from HashUniform over MixBits(seed, stream), with separate streams for shelf depth, basin depth,
 * the two roll noises, mud and transducer offsets. Along-track distance s from AlongTrack(t) is
 * what HardBottomDepth and MudThickness take.
 */
#include "simulator/survey_model.h"

#include "simulator/sim_random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::sim {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Metres per degree of latitude; Position also uses it for longitude, scaled by the cosine of the
// start latitude.
constexpr double kMetresPerDegree = 111'320.0;
constexpr double kTidePeriod = 12.42 * 3600.0;

double SmoothStep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

// The draws overwrite the default heading and phases, so they vary with the seed; the order of
// draws (three swell phases, tide, heading) decides which random value each one gets.
SurveyModel::SurveyModel(std::uint64_t seed) : m_seed(seed) {
    SimRandom r(MixBits(seed, 0x5EA));
    for (double& phase : m_swellPhase) phase = kTwoPi * r.Uniform();
    m_tidePhase = kTwoPi * r.Uniform();
    m_heading = 360.0 * r.Uniform();
}

double SurveyModel::Noise(std::uint64_t stream, double x) const {
    const double cell = std::floor(x);
    const auto i = static_cast<std::int64_t>(cell);
    const std::uint64_t s = MixBits(m_seed, stream);
    const double a = 2.0 * HashUniform(s, i) - 1.0;
    const double b = 2.0 * HashUniform(s, i + 1) - 1.0;
    return Lerp(a, b, SmoothStep(x - cell));
}

// One shelf depth per cycle: 15 m plus 15 times a per-cycle hash value.
double SurveyModel::ShelfDepth(std::int64_t cycle) const {
    return 15.0 + 15.0 * HashUniform(MixBits(m_seed, 1), cycle);
}

// The basin lies 50 m plus 30 times a second per-cycle hash below the same cycle's shelf.
double SurveyModel::BasinDepth(std::int64_t cycle) const {
    return ShelfDepth(cycle) + 50.0 + 30.0 * HashUniform(MixBits(m_seed, 2), cycle);
}

SurveyPosition SurveyModel::Position(double t) const {
    const double s = AlongTrack(t);
    const double heading = m_heading * std::numbers::pi / 180.0;
    const double lat = m_startLatitude + s * std::cos(heading) / kMetresPerDegree;
    const double lon = m_startLongitude + s * std::sin(heading) /
                                              (kMetresPerDegree * std::cos(m_startLatitude * std::numbers::pi / 180.0));
    return {lat, lon};
}

// s is split into the cycle index and the offset u within the 6000 m cycle; s = 8600 gives cycle 1
// and u = 2600, past the drop-off (2500 to 2560) and before 4200, so basin depth is used.
double SurveyModel::HardBottomDepth(double s) const {
    const double cycleStart = std::floor(s / kCycleLength);
    const auto cycle = static_cast<std::int64_t>(cycleStart);
    const double u = s - cycleStart * kCycleLength;
    // Gentle undulations everywhere, sand waves on the shelf away from its ends.
    const double shelfRoll = 4.0 * Noise(3, s / 350.0);
    const double basinRoll = 6.0 * Noise(4, s / 500.0);
    // Sand waves fade in over the first 100 m of the shelf and out between u = 2300 and 2400, so
    // they are zero when the drop-off begins.
    const double sandEnvelope = SmoothStep(u / 100.0) * SmoothStep((kDropOffStart - 100.0 - u) / 100.0);
    const double sandWaves = 0.6 * std::sin(kTwoPi * s / 18.0) * sandEnvelope;
    const double shelfSlope = 0.002 * u;  // deepening by 5 m towards the drop-off

    double depth;
    if (u < kDropOffStart) {
        depth = ShelfDepth(cycle) + shelfRoll + shelfSlope + sandWaves;
    } else if (u < kDropOffStart + kDropOffLength) {
        const double t = SmoothStep((u - kDropOffStart) / kDropOffLength);
        // The drop-off starts from the shelf depth with its full slope, 0.002 x 2500 = 5 m, so
        // depth is continuous at u = 2500.
        depth = Lerp(ShelfDepth(cycle) + shelfRoll + 0.002 * kDropOffStart, BasinDepth(cycle) + basinRoll, t);
    } else if (u < kBasinEnd) {
        depth = BasinDepth(cycle) + basinRoll;
    } else {
        const double t = SmoothStep((u - kBasinEnd) / (kCycleLength - kBasinEnd));
        // The rise ends at the next cycle's shelf depth, which matches what the shelf branch gives
        // at u = 0 of that cycle.
        depth = Lerp(BasinDepth(cycle) + basinRoll, ShelfDepth(cycle + 1) + shelfRoll, t);
    }
    // Depth is never returned shallower than 3 m.
    return std::max(depth, 3.0);
}

double SurveyModel::MudThickness(double s) const { return std::max(0.0, 0.3 + 0.25 * Noise(5, s / 120.0)); }

// Three sines of periods 7.8, 4.9 and 11.3 s; their amplitudes add up to at most 0.71 m.
double SurveyModel::Heave(double t) const {
    return 0.45 * std::sin(kTwoPi * t / 7.8 + m_swellPhase[0]) + 0.18 * std::sin(kTwoPi * t / 4.9 + m_swellPhase[1]) +
           0.08 * std::sin(kTwoPi * t / 11.3 + m_swellPhase[2]);
}

// The tide swings between 0.2 and 3.0 m over 12.42 h.
double SurveyModel::Tide(double t) const { return 1.6 + 1.4 * std::sin(kTwoPi * t / kTidePeriod + m_tidePhase); }

// Each transducer index gets its own offset, 0.4 times a hash value minus 0.5, fixed for the seed.
double SurveyModel::TransducerOffset(int transducer) const {
    return 0.4 * (HashUniform(MixBits(m_seed, 6), transducer) - 0.5);
}

}  // namespace velmora::sim
