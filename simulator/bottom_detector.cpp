/*
 * Finds the leading edge of the bottom echo in an envelope of byte counts. DetectBottom searches
 * the tracking gate first, clipped to the blanking and to the window, and falls back to the whole
 * window after the blanking. Search does the scan and the interpolation. ThresholdForSensitivity
 * maps a sensitivity setting to the threshold the settings carry.
 */
#include "simulator/bottom_detector.h"

#include <algorithm>
#include <cmath>

namespace velmora::sim {

namespace {

std::optional<double> Search(std::span<const std::uint8_t> env, double threshold, double from, double to) {
    const std::size_t n = env.size();
    // Fractional bounds are rounded inward and clamped, so a `from` of 2.3 starts at sample 3;
    // `first` may equal n, which ends the loop at once.
    const auto first = static_cast<std::size_t>(std::clamp(std::ceil(from), 0.0, static_cast<double>(n)));
    const auto last = static_cast<std::size_t>(std::clamp(std::floor(to), 0.0, static_cast<double>(n) - 1.0));
    for (std::size_t i = first; i <= last && i < n; ++i) {
        if (env[i] < threshold) continue;
        // A neighbour past the end counts as sustained, so a crossing in the last two samples is
        // still taken.
        const bool sustained =
            (i + 1 >= n || env[i + 1] >= threshold / 2) && (i + 2 >= n || env[i + 2] >= threshold / 2);
        if (!sustained) continue;
        // There is no usable sample before the search start, so there the edge is the sample
        // itself, as it is when the previous sample already met the threshold.
        if (i == first || env[i - 1] >= threshold) return static_cast<double>(i);
        const double below = env[i - 1];
        const double above = env[i];
        // Here below < threshold <= above, so the divisor is positive: below 40, above 80 and
        // threshold 64 give (i - 1) + 24/40 = i - 0.4.
        return static_cast<double>(i - 1) + (threshold - below) / (above - below);
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> DetectBottom(std::span<const std::uint8_t> envelope, const DetectorSettings& settings) {
    if (envelope.empty()) return std::nullopt;
    const double end = static_cast<double>(envelope.size()) - 1.0;
    if (settings.gateFirst && settings.gateLast) {
        const double from = std::max(settings.firstSample, *settings.gateFirst);
        // A miss inside the gate falls through to the full search.
        if (auto hit = Search(envelope, settings.threshold, from, std::min(end, *settings.gateLast))) return hit;
    }
    return Search(envelope, settings.threshold, settings.firstSample, end);
}

double ThresholdForSensitivity(int sensitivity) {
    if (sensitivity <= 1) return 64.0;
    // Sensitivity 100 gives 8, 50 gives 88 and 2 gives 164.8; values above 100 count as 100.
    return 8.0 + (100.0 - std::min(sensitivity, 100)) * 1.6;
}

}  // namespace velmora::sim
