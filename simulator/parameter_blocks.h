#pragma once
// The sounder's current parameter blocks A and B, as held in its memory.
// Raw field access without checks; parameter_rules.h decides what is allowed.

#include "simulator/field_table.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::sim {

class ParameterBlocks {
public:
    ParameterBlocks() { m_A.fill(0); m_B.fill(0); }

    std::span<const std::uint8_t> Bytes(Block block) const;
    std::span<std::uint8_t> Bytes(Block block);

    // Numeric fields, read and written little-endian by their width.
    std::uint32_t Get(Field field) const;
    void Put(Field field, std::uint32_t value);

    // Text fields: up to the first 0 inside the field.
    std::string_view Text(Field field) const;
    // Stores at most width - 1 characters and zero-fills the rest of the field.
    void PutText(Field field, std::string_view text);

    bool operator==(const ParameterBlocks&) const = default;

private:
    std::array<std::uint8_t, kBlockASize> m_A;
    std::array<std::uint8_t, kBlockBSize> m_B;
};

}  // namespace velmora::sim
