/*
 * Encodes the two 16-byte link items from the stored per-ping values, and decodes them for a
 * client. Encoders start from a zeroed array, so any byte they do not write stays 0.
 */
#include "bathyra/core/data_link_items.h"

#include "common/byte_order.h"

namespace velmora {

DataLinkItem EncodeDepthsItem(const DataLinkValues& values) {
    DataLinkItem item{};
    StoreF32LE(item.data(), values.hfDepth);
    StoreF32LE(item.data() + 4, values.lfDepth);
    StoreI32LE(item.data() + 8, 0);
    return item;
}

DataLinkItem EncodeHeaveItem(const DataLinkValues& values) {
    DataLinkItem item{};
    // The record's hundredths become working units here, once.
    StoreF32LE(item.data(), values.heave / 100.0f);
    StoreI32LE(item.data() + 4, 0);
    return item;
}

std::optional<DecodedDepths> DecodeDepthsItem(std::span<const std::uint8_t> item) {
    // Fewer than 16 bytes give none; bytes past 16 are ignored.
    if (item.size() < kDataLinkItemSize) return std::nullopt;
    return DecodedDepths{LoadF32LE(item.data()), LoadF32LE(item.data() + 4)};
}

std::optional<float> DecodeHeaveItem(std::span<const std::uint8_t> item) {
    if (item.size() < kDataLinkItemSize) return std::nullopt;
    return LoadF32LE(item.data());
}

}  // namespace velmora
