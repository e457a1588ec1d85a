/*
 * Maps the scope display in integer arithmetic: which sample each column shows, and the rows of
 * bar tops and thresholds.
 */
#include "bathyra/echo/scope_mapping.h"

#include "common/column_fill.h"

namespace velmora {

int ScopeSampleForColumn(int x, int width) {
    constexpr int kSamples = static_cast<int>(kColumnRows);
    if (width <= 0 || x < 0 || x >= width) {
        return -1;
    }
    if (width <= kSamples) {
        return x * (kSamples / width);
    }
    // Width 3300 gives 3300 / 1600 = 2 columns per sample, so x from 3200 to 3299 reach sample
    // 1600 and get -1.
    const int sample = x / (width / kSamples);
    return sample < kSamples ? sample : -1;
}

int ScopeBarTop(int sample, int bottom, int band) { return bottom - sample * band / 256; }

int ScopeThresholdRow(int threshold, int bottom, int band) {
    return bottom - static_cast<int>(static_cast<long long>(threshold) * band / 32768);
}

}  // namespace velmora
