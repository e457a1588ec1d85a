#pragma once
// The fonts of the echogram. Liberation Sans stands in for Arial (the same
// metrics). A font "n pixels high" is the largest pixel size whose line
// height (ascent + descent) is at most n, as a character cell height.
// Text is drawn without antialiasing, so every text pixel has the text colour.

#include <QFont>
#include <QFontMetrics>

namespace velmora {

inline constexpr const char* kEchogramFontFamily = "Liberation Sans";

QFont FontOfCellHeight(int pixels);

// A font with its metrics, made once and kept (metrics are not free to make).
struct SizedFont {
    explicit SizedFont(int pixels) : font(FontOfCellHeight(pixels)), metrics(font) {}
    QFont font;
    QFontMetrics metrics;
};

}  // namespace velmora
