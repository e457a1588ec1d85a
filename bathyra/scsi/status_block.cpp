/*
 * Decodes the 11 bytes of the status block at fixed offsets into a SounderStatus. The flags are
 * read as single bytes, and the three lengths are read with LoadU16LE.
 */
#include "bathyra/scsi/status_block.h"

#include "common/byte_order.h"

namespace velmora {

SounderStatus DecodeStatusBlock(std::span<const std::uint8_t, kStatusBlockSize> block) {
    // An all-zero block, as ReadSounderStatus leaves after a failed read, decodes to every flag
    // false and every length 0.
    SounderStatus s;
    s.pingReady = block[status_field::kPingReady] == 1;
    s.parmsAChanged = block[status_field::kParmsAChanged] == 1;
    s.lfCarrierReady = block[status_field::kLfCarrierReady] == 1;
    s.hfCarrierReady = block[status_field::kHfCarrierReady] == 1;
    s.parmsBChanged = block[status_field::kParmsBChanged] == 1;
    s.pingLength = LoadU16LE(block.data() + status_field::kPingLength);
    s.lfCarrierLength = LoadU16LE(block.data() + status_field::kLfCarrierLength);
    s.hfCarrierLength = LoadU16LE(block.data() + status_field::kHfCarrierLength);
    return s;
}

}  // namespace velmora
