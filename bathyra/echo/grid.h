#pragma once
// The 11 horizontal grid lines of the echogram and the scope display.

#include <array>
#include <cstddef>

namespace velmora {

inline constexpr std::size_t kGridLines = 11;
using GridPositions = std::array<int, kGridLines>;

// Line i (0 at the top to 10 at the bottom) at y = i * (clientHeight - 1) / 10.
GridPositions ComputeGridPositions(int clientHeight);

// Whether the grid pixel of line i is set in a column: lines 0 and 10 always,
// line 5 always in Stacked mode, lines 1 to 9 only when the grid toggle is on
// for that column (it flips every column, so the inner lines are dotted).
bool GridPixelSet(std::size_t line, bool toggleOn, bool stacked);

}  // namespace velmora
