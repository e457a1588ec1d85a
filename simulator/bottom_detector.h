#pragma once
// The sounder's bottom digitiser: finds the leading edge of the bottom echo in
// an envelope. It looks beyond the transmit blanking for the first sample at or
// above the threshold that is followed by two more at half of it or above
// (so that a single noise spike is not taken), first inside the tracking gate
// around the last depth and, when nothing is found there, over the whole window.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora::sim {

struct DetectorSettings {
    double threshold = 64;   // envelope counts
    double firstSample = 0;  // the end of the transmit blanking, in samples
    std::optional<double> gateFirst;  // tracking gate, in samples
    std::optional<double> gateLast;
};

// Fractional sample position of the leading edge, interpolated between the
// last sample below the threshold and the first at or above it.
std::optional<double> DetectBottom(std::span<const std::uint8_t> envelope, const DetectorSettings& settings);

// Threshold in envelope counts for a sensitivity of 1..100 (1: sensitivity
// control off, a fixed threshold).
double ThresholdForSensitivity(int sensitivity);

}  // namespace velmora::sim
