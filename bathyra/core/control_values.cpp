/*
 * Maps each arrow-controlled value to its block A field and computes what an arrow click writes.
 * The result comes from the incoming value plus a step and limits that depend on the value, the
 * working units and the capability flags. The file also formats the texts the dialogs show:
 * fixed-point tenths and hundredths, range codes looked up in a table of window sizes, and the
 * working window derived from range, phase and depth limits. Every function is pure; callers pass
 * the incoming block values on each call.
 */
#include "bathyra/core/control_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// Range codes 0 to 8 index this table, in both RangeText and WindowText.
constexpr std::array<std::uint32_t, 9> kWindowSizes = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
// A computed window whose bottom goes past this value is shown as "invalid".
constexpr std::uint32_t kMaxWindowBottom = 12000;
constexpr std::uint32_t kMaxDepthLimit = 12000;
// The lowest value MaxDepth can be stepped down to.
constexpr std::uint32_t kMinMaxDepth = 20;

struct Limits {
    std::uint32_t low;
    std::uint32_t high;
};

// The largest value a field can carry that is not its "no change" value.
std::uint32_t LargestReal(const BlockField& field) { return field.size == 1 ? 0xFEu : 0xFFFEu; }

// Formats into a 32-byte buffer; snprintf truncates any longer text.
std::string Printf(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

BlockField FieldOf(ControlValue value) {
    using V = ControlValue;
    switch (value) {
    case V::HfGain: return parms_a::HfGain;
    case V::HfPower: return parms_a::HfPower;
    case V::HfPulse: return parms_a::HfPulse;
    case V::HfProcessingGain: return parms_a::HfProcessingGain;
    case V::HfTxBlank: return parms_a::HfTxBlank;
    case V::HfSensitivity: return parms_a::HfSensitivity;
    case V::LfGain: return parms_a::LfGain;
    case V::LfPower: return parms_a::LfPower;
    case V::LfPulse: return parms_a::LfPulse;
    case V::LfProcessingGain: return parms_a::LfProcessingGain;
    case V::LfTxBlank: return parms_a::LfTxBlank;
    case V::LfSensitivity: return parms_a::LfSensitivity;
    case V::Range: return parms_a::Range;
    case V::Phase: return parms_a::Phase;
    case V::MaxDepth: return parms_a::MaxDepth;
    case V::MinDepth: return parms_a::MinDepth;
    case V::BarCheckDepth: return parms_a::BarCheckDepth;
    case V::HfDraft: return parms_a::HfDraft;
    case V::LfDraft: return parms_a::LfDraft;
    case V::SoundSpeed: return parms_a::SoundSpeed;
    case V::GateWidth: return parms_a::GateWidth;
    }
    // Reached only for a value outside the enum; it falls back to HfGain's field.
    return parms_a::HfGain;
}

// Units 1 and 2 have their own limits; 0 and any other code use 3000.
std::uint32_t TxBlankLimit(std::uint32_t units) {
    switch (units) {
    case 1: return 9843;
    case 2: return 1640;
    default: return 3000;
    }
}

// Uses strict less-than, while LimitStepDown uses less-or-equal, so a click down undoes a click up
// at each boundary. From 100, up steps 20 to 120 and down steps 20 back to 100. From 50, up steps
// 10 but down steps only 5, to 45.
std::uint32_t LimitStepUp(std::uint32_t v) {
    if (v < 50) return 5;
    if (v < 100) return 10;
    if (v < 200) return 20;
    if (v < 500) return 50;
    if (v < 1000) return 100;
    if (v < 2000) return 200;
    if (v < 5000) return 500;
    return 1000;
}

std::uint32_t LimitStepDown(std::uint32_t v) {
    if (v <= 50) return 5;
    if (v <= 100) return 10;
    if (v <= 200) return 20;
    if (v <= 500) return 50;
    if (v <= 1000) return 100;
    if (v <= 2000) return 200;
    if (v <= 5000) return 500;
    return 1000;
}

std::optional<std::uint32_t> ArrowValue(ControlValue value, Arrow arrow, std::uint32_t incoming,
                                        const ArrowContext& context) {
    using V = ControlValue;
    // Values not listed in the switch keep the default limits of 0 to this largest real value,
    // which stays below the field's 0xFF or 0xFFFF.
    const std::uint32_t largest = LargestReal(FieldOf(value));
    std::uint32_t up = 1;
    std::uint32_t down = 1;
    Limits limits{0, largest};
    switch (value) {
    case V::HfGain:
    case V::LfGain: limits = {0, 255}; break;
    case V::HfPower:
    case V::LfPower: limits = {1, 8}; break;
    case V::HfProcessingGain:
    case V::LfProcessingGain: limits = {0, 8}; break;
    case V::HfSensitivity:
    case V::LfSensitivity: limits = {1, 100}; break;
    case V::HfTxBlank:
    case V::LfTxBlank:
        // Same boundary rule as the depth steps: at 100, up goes to 110 and down goes to 99; at
        // 110, down returns to 100.
        up = incoming < 100 ? 1 : 10;
        down = incoming <= 100 ? 1 : 10;
        limits = {0, TxBlankLimit(context.units)};
        break;
    case V::Range: limits = {0, 8}; break;
    // The phase ceiling is 254 when the capability bit is set, else 7. The same choice is made in
    // WindowText.
    case V::Phase: limits = {1, (context.capabilityFlagsLow & capability::kPhaseTo254) != 0 ? 254u : 7u}; break;
    case V::MaxDepth:
        up = LimitStepUp(incoming);
        down = LimitStepDown(incoming);
        limits = {kMinMaxDepth, kMaxDepthLimit};
        break;
    case V::MinDepth:
        up = LimitStepUp(incoming);
        down = LimitStepDown(incoming);
        limits = {0, kMaxDepthLimit};
        break;
    default: break;  // pulse, bar-check depth, drafts, sound speed, gate width: the field's own range
    }
    std::uint32_t next = incoming;
    if (arrow == Arrow::Up) {
        // An incoming value at or above the high limit gives none; it is not pulled back down.
        if (incoming >= limits.high) return std::nullopt;
        next = std::min(incoming + up, limits.high);
    } else {
        if (incoming <= limits.low) return std::nullopt;
        // The step is capped at the distance to the low limit. For MinDepth 3 with a step of 5,
        // the result is 3 - 3 = 0.
        next = incoming - std::min(down, incoming - limits.low);
    }
    // Guards the case where the step yields no change.
    if (next == incoming) return std::nullopt;
    return next;
}

std::string PulseText(std::string_view pulseName) {
    return pulseName.empty() ? std::string(kNotAvailable) : std::string(pulseName);
}

// Tenths as one decimal in a five-wide field: 125 gives " 12.5".
std::string TxBlankText(std::uint32_t tenths) { return Printf("%5.1f", tenths / 10.0); }

std::string SensitivityText(std::uint32_t sensitivity) {
    // A sensitivity of 1 is the off setting; all other values print as numbers.
    return sensitivity == 1 ? std::string("Off") : std::to_string(sensitivity);
}

// Hundredths as two decimals: 250 gives " 2.50".
std::string DraftText(std::uint32_t hundredths) { return Printf("%5.2f", hundredths / 100.0); }

std::string RangeText(std::uint32_t code) {
    return code < kWindowSizes.size() ? std::to_string(kWindowSizes[code]) : std::string("error");
}

// Only exactly five blanks mean absent; an empty text or a different number of blanks counts as
// present.
bool ChannelPresent(std::string_view frequencyText) { return frequencyText != "     "; }

std::string ChannelStateText(bool present, bool on, std::string_view depthText) {
    if (!present) return std::string(kNotAvailable);
    return on ? std::string(depthText) : std::string(kChannelOff);
}

std::string WindowText(const WindowInputs& in) {
    const double highest = (in.capabilityFlagsLow & capability::kPhaseTo254) != 0 ? 254.0 : 7.0;
    // Each phase step moves the window by this fraction of its size.
    const double f = (in.capabilityFlagsLow & capability::kPhaseStep08) != 0 ? 0.8 : 0.5;
    if (in.range >= kWindowSizes.size()) return "error1";
    const double w = kWindowSizes[in.range];
    // Auto phase takes the else branch below, deriving the first and last phases from the depth
    // limits.
    const std::uint32_t p = in.autoPhase ? 0 : in.phase;
    double top = 0.0;
    double bottom = 0.0;
    if (p != 0) {
        if (p > highest) return "error2";
        // Manual phase gives one window. For w = 100, f = 0.5 and phase 3: top = 0.5 × 100 × 2 =
        // 100, and after the w added below, the text is "100-200".
        top = bottom = f * w * (p - 1.0);
    } else {
        double first = 1.0;
        double last = 1.0;
        // When the window is larger than MaxDepth, both phases stay 1, giving 0 to w.
        if (w <= in.maxDepth) {
            // Trace with w = 100, f = 0.5, MinDepth 120, MaxDepth 400: first = trunc(3.4) = 3 and
            // last = ceil(7) = 7. That gives top 100 and bottom 300 + 100 = 400, shown as
            // "100-400m ".
            first = std::clamp(std::trunc(in.minDepth / (w * f) + 1.0), 1.0, highest);
            last = std::clamp(std::ceil((in.maxDepth - w) / (w * f) + 1.0), 1.0, highest);
        }
        // A minimum depth past the last phase pulls the first phase back to the last, so the
        // window never inverts.
        if (last < first) first = last;
        top = (first - 1.0) * w * f;
        bottom = (last - 1.0) * w * f;
    }
    bottom += w;
    if (bottom > kMaxWindowBottom) return "invalid";
    // Units 1 are feet and 2 are fathoms. Anything else is metres, padded with a blank to the same
    // width.
    const char* unit = in.units == 1 ? "ft" : in.units == 2 ? "fm" : "m ";
    char text[48];
    std::snprintf(text, sizeof text, "%.0f-%.0f%s", top, bottom, unit);
    return text;
}

std::optional<int> MultiplexerIndex(std::int32_t channel) {
    // Channels 1 to 8 become indexes 0 to 7.
    if (channel < 1 || channel > 8) return std::nullopt;
    return channel - 1;
}

}  // namespace velmora
