#pragma once
// The 60-byte identification block the sounder answers with.

#include "simulator/sounder_traits.h"

#include <cstdint>
#include <span>
#include <string>

namespace velmora::sim {

struct SounderIdentity {
    std::string serialNumber = "740215";    // at most 6 characters
    std::string mpmPartNumber = "Q71-50500";    // at most 9
    std::string printerPartNumber = "Q71-50610";
    std::string printerVersion = "2.10";   // at most 4
    std::uint16_t powerOnErrorFlags = 0;
    std::uint8_t dsSramErrorFlags = 0;
    std::uint8_t psSramErrorFlags = 0;
    bool carrierData = true;  // the fitted channels can deliver carrier data
};

// Fills the 60 bytes: texts cut to their fields and 0-terminated, a channel
// that is not fitted shows five blanks as its frequency.
void BuildIdentificationBlock(const SounderIdentity& identity, const SounderTraits& traits,
                              std::string_view mpmVersion, std::string_view mpmPartNumber, bool valid,
                              std::span<std::uint8_t> out);

// The frequency text of a fitted channel ("210.0", "33.0").
std::string FrequencyText(double kHz);

}  // namespace velmora::sim
