/*
 * Spaces the 11 grid lines evenly from row 0 to the last client row and decides which of them are
 * set in a column.
 */
#include "bathyra/echo/grid.h"

namespace velmora {

GridPositions ComputeGridPositions(int clientHeight) {
    GridPositions grid{};
    for (std::size_t i = 0; i < kGridLines; ++i) {
        // For example, a height of 601 puts the lines at 0, 60, ..., 600.
        grid[i] = static_cast<int>(i) * (clientHeight - 1) / 10;
    }
    return grid;
}

bool GridPixelSet(std::size_t line, bool toggleOn, bool stacked) {
    if (line == 0 || line == kGridLines - 1) {
        return true;
    }
    if (stacked && line == 5) {
        return true;
    }
    return toggleOn && line < kGridLines;
}

}  // namespace velmora
