/*
 * Picks a Liberation Sans font for a character cell by trying pixel sizes downward until the
 * font's line height fits the cell.
 */
#include "replotra/core/text_font.h"

#include <QFontMetrics>

namespace velmora {

QFont CellFont(int pixels, bool antialias) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setStyleStrategy(antialias ? QFont::PreferDefault : QFont::NoAntialias);
    // For pixels 12 it tries 12, 11, 10 and so on, and returns the first size whose metrics height
    // is at most 12.
    for (int size = pixels; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= pixels) {
            return font;
        }
    }
    // Reached when no size down to 2 fits, or when pixels is 1 or less.
    font.setPixelSize(1);
    return font;
}

}  // namespace velmora
