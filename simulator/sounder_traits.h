#pragma once
// What the simulated sounder is built with: its channels, its capability
// words and the pulse types of each channel. Fixed for the life of a sounder.

#include "simulator/block_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::sim {

enum class SounderModel : std::uint8_t { HfAndLf, HfOnly, LfOnly };

struct PulseType {
    std::string_view name;  // at most 10 characters, as the pulse-name fields hold
    double lengthMs;
};

inline constexpr std::array<PulseType, 4> kHfPulseTypes{{
    {"0.05 ms", 0.05}, {"0.1 ms", 0.1}, {"0.2 ms", 0.2}, {"0.4 ms", 0.4}}};
inline constexpr std::array<PulseType, 5> kLfPulseTypes{{
    {"0.1 ms", 0.1}, {"0.2 ms", 0.2}, {"0.5 ms", 0.5}, {"1.0 ms", 1.0}, {"2.0 ms", 2.0}}};

struct SounderTraits {
    SounderModel model = SounderModel::HfAndLf;
    std::uint16_t capabilityLow = 0;
    std::uint16_t capabilityHigh = 0;

    bool HfFitted() const { return model != SounderModel::LfOnly; }
    bool LfFitted() const { return model != SounderModel::HfOnly; }
    bool Has(std::uint16_t lowBit) const { return (capabilityLow & lowBit) != 0; }
    bool HasHigh(std::uint16_t highBit) const { return (capabilityHigh & highBit) != 0; }
};

// Channel frequencies in kHz, for the echo and carrier models.
inline constexpr double kHfFrequencyKHz = 210.0;
inline constexpr double kLfFrequencyKHz = 33.0;

}  // namespace velmora::sim
