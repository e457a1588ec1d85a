#pragma once
// What the sounder accepts for each field. A value it does not accept is
// refused and the old value kept, as the sounder's own setup code does.

#include "simulator/field_table.h"
#include "simulator/sounder_traits.h"

#include <cstdint>
#include <optional>

namespace velmora::sim {

struct Limits {
    std::uint32_t min = 0;
    std::uint32_t max = 0;
};

// Limits of a numeric field in the given working units on this sounder;
// nullopt for a field that cannot be set at all here (COM4 on a sounder without
// it) and for fields that are not numbers.
std::optional<Limits> LimitsOf(Field field, int units, const SounderTraits& traits);

// The value to store for `value`, or nullopt when the sounder refuses it.
// Flags are stored as 0 or 1; the no-change value itself is never accepted.
std::optional<std::uint32_t> AcceptedValue(Field field, std::uint32_t value, int units,
                                           const SounderTraits& traits);

// A valid calendar date between 1996 and 2096.
bool ValidDate(std::uint32_t year, std::uint32_t month, std::uint32_t day);

}  // namespace velmora::sim
