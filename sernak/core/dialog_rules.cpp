/*
 * Turns raw setup values into what the dialogs show and into legal values, with no toolkit
 * involved. The Band table drives depth-bar stepping. StepBelow takes the first band whose bound
 * is above the value and is used for raising and rounding. StepUpTo takes the first bound the
 * value does not pass and is used for lowering, so a value on a band edge steps up by the next
 * band and down by its own. kRanges maps range codes 0..8 to range values, shared by RangeText and
 * WorkingWindowText. The other functions format values with a unit suffix (1 ft, 2 fm, otherwise
 * m) or clamp them.
 */
#include "sernak/core/dialog_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace velmora {
namespace {

// The bands of the depth bars: below each bound, the step and grid.
struct Band {
    // Exclusive upper bound in StepBelow, inclusive in StepUpTo.
    int below;
    int step;
};
// Must stay ascending, because both lookups return the first band that matches.
constexpr std::array<Band, 7> kBands{{{50, 5}, {100, 10}, {200, 20}, {500, 50}, {1000, 100}, {2000, 200}, {5000, 500}}};
// Step past the last band: from 5000 up in StepBelow, above 5000 in StepUpTo.
constexpr int kTopStep = 1000;

// For example, 49 gives 5, 50 gives 10, 4999 gives 500 and 5000 gives 1000.
int StepBelow(int value) {
    for (const Band& b : kBands) {
        if (value < b.below) return b.step;
    }
    return kTopStep;
}

// Lowering uses the band a value ends: 50 itself steps by 5, 5000 by 500.
int StepUpTo(int value) {
    for (const Band& b : kBands) {
        // 50 matches the first band, so stepping down from 50 gives 45 rather than 40; 5001 falls
        // through to 1000.
        if (value <= b.below) return b.step;
    }
    return kTopStep;
}

// Indexed by range code; codes outside 0..8 make RangeValue return 0.
constexpr std::array<int, 9> kRanges{10, 20, 50, 100, 200, 500, 1000, 2000, 5000};

}  // namespace

// 45 becomes 50, 50 becomes 60, and 11500 + 1000 is clamped to 12000; a result under min is raised
// to min.
int DepthStepUp(int value, int min) { return std::clamp(value + StepBelow(value), min, kDepthBarMax); }

// 60 becomes 50, 50 becomes 45 and 5000 becomes 4500; a result under min is raised to min.
int DepthStepDown(int value, int min) { return std::clamp(value - StepUpTo(value), min, kDepthBarMax); }

// The value is clamped first so the grid lookup never sees more than 12000. For example, 137 has
// grid 20 and becomes 120, and a negative value becomes 0 and then min.
int RoundDepthToBand(int value, int min) {
    value = std::clamp(value, 0, kDepthBarMax);
    const int grid = StepBelow(value);
    return std::clamp(value / grid * grid, min, kDepthBarMax);
}

int RangeValue(int rangeCode) {
    return rangeCode >= 0 && rangeCode < static_cast<int>(kRanges.size()) ? kRanges[rangeCode] : 0;
}

std::string RangeText(int rangeCode) {
    const int value = RangeValue(rangeCode);
    if (value == 0) return "????";
    char text[8];
    std::snprintf(text, sizeof text, "%4d", value);
    return text;
}

const char* UnitSuffix(int units) { return units == 1 ? "ft" : units == 2 ? "fm" : "m "; }

std::string DepthBarText(int value, int units) {
    char text[24];
    std::snprintf(text, sizeof text, "%5d %s", value, UnitSuffix(units));
    return text;
}

std::string GateWidthText(int value, int units) {
    char text[24];
    std::snprintf(text, sizeof text, "%3d %s", value, UnitSuffix(units));
    return text;
}

int MaxPhaseCode(std::int32_t flagsLow) { return (flagsLow & 0x2000) ? 254 : 7; }

std::string WorkingWindowText(int rangeCode, bool autoPhase, int phase, int minDepth, int maxDepth, int units,
                              std::int32_t flagsLow) {
    const double r = RangeValue(rangeCode);
    if (r == 0) return "error1";
    // s is the fraction of the range by which one phase shifts the window.
    const double s = (flagsLow & 0x1000) ? 0.8 : 0.5;
    const int n = MaxPhaseCode(flagsLow);
    double low = 0;
    double high = 0;
    if (!autoPhase) {
        // For a manual phase with range 100, s 0.5 and phase 3: low = 100*2*0.5 = 100 and high =
        // 200.
        if (phase > n) return "error2";
        low = r * (phase - 1) * s;
        high = r + low;
    } else {
        double f = 1;
        double e = 1;
        // Auto phase leaves the window at 0..r unless maxDepth reaches r. Otherwise the first
        // phase f comes from minDepth and the last phase e from maxDepth, both kept in 1..n with f
        // not above e. For example, with r 100, s 0.5, min 120 and max 260: f = floor(3.4) = 3, e
        // = ceil(4.2) = 5, giving "100 - 300 m".
        if (maxDepth >= r) {
            f = std::clamp(std::floor(minDepth / (r * s) + 1), 1.0, double(n));
            e = std::clamp(std::ceil((maxDepth - r) / (r * s) + 1), 1.0, double(n));
            f = std::min(f, e);
        }
        low = s * r * (f - 1);
        high = r + s * r * (e - 1);
    }
    // A window ending beyond the depth-bar maximum of 12000 shows "invalid" instead of numbers.
    if (high > kDepthBarMax) return "invalid";
    char text[48];
    std::snprintf(text, sizeof text, "%.0f - %.0f %s", low, high, units == 1 ? "ft" : units == 2 ? "fm" : "m");
    return text;
}

ValueRange TxBlankRange(int units) { return {0, units == 1 ? 9843 : units == 2 ? 1640 : 3000}; }
ValueRange DraftRange(int units) { return {0, units == 1 ? 32808 : units == 2 ? 5468 : 10000}; }
ValueRange SoundSpeedRange(int units) {
    return units == 1 ? ValueRange{4265, 5577} : units == 2 ? ValueRange{710, 929} : ValueRange{1300, 1700};
}

std::string DraftText(int value, int units) {
    char text[32];
    // The value is in hundredths: 1250 prints as "12.50m".
    std::snprintf(text, sizeof text, "%5.2f%s", value * 0.01, units == 1 ? "ft" : units == 2 ? "fm" : "m");
    return text;
}

std::string SoundSpeedText(int value, int units) {
    char text[32];
    std::snprintf(text, sizeof text, "%d%s", value, units == 1 ? "ft/s" : units == 2 ? "fm/s" : "m/s");
    return text;
}

std::string TxBlankText(int value, int units) {
    char text[32];
    // The value is in tenths: 25 prints as " 2.5 m ".
    std::snprintf(text, sizeof text, "%4.1f %s", value / 10.0, UnitSuffix(units));
    return text;
}

std::string PaperSpeedText(int speed) {
    static constexpr const char* kTexts[] = {"1 line/ping", "  10mm/min ", "  25mm/min ", "  50mm/min ",
                                             " 100mm/min ", " 197mm/min ", " 296mm/min "};
    // Speed codes start at 1, so the code is shifted by one to index the table.
    return speed >= 1 && speed <= 7 ? kTexts[speed - 1] : "invalid";
}

std::string ContrastModeText(int mode) {
    static constexpr const char* kTexts[] = {"auto:standard", "auto:HF black", "auto:w/depth ", "   manual    "};
    return mode >= 0 && mode <= 3 ? kTexts[mode] : "   invalid   ";
}

int LimitDay(int day, int month, int year) {
    int last = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11) last = 30;
    // For example, 2024 gives 29 (28 % 4 == 0) and 2023 gives 28.
    if (month == 2) last = (year - 1996) % 4 == 0 ? 29 : 28;
    // Day 31 in April becomes 30, and day 0 becomes 1.
    return std::clamp(day, 1, last);
}

}  // namespace velmora
