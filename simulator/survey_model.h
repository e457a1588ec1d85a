#pragma once
// The synthetic survey the sounder sees: a vessel running a straight line at
// constant speed over a seeded seabed (a shelf with slopes and sand waves, a
// steep drop-off into a basin, a long rise back, repeating every 6 km), with a
// soft mud layer over the hard bottom, a swell that heaves the vessel and a
// semi-diurnal tide. All values are pure functions of the seed and the time,
// in metres and seconds.

#include <cstdint>

namespace velmora::sim {

struct SurveyPosition {
    double latitude = 0;   // degrees, negative south
    double longitude = 0;  // degrees, negative west
};

class SurveyModel {
public:
    static constexpr double kCycleLength = 6000.0;  // m of track before the profile repeats
    static constexpr double kDropOffStart = 2500.0;
    static constexpr double kDropOffLength = 60.0;
    static constexpr double kBasinEnd = 4200.0;

    explicit SurveyModel(std::uint64_t seed);

    std::uint64_t Seed() const { return m_seed; }

    // Distance run along the line at time t.
    double AlongTrack(double t) const { return m_speed * t; }
    SurveyPosition Position(double t) const;

    // Depth of the hard bottom below the tide datum at distance s.
    double HardBottomDepth(double s) const;
    // Thickness of the soft layer over it (what the HF channel sees as bottom).
    double MudThickness(double s) const;
    // Swell: vertical displacement of the vessel, positive up.
    double Heave(double t) const;
    // Height of the water above the datum.
    double Tide(double t) const;
    // Depth offset seen by multiplexer transducer 1..8 (across-track spacing).
    double TransducerOffset(int transducer) const;

    // Speed of sound in the water (what the sounder's sound speed setting
    // should be for true depths).
    double WaterSoundSpeed() const { return m_waterSoundSpeed; }

private:
    // Smooth noise in [-1, 1], continuous in x.
    double Noise(std::uint64_t stream, double x) const;
    double ShelfDepth(std::int64_t cycle) const;
    double BasinDepth(std::int64_t cycle) const;

    std::uint64_t m_seed;
    double m_speed = 2.5;
    double m_heading = 35.0;
    double m_startLatitude = 50.2;
    double m_startLongitude = -4.3;
    double m_waterSoundSpeed = 1494.0;
    double m_swellPhase[3] = {0, 0, 0};
    double m_tidePhase = 0;
};

}  // namespace velmora::sim
