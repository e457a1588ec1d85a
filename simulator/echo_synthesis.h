#pragma once
// One channel's echo for one ping: the envelope over the window (transmit
// pulse, noise and volume reverberation, the bottom echo, its second multiple,
// a bar in bar-check mode, the pinger's pulses in pinger mode) and the
// digitised depth from it.
//
// Levels in dB: echo level = source level (from power) - two-way spreading
// (30 log R) - absorption + bottom backscatter; the receiver adds its gain
// (manual, or automatic to bring the bottom to about three quarters of full
// scale) and the time-varied gain; the digital output is scaled by 2 to the
// processing gain and clipped to 0..255. Distances are in metres; the sounder
// turns echo times into depths with its own sound-speed setting, so a setting
// that differs from the water's scales every depth it reports.

#include "simulator/noise_sequence.h"
#include "simulator/sim_random.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velmora::sim {

inline constexpr std::size_t kEnvelopeLength = 1600;

struct EchoInputs {
    bool lf = false;
    double pulseLengthMs = 0.1;
    int power = 6;           // 1..8
    bool agc = true;
    int gain = 128;          // 0..255 when manual
    int processingGain = 2;  // 0..8
    int sensitivity = 50;    // 1..100
    int tvg = 1;             // 0 none, 1 20logR, 2 40logR, 3 bottom referenced
    double txBlank = 0.5;    // blanking below the transducer, m
    double draft = 0.5;      // transducer depth, m
    double soundSpeedSetting = 1500;  // m/s
    double waterSoundSpeed = 1500;    // m/s
    double windowTop = 0;    // m below the surface (apparent, as the sounder reports)
    double windowBottom = 50;
    double bottomDepth = 20;  // true depth below the surface of the bottom this channel reflects from
    std::optional<double> upperLayerDepth;  // a faint reflector above it (LF: the top of the mud)
    std::optional<double> barDepth;         // bar-check bar, true depth below the surface
    std::optional<double> gateCentre;       // last digitised depth, m, for the tracking gate
    double gateWidth = 20;                  // m
    bool pingerMode = false;
    double pingerArrivalMs = 0;  // pinger mode: where the direct pulse falls in the 1000 ms listening window
};

struct EchoResult {
    std::array<std::uint8_t, kEnvelopeLength> envelope{};
    std::optional<double> depth;  // digitised depth below the surface, m (apparent)
    std::uint8_t receiveGain = 0;
    std::int8_t echoStrength = 0;
    std::uint16_t echoThreshold = 0;  // 0..32767 full scale
};

// Fills `out` (reused between pings; nothing is allocated). The noise and
// speckle are stretches of `noise` at starts drawn from `random`.
void SynthesizeEcho(const EchoInputs& in, const NoiseSequence& noise, SimRandom& random, EchoResult& out);

}  // namespace velmora::sim
