#pragma once
// The sampled window: its size from the range code, its top from the phase,
// and the phase the sounder picks itself when automatic phase is on.
// All depths are in working units.

#include <array>
#include <cstdint>
#include <optional>

namespace velmora::sim {

inline constexpr std::array<std::uint32_t, 9> kWindowSizes{10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
// No window reaches below this depth; deeper phases are used as the deepest one that does not.
inline constexpr double kDeepestWindowBottom = 12000.0;

// Window size for range codes 0..8; nullopt for any other code.
std::optional<std::uint32_t> WindowSizeOf(std::uint32_t rangeCode);
// 0.8 window sizes per phase step with capability 0x1000, else 0.5.
double PhaseStepFactor(std::uint16_t capabilityLow);
// 254 with capability 0x2000, else 7.
std::uint32_t HighestPhase(std::uint16_t capabilityLow);
// Depth of the top of the window: factor x size x (phase - 1).
double WindowTop(double size, std::uint32_t phase, double factor);

// The phases automatic phase may use to cover MinDepth..MaxDepth: first from
// MinDepth, last the first phase whose window reaches MaxDepth, both limited to
// 1..highest; a window larger than MaxDepth gives phase 1 only.
struct PhaseSpan {
    std::uint32_t first = 1;
    std::uint32_t last = 1;
};
PhaseSpan AutoPhaseSpan(double size, double minDepth, double maxDepth, double factor, std::uint32_t highest);

struct WindowSettings {
    std::uint32_t rangeCode = 2;
    std::uint32_t phase = 1;
    bool autoPhase = false;
    double minDepth = 0;
    double maxDepth = 200;
    std::uint16_t capabilityLow = 0;
};

struct Window {
    double top = 0;
    double bottom = 10;
    std::uint32_t phase = 1;  // the phase in use
};

// The window for one ping. With automatic phase the phase in use is kept
// while the bottom lies in the middle 80 % of its window, otherwise the phase
// within the span whose window centre lies nearest the bottom is taken;
// without a bottom the phase in use is kept (limited to the span).
// An invalid range code is taken as the smallest window.
Window ComputeWindow(const WindowSettings& settings, std::optional<double> bottomDepth);

}  // namespace velmora::sim
