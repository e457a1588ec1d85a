/*
 * Holds the sounder's outgoing and incoming parameter blocks, the identification block and the
 * status block, and reads and writes their fields by BlockField. Load, Store and Text check each
 * field against its block: a field that does not fit reads as 0, stores nothing, or gives an empty
 * view. DecodePing sets the working units from the incoming block A before it decodes the ping
 * record.
 */
#include "bathyra/core/sounder.h"

#include "common/byte_order.h"

#include <algorithm>
#include <cstring>

namespace velmora {

CSounder::CSounder() {
    // Every outgoing byte starts at 0xFF until a field is stored in it.
    m_OutA.fill(0xFF);
    m_OutB.fill(0xFF);
}

SounderBlocks CSounder::Blocks() {
    return SounderBlocks{m_OutA, m_InA, m_OutB, m_InB, m_Identification, m_Status};
}

std::uint32_t CSounder::Load(std::span<const std::uint8_t> block, const BlockField& field) {
    // A field that runs past the block, for example on a short block, reads as 0 rather than
    // reading outside it.
    if (field.offset + field.size > block.size()) return 0;
    const std::uint8_t* p = block.data() + field.offset;
    switch (field.size) {
    case 1: return p[0];
    // The value is little-endian: bytes 0x34 0x12 give 0x1234.
    case 2: return LoadU16LE(p);
    case 4: return LoadU32LE(p);
    default: return 0;
    }
}

void CSounder::Store(std::span<std::uint8_t> block, const BlockField& field, std::uint32_t value) {
    if (field.offset + field.size > block.size()) return;
    std::uint8_t* p = block.data() + field.offset;
    switch (field.size) {
    // Narrow stores keep only the low bits: storing 0x12345 in 2 bytes writes 0x2345.
    case 1: p[0] = static_cast<std::uint8_t>(value); break;
    case 2: StoreU16LE(p, static_cast<std::uint16_t>(value)); break;
    case 4: StoreU32LE(p, value); break;
    default: break;
    }
}

std::string_view CSounder::Text(std::span<const std::uint8_t> block, std::size_t offset, std::size_t size) {
    if (offset + size > block.size()) return {};
    const char* p = reinterpret_cast<const char*>(block.data() + offset);
    // The text ends at the first zero byte, or at the field's end when it has no zero byte, so
    // unterminated text uses all of the field's bytes.
    const void* zero = std::memchr(p, 0, size);
    return std::string_view(p, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - p) : size);
}

void CSounder::SetOutBText(const BlockField& field, std::string_view text) {
    if (field.offset + field.size > m_OutB.size() || field.size == 0) return;
    // At most size - 1 characters are kept and the rest is zero-filled. A 17-byte field given 20
    // characters keeps 16 of them plus a zero byte.
    const std::size_t n = std::min(text.size(), field.size - 1);
    std::uint8_t* p = m_OutB.data() + field.offset;
    std::memcpy(p, text.data(), n);
    std::fill(p + n, p + field.size, std::uint8_t{0});
}

std::uint16_t CSounder::CapabilityFlagsLow() const {
    // The capability and power-on words are read as little-endian 16-bit values at fixed offsets
    // of the identification block.
    return LoadU16LE(m_Identification.data() + ident_field::kCapabilityFlagsLow);
}

std::uint16_t CSounder::CapabilityFlagsHigh() const {
    return LoadU16LE(m_Identification.data() + ident_field::kCapabilityFlagsHigh);
}

std::uint16_t CSounder::PowerOnErrorFlags() const {
    return LoadU16LE(m_Identification.data() + ident_field::kPowerOnErrorFlags);
}

void CSounder::DecodePing() {
    // The units are set first, so the ping record is decoded after the working units have changed.
    SetWorkingUnits(static_cast<int>(InA(parms_a::Units)));
    DecodePingRecord();
}

}  // namespace velmora
