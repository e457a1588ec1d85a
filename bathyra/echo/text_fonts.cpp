/*
 * Makes the echogram's unantialiased sans font, shrinking it to fit the requested cell height.
 */
#include "bathyra/echo/text_fonts.h"

namespace velmora {

QFont FontOfCellHeight(int pixels) {
    QFont font(kEchogramFontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setStyleStrategy(QFont::NoAntialias);
    int size = pixels > 1 ? pixels : 1;
    font.setPixelSize(size);
    // Shrinks one pixel at a time; size 1 is kept even if it is still too tall.
    while (size > 1 && QFontMetrics(font).height() > pixels) {
        font.setPixelSize(--size);
    }
    return font;
}

}  // namespace velmora
