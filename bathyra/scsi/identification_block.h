#pragma once
// The sounder's 60-byte identification block, read with block type 12. Each
// text ends with a 0 inside its field.

#include <cstddef>

namespace velmora {

struct TextField {
    std::size_t offset;
    std::size_t size;
};

namespace ident_field {
inline constexpr TextField kSerialNumber{0, 7};
inline constexpr TextField kMpmPartNumber{7, 10};
inline constexpr TextField kMpmVersion{17, 5};
inline constexpr TextField kPrinterPartNumber{22, 10};
inline constexpr TextField kPrinterVersion{32, 5};
inline constexpr std::size_t kCapabilityFlagsLow = 37;   // unsigned 16
inline constexpr std::size_t kCapabilityFlagsHigh = 39;  // unsigned 16
inline constexpr std::size_t kPowerOnErrorFlags = 41;    // unsigned 16
inline constexpr std::size_t kDsSramErrorFlags = 43;
inline constexpr std::size_t kPsSramErrorFlags = 44;
inline constexpr TextField kLfFrequency{45, 6};
inline constexpr TextField kHfFrequency{51, 6};
inline constexpr std::size_t kIdValid = 57;
inline constexpr std::size_t kLfCarrierAvailable = 58;
inline constexpr std::size_t kHfCarrierAvailable = 59;
}  // namespace ident_field

}  // namespace velmora
