/*
 * Serialises StatusFields into the status block: each flag becomes one byte, 0 or 1, and each
 * length a little-endian 16-bit value, at the offsets named in status_field.
 */
#include "simulator/status_block.h"

#include "common/byte_order.h"
#include "simulator/block_layout.h"

namespace velmora::sim {

void BuildStatusBlock(const StatusFields& status, std::span<std::uint8_t> out) {
    // A span shorter than kStatusBlockSize is returned from unchanged, so no field is written past
    // its end.
    if (out.size() < kStatusBlockSize) return;
    using namespace status_field;
    out[kPingReady] = status.pingReady ? 1 : 0;
    out[kBlockAChanged] = status.blockAChanged ? 1 : 0;
    out[kLfCarrierReady] = status.lfCarrierReady ? 1 : 0;
    out[kHfCarrierReady] = status.hfCarrierReady ? 1 : 0;
    StoreU16LE(out.data() + kPingLength, status.pingLength);
    StoreU16LE(out.data() + kLfCarrierLength, status.lfCarrierLength);
    StoreU16LE(out.data() + kHfCarrierLength, status.hfCarrierLength);
    out[kBlockBChanged] = status.blockBChanged ? 1 : 0;
}

}  // namespace velmora::sim
