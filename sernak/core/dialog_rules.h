#pragma once
// The computations behind Sernak's setup dialogs, free of any toolkit: the
// stepping and rounding of the two autophase depth bars, the Main Settings
// working-window text, the unit-dependent value texts, the day limit of the
// Date dialog and the limits of fields whose reply columns are fixed.

#include <cstdint>
#include <string>

namespace velmora {

inline constexpr int kDepthBarMax = 12000;
inline constexpr int kMaxDepthBarMin = 20;
inline constexpr int kMinDepthBarMin = 0;

// Sentence 34 and 24 carry these in fixed reply columns (5, 4 and 6 characters).
inline constexpr int kEventNumberMax = 99999;
inline constexpr int kEventIntervalMax = 9999;
inline constexpr int kOverlayOffsetMin = -99999;
inline constexpr int kOverlayOffsetMax = 999999;

// One arrow step of a depth bar: the step grows with the depth (5 below 50 ...
// 1000 from 5000 on), the result kept within min..kDepthBarMax.
int DepthStepUp(int value, int min);
int DepthStepDown(int value, int min);
// A dragged value rounded down to the grid of its band, within min..kDepthBarMax.
int RoundDepthToBand(int value, int min);

// The unit-dependent ranges (0 m, 1 ft, 2 fm) of the dialogs and the setup file.
struct ValueRange {
    int min;
    int max;
};
ValueRange TxBlankRange(int units);     // 0..3000 m, 0..9843 ft, 0..1640 fm (tenths)
ValueRange DraftRange(int units);       // 0..10000 m, 0..32808 ft, 0..5468 fm (hundredths)
ValueRange SoundSpeedRange(int units);  // 1300..1700 m/s, 4265..5577 ft/s, 710..929 fm/s
// "%5.2fm" of value x 0.01 (drafts), "%dm/s" (sound speed), "%4.1f m " of value / 10 (transmit blanking).
std::string DraftText(int value, int units);
std::string SoundSpeedText(int value, int units);
std::string TxBlankText(int value, int units);

// Printer Setup: "1 line/ping", "  10mm/min " ... " 296mm/min " for 1..7, else "invalid";
// "auto:standard", "auto:HF black", "auto:w/depth ", "   manual    " for 0..3, else "   invalid   ".
std::string PaperSpeedText(int speed);
std::string ContrastModeText(int mode);

// The range texts "  10" ... "5000", "????" for other codes; the range value 0 for those.
std::string RangeText(int rangeCode);
int RangeValue(int rangeCode);

// The unit suffix of 0 m, 1 ft, 2 fm as the depth fields show it: "m ", "ft", "fm".
const char* UnitSuffix(int units);
// "%5d m " and its ft/fm forms (the depth bars); "%3d m " (gate width).
std::string DepthBarText(int value, int units);
std::string GateWidthText(int value, int units);

// The "Max. Working Window" text of Main Settings.
std::string WorkingWindowText(int rangeCode, bool autoPhase, int phase, int minDepth, int maxDepth, int units,
                              std::int32_t flagsLow);
// The highest phase code: 254 with low flag bit 0x2000, else 7.
int MaxPhaseCode(std::int32_t flagsLow);

// The day kept within its month: 30 in April, June, September, November; in
// February 29 when (year - 1996) is a multiple of 4, else 28. Months 1..12.
int LimitDay(int day, int month, int year);

}  // namespace velmora
