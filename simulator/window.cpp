/*
 * Works out the window a ping samples: its size from the range-code table, its top from factor x
 * size x (phase - 1), and with automatic phase the phase to use. ComputeWindow caps the phase at
 * DeepestPhase so no window reaches below kDeepestWindowBottom, then caps the automatic span the
 * same way before PickAutoPhase chooses within it.
 */
#include "simulator/window.h"

#include "simulator/block_layout.h"

#include <algorithm>
#include <cmath>

namespace velmora::sim {

std::optional<std::uint32_t> WindowSizeOf(std::uint32_t rangeCode) {
    if (rangeCode >= kWindowSizes.size()) return std::nullopt;
    return kWindowSizes[rangeCode];
}

double PhaseStepFactor(std::uint16_t capabilityLow) {
    return (capabilityLow & capability::kPhaseStep08) != 0 ? 0.8 : 0.5;
}

std::uint32_t HighestPhase(std::uint16_t capabilityLow) {
    return (capabilityLow & capability::kPhase254) != 0 ? 254 : 7;
}

// Size 100, phase 3, factor 0.5 gives a top of 100; phase 1 starts at 0.
double WindowTop(double size, std::uint32_t phase, double factor) {
    return factor * size * (static_cast<double>(phase) - 1.0);
}

// First is the deepest phase whose top does not pass minDepth, last the shallowest whose bottom
// reaches maxDepth; size 100, factor 0.5 (step 50), min 120, max 300 gives trunc(3.4) = 3 and
// ceil(5) = 5.
PhaseSpan AutoPhaseSpan(double size, double minDepth, double maxDepth, double factor, std::uint32_t highest) {
    if (size > maxDepth) return {1, 1};
    const double step = size * factor;
    const auto limit = [highest](double p) {
        return static_cast<std::uint32_t>(std::clamp(p, 1.0, static_cast<double>(highest)));
    };
    std::uint32_t first = limit(std::trunc(minDepth / step + 1.0));
    const std::uint32_t last = limit(std::ceil((maxDepth - size) / step + 1.0));
    // Clamping to highest can put last below first; the span then collapses to last.
    if (last < first) first = last;
    return {first, last};
}

namespace {

// The deepest phase whose window stays above kDeepestWindowBottom.
std::uint32_t DeepestPhase(double size, double factor, std::uint32_t highest) {
    // Size 5000, factor 0.5: floor(7000 / 2500) + 1 = 3, whose window ends at 10000; phase 4 would
    // end at 12500.
    const double p = std::floor((kDeepestWindowBottom - size) / (size * factor)) + 1.0;
    return static_cast<std::uint32_t>(std::clamp(p, 1.0, static_cast<double>(highest)));
}

std::uint32_t PickAutoPhase(double size, double factor, PhaseSpan span, std::uint32_t current,
                            std::optional<double> bottom) {
    // The current phase is pulled into the span first, so it changes even when no bottom was
    // found.
    current = std::clamp(current, span.first, span.last);
    if (!bottom) return current;
    const double top = WindowTop(size, current, factor);
    // The phase is kept while the bottom lies between 10 % and 90 % of its window, which stops it
    // switching on small changes near the edges.
    if (*bottom >= top + 0.1 * size && *bottom <= top + 0.9 * size) return current;
    std::uint32_t best = span.first;
    double bestDistance = INFINITY;
    // Ties go to the shallower phase, since only a strictly smaller distance replaces best.
    for (std::uint32_t p = span.first; p <= span.last; ++p) {
        const double distance = std::fabs(WindowTop(size, p, factor) + size / 2 - *bottom);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

}  // namespace

Window ComputeWindow(const WindowSettings& settings, std::optional<double> bottomDepth) {
    // An invalid range code falls back to the first, smallest size.
    const double size = WindowSizeOf(settings.rangeCode).value_or(kWindowSizes.front());
    const double factor = PhaseStepFactor(settings.capabilityLow);
    const std::uint32_t allowed = HighestPhase(settings.capabilityLow);
    const std::uint32_t highest = DeepestPhase(size, factor, allowed);
    std::uint32_t phase = std::clamp<std::uint32_t>(settings.phase, 1, highest);
    if (settings.autoPhase) {
        PhaseSpan span = AutoPhaseSpan(size, settings.minDepth, settings.maxDepth, factor, allowed);
        // Both ends of the span are capped at the deepest allowed phase; first and last may then
        // be equal.
        span.first = std::min(span.first, highest);
        span.last = std::min(span.last, highest);
        phase = PickAutoPhase(size, factor, span, phase, bottomDepth);
    }
    const double top = WindowTop(size, phase, factor);
    return {top, top + size, phase};
}

}  // namespace velmora::sim
