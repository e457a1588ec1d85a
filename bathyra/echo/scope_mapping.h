#pragma once
// Where the scope display puts a ping's 1600 envelope samples and the echo
// thresholds, in integer arithmetic.

namespace velmora {

// The sample drawn in column x of an echogram area `width` wide, or -1 for
// none. Up to 1600 columns every (1600 / width)-th sample is drawn, one per
// column; wider areas draw each sample on width / 1600 adjacent columns and
// leave the columns past the last sample empty. An area without columns
// (narrower than the scale strip) draws nothing.
int ScopeSampleForColumn(int x, int width);

// Top row of a sample's bar in a band that ends at `bottom` and is `band`
// high: bottom - s * band / 256. The bar runs from there to bottom - 1.
int ScopeBarTop(int sample, int bottom, int band);

// Row of an echo threshold t (0 to 32767 full scale) in the same band:
// bottom - t * band / 32768.
int ScopeThresholdRow(int threshold, int bottom, int band);

}  // namespace velmora
