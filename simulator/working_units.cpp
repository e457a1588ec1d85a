/*
 * Converts the length settings between metres, feet and fathoms: each one is scaled by the ratio
 * of metres per unit, rounded to a whole number and clamped to that field's limits in the new
 * units.
 */
#include "simulator/working_units.h"

#include "simulator/parameter_blocks.h"
#include "simulator/parameter_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::sim {

double MetresPerUnit(int units) {
    switch (units) {
    case kFeet: return 0.3048;
    case kFathoms: return 1.8288;
    default: return 1.0;
    }
}

void ConvertDepthSettings(ParameterBlocks& blocks, int from, int to) {
    if (from == to) return;
    constexpr std::array<Field, 9> kLengths{Field::LfTxBlank, Field::HfTxBlank, Field::LfDraft,  Field::HfDraft,
                                            Field::SoundSpeed, Field::MaxDepth, Field::MinDepth, Field::BarCheckDepth,
                                            Field::GateWidth};
    // Metres to feet gives 1 / 0.3048, about 3.281, so 100 becomes 328.
    const double factor = MetresPerUnit(from) / MetresPerUnit(to);
    // A default SounderTraits is used for every field's limits; a field with no limits is skipped
    // and keeps its old value.
    const SounderTraits anySounder;
    for (const Field f : kLengths) {
        const auto limits = LimitsOf(f, to, anySounder);
        if (!limits) continue;
        const double converted = std::round(blocks.Get(f) * factor);
        const double kept = std::clamp(converted, static_cast<double>(limits->min), static_cast<double>(limits->max));
        blocks.Put(f, static_cast<std::uint32_t>(kept));
    }
}

}  // namespace velmora::sim
