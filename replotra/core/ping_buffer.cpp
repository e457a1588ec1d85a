/*
 * Computes where a ping buffer about twice the screen width sits in a data set and how scrolling
 * moves it. PlaceBuffer gives the first placement. PlanScroll takes a BufferPlace and returns a
 * ScrollPlan holding the new window start and origin, plus the column moves and ping reads that
 * bring the buffer there. ColumnAtViewX maps a view pixel to a buffer column through the same
 * place.
 */
#include "replotra/core/ping_buffer.h"

#include <algorithm>

namespace velmora {

// Rounds twice the width up to a multiple of 4, treating widths below 1 as 1: 1001 gives (2002 +
// 3) / 4 = 501, so 2004; 0 gives 4.
int BufferWidthFor(int screenWidth) { return 4 * ((2 * std::max(screenWidth, 1) + 3) / 4); }

BufferPlace PlaceBuffer(int width, int total, int clientWidth, int firstDisplayed) {
    BufferPlace place;
    place.count = std::max(0, std::min(width, total));
    place.windowStart = std::clamp(firstDisplayed, 0, std::max(total - 1, 0));
    if (total <= clientWidth) {
        place.origin = 0;
        place.windowStart = 0;
        return place;
    }
    // The window is pulled back so that its right edge is the last ping.
    const int lastStart = total - clientWidth;
    if (place.windowStart > lastStart) {
        place.windowStart = lastStart;
    }
    if (total <= width) {
        place.origin = 0;
        return place;
    }
    // Example: width 2000, total 10000, client 1000 and first 5000 give origin 4500, so the buffer
    // holds pings 4500 to 6499 around the window 5000 to 5999. The clamp below keeps the buffer's
    // end at the last ping.
    place.origin = std::max(0, place.windowStart - width / 4);
    if (place.origin + width > total) {
        place.origin = total - width;
    }
    return place;
}

int ScrollStep(ScrollCommand command, int clientWidth) {
    switch (command) {
        case ScrollCommand::LineLeft:
        case ScrollCommand::LineRight: return 1;
        case ScrollCommand::PageLeft:
        case ScrollCommand::PageRight: return std::max(clientWidth / 4, 1);
    }
    return 1;
}

ScrollPlan PlanScroll(ScrollCommand command, const BufferPlace& place, int total, int clientWidth) {
    ScrollPlan plan;
    plan.windowStart = place.windowStart;
    plan.origin = place.origin;
    // There is nothing to scroll when the view is at least as wide as the held pings or none are
    // held, so acts stays false.
    if (clientWidth >= place.count || place.count <= 0) {
        return plan;
    }
    plan.acts = true;
    const int step = ScrollStep(command, clientWidth);
    const int count = place.count;
    const bool left = command == ScrollCommand::LineLeft || command == ScrollCommand::PageLeft;
    if (left) {
        plan.windowStart = std::max(place.windowStart - step, 0);
        // The window is still inside the buffer, so only the window moves and no columns change.
        if (plan.windowStart >= place.origin) {
            return plan;
        }
        // Example: origin 4500, count 2000, window 4500 and a 250-ping step put the window at
        // 4250. The new origin is 3750 and the shift 750, so 1250 columns move from 0 to 750 and
        // pings 3750 to 4499 are read into columns 0 to 749. A shift of the whole count moves
        // nothing and rereads every column.
        const int newOrigin = std::max(plan.windowStart - count / 4, 0);
        const int shift = std::min(place.origin - newOrigin, count);
        plan.origin = newOrigin;
        plan.moveCount = count - shift;
        plan.moveFrom = 0;
        plan.moveTo = shift;
        plan.readColumn = 0;
        plan.readCount = shift;
        plan.readFirstPing = newOrigin;
        return plan;
    }
    plan.windowStart = std::min(place.windowStart + step, std::max(total - clientWidth, 0));
    // The buffer still reaches the window's right edge, so only the window moves.
    if (place.origin + count >= plan.windowStart + clientWidth) {
        return plan;
    }
    // The buffer never reaches past the last ping, so every column holds a ping.
    const int newOrigin = std::min(std::max(plan.windowStart - count / 4, 0), total - count);
    const int shift = std::min(newOrigin - place.origin, count);
    plan.origin = newOrigin;
    plan.moveCount = count - shift;
    plan.moveFrom = shift;
    plan.moveTo = 0;
    plan.readColumn = count - shift;
    plan.readCount = shift;
    plan.readFirstPing = newOrigin + count - shift;
    return plan;
}

int ColumnAtViewX(const BufferPlace& place, int x) {
    if (x < 0) {
        return -1;
    }
    // Example: window 5000, origin 4500 and x 10 give column 510.
    const int c = place.windowStart - place.origin + x;
    return c >= 0 && c < place.count ? c : -1;
}

}  // namespace velmora
