#pragma once
// The window arithmetic of the ping buffer: which pings the buffer holds
// (its origin and count) and which the view shows (the window start and the
// client width, one pixel column per ping). Pure functions: the view applies
// what they decide.
//
// The buffer is about twice the screen width; it is placed a quarter of its
// width ahead of the window, and a scroll that leaves the buffer moves the
// pings that stay and reads only the new ones.

namespace velmora {

// Four times ((2 x screen width + 3) / 4): twice the screen, a multiple of 4.
int BufferWidthFor(int screenWidth);

struct BufferPlace {
    int count = 0;        // pings held: the smaller of the width and the total
    int origin = 0;       // data-set number of the ping in buffer column 0
    int windowStart = 0;  // data-set number of the ping at view x = 0
};

// Where the buffer and the window go when a data set is opened (or the view
// is resized) with `firstDisplayed` wanted at the left edge: the window ends
// inside the data set, so the last ping can be shown; a data set narrower
// than the view is shown from x = 0.
BufferPlace PlaceBuffer(int width, int total, int clientWidth, int firstDisplayed);

// The scroll commands and their step.
enum class ScrollCommand { LineLeft, LineRight, PageLeft, PageRight };
int ScrollStep(ScrollCommand command, int clientWidth);

// What a scroll does to the buffer: columns [moveFrom, moveFrom + moveCount)
// go to [moveTo, ...) (copied last first when moving right, first first when
// moving left), then readCount pings from data-set ping readFirstPing go to
// columns from readColumn on.
struct ScrollPlan {
    bool acts = false;  // false: the command does nothing (all pings fit the view)
    int windowStart = 0;
    int origin = 0;
    int moveFrom = 0;
    int moveTo = 0;
    int moveCount = 0;
    int readColumn = 0;
    int readFirstPing = 0;
    int readCount = 0;
    bool Reloads() const { return readCount > 0; }
};

ScrollPlan PlanScroll(ScrollCommand command, const BufferPlace& place, int total, int clientWidth);

// The buffer column of view x, or -1 when x lies left of the view or beyond
// the pings held.
int ColumnAtViewX(const BufferPlace& place, int x);

}  // namespace velmora
