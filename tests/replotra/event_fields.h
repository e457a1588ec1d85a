#pragma once
// An event sub-block for the record builder, field by field.

#include "common/record_builder.h"

#include <optional>

namespace velmora::test {

inline EventFields MakeEvent(std::uint8_t source, std::uint16_t number, std::string_view text,
                             std::optional<std::uint8_t> length = std::nullopt) {
    EventFields e;
    e.source = source;
    e.number = number;
    e.text = text;
    e.length = length;
    return e;
}

}  // namespace velmora::test
