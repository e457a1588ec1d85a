#pragma once
// The 11-byte status block the PC reads at every poll.

#include <cstdint>
#include <span>

namespace velmora::sim {

struct StatusFields {
    bool pingReady = false;
    bool blockAChanged = false;
    bool lfCarrierReady = false;
    bool hfCarrierReady = false;
    std::uint16_t pingLength = 0;
    std::uint16_t lfCarrierLength = 0;
    std::uint16_t hfCarrierLength = 0;
    bool blockBChanged = false;
};

void BuildStatusBlock(const StatusFields& status, std::span<std::uint8_t> out);

}  // namespace velmora::sim
