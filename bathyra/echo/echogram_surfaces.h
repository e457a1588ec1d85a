#pragma once
// The two off-screen drawing surfaces of the echogram view: the echogram
// surface, (client width - 50) x client height, that grows by one column per
// ping, and the 50-pixel scale strip at the right edge of the client area.
//
// The echogram surface is kept as a ring of columns: scrolling it one pixel to
// the left moves the ring's origin instead of copying the whole picture, so a
// ping costs the same with and without Scroll Display. Every operation takes
// logical coordinates (x = 0 the left edge as shown) and drops whatever falls
// outside the surface: no pixel is ever written outside it.

#include "common/echo_colours.h"
#include "bathyra/echo/grid.h"
#include "common/palette.h"
#include "bathyra/echo/scale_labels.h"
#include "bathyra/echo/text_fonts.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class QPainter;

namespace velmora {

inline constexpr int kScaleStripWidth = 50;

class EchogramSurfaces {
public:
    EchogramSurfaces();
    EchogramSurfaces(const EchogramSurfaces&) = delete;
    EchogramSurfaces& operator=(const EchogramSurfaces&) = delete;

    // Remakes both surfaces for a client area: the echogram filled with
    // `background`, the strip white. A client narrower than the strip gives
    // an echogram surface of 0 x 0.
    void Resize(int clientWidth, int clientHeight, Rgb background);
    int ClientWidth() const { return m_ClientWidth; }
    int ClientHeight() const { return m_ClientHeight; }
    // Width of the echogram surface: client width - 50, at least 0.
    int EchogramWidth() const { return m_Width; }
    int EchogramHeight() const { return m_Height; }

    // Echogram surface.
    void Fill(Rgb colour);
    // Scrolls the picture one pixel to the left; the rightmost column is then
    // the one to draw next.
    void ScrollLeft();
    // Stretches a 1600-row column through the palette to one pixel wide and
    // the full height at column x, row 0 at the top; rows are dropped or
    // repeated, never blended.
    void StretchColumn(int x, const std::uint8_t* rows, std::size_t stride, const Palette& palette);
    void SetPixel(int x, int y, Rgb colour);
    Rgb PixelAt(int x, int y) const;  // 0 outside the surface
    // Rows top to bottom - 1 of column x.
    void VerticalLine(int x, int top, int bottom, Rgb colour);
    // Columns left to right - 1 of row y; dotted sets every other pixel from `left`.
    void HorizontalLine(int y, int left, int right, Rgb colour, bool dotted);
    // Red text running upward from (x, bottom of the client area), 11 pixels
    // high, on a transparent background.
    void DrawAnnotation(int x, std::string_view text);
    // Blue grid labels, 12 pixels high, starting at x: label 0 at line 0 and
    // labels 1 to 10 at 11 pixels above lines 1 to 10; in Stacked mode label 0
    // at lines 0 and 5 and label 2i at 11 pixels above lines i and 5 + i.
    void DrawEmbeddedText(int x, const ScaleLabels& labels, const GridPositions& grid, bool stacked);

    // Scale strip: white, black labels 14 pixels high at x = 1 on an opaque
    // white background. Split modes (Stacked, Scope Dual) label both halves
    // and draw a silver line at mid-height. Redraws only when the labels, the
    // layout or the size changed since the last time (the picture would be
    // the same).
    void DrawStrip(const ScaleLabels& labels, const GridPositions& grid, bool split);
    Rgb StripPixelAt(int x, int y) const;  // 0 outside the strip

    // Paints the client area: the echogram at (0, 0), the strip at
    // (client width - 50, 0) and a silver line at x = client width - 50.
    void Paint(QPainter& painter) const;
    // The client area as a picture (what Paint shows).
    QImage Render() const;

private:
    template <typename Draw>
    void DrawOnEchogram(Draw&& draw);
    Rgb* Row(int y) { return reinterpret_cast<Rgb*>(m_pBits + static_cast<std::ptrdiff_t>(y) * m_Stride); }
    const Rgb* Row(int y) const {
        return reinterpret_cast<const Rgb*>(m_pBits + static_cast<std::ptrdiff_t>(y) * m_Stride);
    }
    int Physical(int x) const {
        const int p = x + m_Origin;
        return p >= m_Width ? p - m_Width : p;
    }
    bool Inside(int x, int y) const { return x >= 0 && x < m_Width && y >= 0 && y < m_Height; }

    SizedFont m_StripFont;
    SizedFont m_EmbeddedFont;
    SizedFont m_AnnotationFont;

    int m_ClientWidth = 0;
    int m_ClientHeight = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_Origin = 0;  // physical column of logical column 0
    QImage m_Surface;
    std::uint8_t* m_pBits = nullptr;
    std::ptrdiff_t m_Stride = 0;
    std::vector<std::uint16_t> m_RowMap;  // surface row -> column row

    QImage m_Strip;
    bool m_StripDrawn = false;
    ScaleLabels m_StripLabels;
    bool m_StripSplit = false;
};

}  // namespace velmora
