/*
 * Reads and writes parameter fields in the two raw blocks at the block, offset and width that
 * InfoOf gives. Numbers are stored little-endian, and texts end at a zero byte or at the field's
 * end. Nothing here checks a field's value; the rules for values live elsewhere.
 */
#include "simulator/parameter_blocks.h"

#include "common/byte_order.h"

#include <algorithm>
#include <cstring>

namespace velmora::sim {

std::span<const std::uint8_t> ParameterBlocks::Bytes(Block block) const {
    // Both overloads return m_A for Block::A and m_B for any other block value.
    return block == Block::A ? std::span<const std::uint8_t>(m_A) : std::span<const std::uint8_t>(m_B);
}

std::span<std::uint8_t> ParameterBlocks::Bytes(Block block) {
    return block == Block::A ? std::span<std::uint8_t>(m_A) : std::span<std::uint8_t>(m_B);
}

std::uint32_t ParameterBlocks::Get(Field field) const {
    const FieldInfo& info = InfoOf(field);
    const std::uint8_t* p = Bytes(info.block).data() + info.offset;
    switch (info.width) {
    case 1: return p[0];
    case 2: return LoadU16LE(p);
    case 4: return LoadU32LE(p);
    default: return 0;  // texts have no numeric value
    }
}

void ParameterBlocks::Put(Field field, std::uint32_t value) {
    const FieldInfo& info = InfoOf(field);
    std::uint8_t* p = Bytes(info.block).data() + info.offset;
    switch (info.width) {
    case 1: p[0] = static_cast<std::uint8_t>(value); break;
    case 2: StoreU16LE(p, static_cast<std::uint16_t>(value)); break;
    case 4: StoreU32LE(p, value); break;
    default: break;
    }
}

std::string_view ParameterBlocks::Text(Field field) const {
    const FieldInfo& info = InfoOf(field);
    const auto* p = reinterpret_cast<const char*>(Bytes(info.block).data() + info.offset);
    const void* zero = std::memchr(p, 0, info.width);
    // When there is no zero byte in the field, the whole width counts as text. For example, an
    // 8-byte field holding "ABCDEFGH" yields all 8 characters.
    return {p, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - p) : info.width};
}

void ParameterBlocks::PutText(Field field, std::string_view text) {
    const FieldInfo& info = InfoOf(field);
    std::uint8_t* p = Bytes(info.block).data() + info.offset;
    // At least one zero byte always stays in the field. For width 8 and a 12-character text, 7
    // characters are stored and byte 7 stays 0, so Text stops there.
    const std::size_t n = std::min<std::size_t>(text.size(), info.width - 1u);
    std::memset(p, 0, info.width);
    std::memcpy(p, text.data(), n);
}

}  // namespace velmora::sim
