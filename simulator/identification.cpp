/*
 * Builds the identification answer: the whole block is zeroed, then texts, little-endian 16-bit
 * flags, one-byte error flags, a frequency per channel and three validity or availability bytes
 * are written at the offsets named in id_field.
 */
#include "simulator/identification.h"

#include "common/byte_order.h"
#include "simulator/block_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace velmora::sim {

namespace {

void PutText(std::span<std::uint8_t> out, std::size_t offset, std::size_t size, std::string_view text) {
    // At most size - 1 characters are copied, so the field's last byte always stays 0 and a text
    // as long as the field loses its final character. The caller must pass a nonzero size whose
    // range lies inside out.
    std::memset(out.data() + offset, 0, size);
    std::memcpy(out.data() + offset, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

std::string FrequencyText(double kHz) {
    char text[16];
    // Gives one decimal place, so 33 becomes "33.0"; snprintf cuts anything longer than the
    // buffer.
    std::snprintf(text, sizeof text, "%.1f", kHz);
    return text;
}

void BuildIdentificationBlock(const SounderIdentity& identity, const SounderTraits& traits,
                              std::string_view mpmVersion, std::string_view mpmPartNumber, bool valid,
                              std::span<std::uint8_t> out) {
    // A buffer that is too short is left untouched, and no error is reported.
    if (out.size() < kIdentificationSize) return;
    using namespace id_field;
    std::fill_n(out.begin(), kIdentificationSize, std::uint8_t{0});
    PutText(out, kSerialNumber, kSerialNumberSize, identity.serialNumber);
    PutText(out, kMpmPartNumber, kPartNumberSize, mpmPartNumber);
    PutText(out, kMpmVersion, kVersionSize, mpmVersion);
    PutText(out, kPrinterPartNumber, kPartNumberSize, identity.printerPartNumber);
    PutText(out, kPrinterVersion, kVersionSize, identity.printerVersion);
    StoreU16LE(out.data() + kCapabilityLow, traits.capabilityLow);
    StoreU16LE(out.data() + kCapabilityHigh, traits.capabilityHigh);
    StoreU16LE(out.data() + kPowerOnErrors, identity.powerOnErrorFlags);
    out[kDsSramErrors] = identity.dsSramErrorFlags;
    out[kPsSramErrors] = identity.psSramErrorFlags;
    constexpr std::string_view kNotFitted = "     ";
    PutText(out, kLfFrequency, kFrequencySize, traits.LfFitted() ? FrequencyText(kLfFrequencyKHz) : kNotFitted);
    PutText(out, kHfFrequency, kFrequencySize, traits.HfFitted() ? FrequencyText(kHfFrequencyKHz) : kNotFitted);
    out[kIdValid] = valid ? 1 : 0;
    // A channel reports carrier data only when the identity allows carrier data and that channel
    // is fitted.
    out[kLfCarrierAvailable] = identity.carrierData && traits.LfFitted() ? 1 : 0;
    out[kHfCarrierAvailable] = identity.carrierData && traits.HfFitted() ? 1 : 0;
}

}  // namespace velmora::sim
