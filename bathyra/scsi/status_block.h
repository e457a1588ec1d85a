#pragma once
// The 11-byte status block the sounder answers to every poll.

#include "bathyra/scsi/sounder_command_set.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

namespace status_field {
inline constexpr std::size_t kPingReady = 0;
inline constexpr std::size_t kParmsAChanged = 1;
inline constexpr std::size_t kLfCarrierReady = 2;
inline constexpr std::size_t kHfCarrierReady = 3;
inline constexpr std::size_t kPingLength = 4;       // unsigned 16
inline constexpr std::size_t kLfCarrierLength = 6;  // unsigned 16
inline constexpr std::size_t kHfCarrierLength = 8;  // unsigned 16
inline constexpr std::size_t kParmsBChanged = 10;
}  // namespace status_field

struct SounderStatus {
    bool pingReady = false;
    bool parmsAChanged = false;
    bool lfCarrierReady = false;
    bool hfCarrierReady = false;
    bool parmsBChanged = false;
    std::uint16_t pingLength = 0;
    std::uint16_t lfCarrierLength = 0;
    std::uint16_t hfCarrierLength = 0;
};

// Only the value 1 counts as set in a flag byte.
SounderStatus DecodeStatusBlock(std::span<const std::uint8_t, kStatusBlockSize> block);

}  // namespace velmora
