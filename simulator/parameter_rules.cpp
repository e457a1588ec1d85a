/*
 * Decides which values the sounder accepts for each parameter field. LimitsOf gives a numeric
 * field's range, and some ranges depend on the working units or on the sounder's capabilities.
 * AcceptedValue applies, in turn, the no-change value, flag normalisation, those ranges, the list
 * of baud rates and the folding of data formats, and returns the value to store. ValidDate checks
 * a whole date, which the separate year, month and day limits cannot.
 */
#include "simulator/parameter_rules.h"

#include "simulator/working_units.h"

#include <algorithm>
#include <array>

namespace velmora::sim {

namespace {

// These are the only rates accepted. LimitsOf uses the first and last as the range, and
// AcceptedValue then requires an exact match, so 4800 passes but 5000 is refused.
constexpr std::array<std::uint32_t, 8> kBaudRates{300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

// Per unit: metres, feet, fathoms.
constexpr std::array<std::uint32_t, 3> kTxBlankMax{3000, 9843, 1640};
// Each row gives the same length in all three units. Drafts are in hundredths (10000 is 100 m and
// 32808 is 328.08 ft). Blanking is in tenths (3000 is 300 m and 9843 is 984.3 ft). Sound speeds
// are per second (1300 m/s is about 4265 ft/s).
constexpr std::array<std::uint32_t, 3> kDraftMax{10000, 32808, 5468};
constexpr std::array<Limits, 3> kSoundSpeed{{{1300, 1700}, {4265, 5577}, {710, 929}}};

// A units value outside 0..2 falls back to the metre row instead of indexing past the arrays.
std::size_t UnitIndex(int units) { return units >= 0 && units <= 2 ? static_cast<std::size_t>(units) : 0; }

bool IsCom4(Field f) {
    return f == Field::Com4Device || f == Field::Com4Baud || f == Field::Com4Parity || f == Field::Com4DataFormat ||
           f == Field::Com4Loopthru;
}

}  // namespace

// The COM4 test runs before the switch, so on a sounder with kNoCom4 every COM4 field gives
// nullopt, whatever its case below would return.
std::optional<Limits> LimitsOf(Field field, int units, const SounderTraits& traits) {
    if (IsCom4(field) && traits.Has(capability::kNoCom4)) return std::nullopt;
    const std::size_t u = UnitIndex(units);
    switch (field) {
    case Field::LfPower:
    case Field::HfPower: return Limits{1, 8};
    case Field::LfGain:
    case Field::HfGain: return Limits{0, 255};
    case Field::LfProcessingGain:
    case Field::HfProcessingGain: return Limits{0, 8};
    case Field::LfSensitivity:
    case Field::HfSensitivity: return Limits{1, 100};
    case Field::LfTxBlank:
    case Field::HfTxBlank: return Limits{0, kTxBlankMax[u]};
    case Field::LfPulse: return Limits{0, static_cast<std::uint32_t>(kLfPulseTypes.size() - 1)};
    case Field::HfPulse: return Limits{0, static_cast<std::uint32_t>(kHfPulseTypes.size() - 1)};
    case Field::Units: return Limits{0, 2};
    case Field::Range: return Limits{0, 8};
    case Field::Phase: return Limits{1, traits.Has(capability::kPhase254) ? 254u : 7u};
    case Field::MaxDepth: return Limits{20, 12000};
    case Field::MinDepth: return Limits{0, 12000};
    case Field::BarCheckDepth: return Limits{0, 100};
    case Field::LfDraft:
    case Field::HfDraft: return Limits{0, kDraftMax[u]};
    case Field::SoundSpeed: return kSoundSpeed[u];
    case Field::EventNumber: return Limits{1, 65534};
    case Field::EventMarkInterval: return Limits{2, 3600};
    case Field::PingerModeFlag: return Limits{0, traits.Has(capability::kPingerMode) ? 1u : 0u};
    case Field::TVG: return Limits{0, 3};
    case Field::GateWidth: return Limits{2, 200};
    // The range follows the fitted channels: 0..0 with only HF, 1..1 with only LF, and 0..1 with
    // both.
    case Field::PrimaryChannel: return Limits{traits.HfFitted() ? 0u : 1u, traits.LfFitted() ? 1u : 0u};
    case Field::Com1Device:
    case Field::Com2Device:
    case Field::Com4Device: return Limits{0, traits.HasHigh(capability::kHighTrimble) ? 13u : 10u};
    case Field::Com1Baud:
    case Field::Com2Baud:
    case Field::Com3Baud:
    case Field::Com4Baud: return Limits{kBaudRates.front(), kBaudRates.back()};
    case Field::Com1Parity:
    case Field::Com2Parity:
    case Field::Com3Parity:
    case Field::Com4Parity: return Limits{0, 2};
    case Field::Com1DataFormat:
    case Field::Com2DataFormat:
    case Field::Com3DataFormat:
    case Field::Com4DataFormat: return Limits{0, 2};
    case Field::DepthLogFlag: return Limits{0, traits.HasHigh(capability::kHighSerialBcd) ? 13u : 11u};
    case Field::DepthLogFormatLSW:
    case Field::DepthLogFormatMSW: return Limits{0, 0xFFFE};
    // This is the last millisecond of the day: 24 × 3,600,000 − 1.
    case Field::TimeOfDay: return Limits{0, 86'399'999};
    case Field::Year: return Limits{1996, 2096};
    case Field::Month: return Limits{1, 12};
    case Field::Day: return Limits{1, 31};
    // A missing multiplexer capability narrows the range rather than refusing the field. The range
    // becomes 1..1, so only code 1, which selects transducer 1 alone, is accepted.
    case Field::HfMuxCode: return Limits{1, traits.Has(capability::kHfMultiplexer) ? 255u : 1u};
    case Field::LfMuxCode: return Limits{1, traits.Has(capability::kLfMultiplexer) ? 255u : 1u};
    case Field::SyncModeFlag: return Limits{0, 1};
    // Flags, texts and any field without a case here get no limits, so AcceptedValue refuses them
    // as numbers.
    default: return std::nullopt;
    }
}

std::optional<std::uint32_t> AcceptedValue(Field field, std::uint32_t value, int units,
                                           const SounderTraits& traits) {
    const FieldInfo& info = InfoOf(field);
    // The no-change value for the field's width is refused first, for flags as well as numbers, so
    // writing it leaves the stored value untouched.
    if (value == NoChangeValue(info.width)) return std::nullopt;
    if (info.kind == FieldKind::Flag) {
        if (IsCom4(field) && traits.Has(capability::kNoCom4)) return std::nullopt;
        // Any nonzero flag is stored as 1; for example, a value of 5 becomes 1.
        const std::uint32_t on = value != 0 ? 1 : 0;
        // A channel that is not fitted cannot be switched on.
        if (on && ((field == Field::HfOnFlag && !traits.HfFitted()) ||
                   (field == Field::LfOnFlag && !traits.LfFitted()))) {
            return std::nullopt;
        }
        return on;
    }
    // Fields that are neither flags nor numbers, such as texts, are never accepted here.
    if (info.kind != FieldKind::Number) return std::nullopt;
    const auto limits = LimitsOf(field, units, traits);
    if (!limits || value < limits->min || value > limits->max) return std::nullopt;
    switch (field) {
    case Field::Com1Baud:
    case Field::Com2Baud:
    case Field::Com3Baud:
    case Field::Com4Baud:
        // The range check above has already bounded the value to 300..38400; this keeps only the
        // exact listed rates.
        if (std::find(kBaudRates.begin(), kBaudRates.end(), value) == kBaudRates.end()) return std::nullopt;
        return value;
    case Field::Com1DataFormat:
    case Field::Com2DataFormat:
    case Field::Com3DataFormat:
    case Field::Com4DataFormat:
        // Configuration files name seven data bits and two stop bits 2, the
        // port dialogs 1: both mean the same format, kept as 1.
        return value == 0 ? 0u : 1u;
    default: return value;
    }
}

bool ValidDate(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    if (year < 1996 || year > 2096 || month < 1 || month > 12 || day < 1) return false;
    constexpr std::array<std::uint32_t, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Within 1996..2096, the century rule matters only for 2000, which is a leap year because it
    // divides by 400.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Month was checked to lie in 1..12, so month − 1 indexes the table. For example, February
    // gives 29 in 2024 and 28 in 2023.
    const std::uint32_t last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

}  // namespace velmora::sim
