#pragma once
// The fonts Replotra draws with: Arial and MS Sans Serif are drawn with
// Liberation Sans (Arial's metrics), sized by the height of the character
// cell in pixels of the device drawn on.

#include <QFont>

namespace velmora {

// The largest pixel size whose cell (ascent + descent) is at most `pixels`
// high. Without antialiasing every text pixel has the text colour.
QFont CellFont(int pixels, bool antialias = false);

}  // namespace velmora
