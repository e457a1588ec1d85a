#pragma once
// Working units (0 metres, 1 feet, 2 fathoms) and the conversion of the
// depth-like settings when the sounder's units change.

namespace velmora::sim {

class ParameterBlocks;

inline constexpr int kMetres = 0;
inline constexpr int kFeet = 1;
inline constexpr int kFathoms = 2;

// Metres in one working unit; units outside 0..2 count as metres.
double MetresPerUnit(int units);
inline double ToUnits(double metres, int units) { return metres / MetresPerUnit(units); }
inline double ToMetres(double value, int units) { return value * MetresPerUnit(units); }

// Rewrites every setting that is a length (blanking, drafts, sound speed,
// search limits, bar depth, gate width) from `from` units into `to` units,
// rounded and kept within the limits of the new units.
void ConvertDepthSettings(ParameterBlocks& blocks, int from, int to);

}  // namespace velmora::sim
