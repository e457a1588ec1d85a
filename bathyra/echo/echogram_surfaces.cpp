/*
 * Implements the echogram's two off-screen images: an RGB32 ring of columns for the echogram and a
 * separate strip image for the depth scale. Direct pixel writes go through Row and Physical, which
 * turn a logical column into its place in the ring, and painter text goes through DrawOnEchogram,
 * which draws once per unwrapped run. Resize must come first: it sizes both images and sets the
 * pointer, stride and row map the pixel writes use. Paint and Render unroll the ring so that
 * logical column 0 shows at the left.
 */
#include "bathyra/echo/echogram_surfaces.h"

#include "common/column_fill.h"

#include <QPainter>
#include <QString>

#include <algorithm>

namespace velmora {

namespace {

constexpr int kStripTextX = 1;
constexpr int kStripLabelAbove = 7;
constexpr int kStripLastLabelAbove = 12;
constexpr int kEmbeddedLabelAbove = 11;
constexpr int kStripFontHeight = 14;
constexpr int kEmbeddedFontHeight = 12;
constexpr int kAnnotationFontHeight = 11;

QColor ToQColor(Rgb c) { return QColor::fromRgb(static_cast<QRgb>(c)); }

QString ToQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Text whose cell's top-left corner is at (x, top).
void TextAtTop(QPainter& painter, const QFontMetrics& metrics, int x, int top, std::string_view text) {
    // drawText places the baseline, so the ascent is added to put the top of the cell at top.
    painter.drawText(QPoint(x, top + metrics.ascent()), ToQString(text));
}

}  // namespace

EchogramSurfaces::EchogramSurfaces()
    : m_StripFont(kStripFontHeight), m_EmbeddedFont(kEmbeddedFontHeight), m_AnnotationFont(kAnnotationFontHeight) {}

void EchogramSurfaces::Resize(int clientWidth, int clientHeight, Rgb background) {
    m_ClientWidth = std::max(clientWidth, 0);
    m_ClientHeight = std::max(clientHeight, 0);
    m_Height = m_ClientHeight;
    // The strip takes the rightmost 50 pixels, so a client of 850 x 600 gives an 800 x 600
    // echogram. A client 50 wide or less, or 0 high, gives 0 x 0, and the pixel loops then run no
    // rows.
    m_Width = m_ClientWidth > kScaleStripWidth && m_Height > 0 ? m_ClientWidth - kScaleStripWidth : 0;
    if (m_Width == 0) {
        m_Height = 0;
    }
    m_Origin = 0;
    if (m_Width > 0) {
        // The raw pointer and stride are cached for the direct pixel writes and must be refreshed
        // whenever m_Surface changes, as DrawOnEchogram does.
        m_Surface = QImage(m_Width, m_Height, QImage::Format_RGB32);
        m_pBits = m_Surface.bits();
        m_Stride = m_Surface.bytesPerLine();
    } else {
        m_Surface = QImage();
        m_pBits = nullptr;
        m_Stride = 0;
    }
    m_RowMap.assign(static_cast<std::size_t>(m_Height), 0);
    // Surface row y reads column row y * kColumnRows / height, truncated. For example, 1600 column
    // rows on a 400-high surface give 0, 4, 8, ... and 1596 for the last row. The 64-bit product
    // avoids overflow.
    for (int y = 0; y < m_Height; ++y) {
        m_RowMap[static_cast<std::size_t>(y)] =
            static_cast<std::uint16_t>(static_cast<long long>(y) * static_cast<long long>(kColumnRows) / m_Height);
    }
    Fill(background);

    // The strip keeps the full client height even when the echogram is 0 x 0. It is marked undrawn
    // so that the next DrawStrip repaints it whatever its labels.
    m_Strip = m_ClientHeight > 0 ? QImage(kScaleStripWidth, m_ClientHeight, QImage::Format_RGB32) : QImage();
    m_Strip.fill(ToQColor(echo_colour::kWhite));
    m_StripDrawn = false;
}

void EchogramSurfaces::Fill(Rgb colour) {
    for (int y = 0; y < m_Height; ++y) {
        std::fill_n(Row(y), m_Width, colour);
    }
}

void EchogramSurfaces::ScrollLeft() {
    if (m_Width > 0) {
        // Advancing the origin turns the old leftmost column into the new rightmost one. For
        // example, with width 800 the origin goes from 0 to 1, so logical 799 becomes physical 0
        // and keeps its old content until the next column is drawn there.
        m_Origin = m_Origin + 1 == m_Width ? 0 : m_Origin + 1;
    }
}

void EchogramSurfaces::StretchColumn(int x, const std::uint8_t* rows, std::size_t stride, const Palette& palette) {
    if (x < 0 || x >= m_Width) {
        return;
    }
    Rgb* pixel = reinterpret_cast<Rgb*>(m_pBits) + Physical(x);
    const std::ptrdiff_t step = m_Stride / static_cast<std::ptrdiff_t>(sizeof(Rgb));
    const std::uint16_t* map = m_RowMap.data();
    for (int y = 0; y < m_Height; ++y, pixel += step) {
        *pixel = palette[rows[static_cast<std::size_t>(map[y]) * stride]];
    }
}

void EchogramSurfaces::SetPixel(int x, int y, Rgb colour) {
    if (Inside(x, y)) {
        Row(y)[Physical(x)] = colour;
    }
}

Rgb EchogramSurfaces::PixelAt(int x, int y) const { return Inside(x, y) ? Row(y)[Physical(x)] : 0; }

void EchogramSurfaces::VerticalLine(int x, int top, int bottom, Rgb colour) {
    if (x < 0 || x >= m_Width) {
        return;
    }
    const int first = std::max(top, 0);
    const int end = std::min(bottom, m_Height);
    const int px = Physical(x);
    for (int y = first; y < end; ++y) {
        Row(y)[px] = colour;
    }
}

void EchogramSurfaces::HorizontalLine(int y, int left, int right, Rgb colour, bool dotted) {
    if (y < 0 || y >= m_Height) {
        return;
    }
    const int step = dotted ? 2 : 1;
    int x = left;
    if (x < 0) {
        // A negative left is moved up by whole steps, so a dotted line still sets the pixels of
        // left's parity. For example, left -3 dotted starts at 1, then 3, 5 and so on.
        x += (-x + step - 1) / step * step;  // keep the dots' phase
    }
    const int end = std::min(right, m_Width);
    Rgb* row = Row(y);
    for (; x < end; x += step) {
        row[Physical(x)] = colour;
    }
}

// Draws with a painter in logical coordinates: once for each run of physical
// columns of the ring, clipped to it.
template <typename Draw>
void EchogramSurfaces::DrawOnEchogram(Draw&& draw) {
    if (m_Width == 0) {
        return;
    }
    {
        QPainter painter(&m_Surface);
        // The first pass covers physical columns origin to width - 1, which show logical 0 onward.
        // The second pass covers physical 0 to origin - 1, which show the wrapped logical columns
        // shifted by origin - width. For example, with width 100 and origin 30, logical 75 lands
        // at 105 and is clipped in the first pass, then lands at 5 in the second.
        painter.setClipRect(QRect(m_Origin, 0, m_Width - m_Origin, m_Height));
        painter.translate(m_Origin, 0);
        draw(painter);
        if (m_Origin > 0) {
            painter.resetTransform();
            painter.setClipRect(QRect(0, 0, m_Origin, m_Height));
            painter.translate(m_Origin - m_Width, 0);
            draw(painter);
        }
    }
    // The pointer is re-read after the painter has ended, so later direct pixel writes use the
    // buffer m_Surface now holds.
    m_pBits = m_Surface.bits();
}

void EchogramSurfaces::DrawAnnotation(int x, std::string_view text) {
    const int bottom = m_ClientHeight;
    DrawOnEchogram([&](QPainter& painter) {
        painter.setFont(m_AnnotationFont.font);
        painter.setPen(ToQColor(echo_colour::kRed));
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.save();
        painter.translate(x, bottom);
        painter.rotate(-90.0);  // the text runs upward; its cell lies right of x
        TextAtTop(painter, m_AnnotationFont.metrics, 0, 0, text);
        painter.restore();
    });
}

void EchogramSurfaces::DrawEmbeddedText(int x, const ScaleLabels& labels, const GridPositions& grid, bool stacked) {
    DrawOnEchogram([&](QPainter& painter) {
        painter.setFont(m_EmbeddedFont.font);
        painter.setPen(ToQColor(echo_colour::kBlue));
        painter.setBackgroundMode(Qt::TransparentMode);
        const QFontMetrics& metrics = m_EmbeddedFont.metrics;
        if (stacked) {
            TextAtTop(painter, metrics, x, grid[0], labels[0]);
            TextAtTop(painter, metrics, x, grid[5], labels[0]);
            for (std::size_t i = 1; i <= 5; ++i) {
                TextAtTop(painter, metrics, x, grid[i] - kEmbeddedLabelAbove, labels[2 * i]);
                TextAtTop(painter, metrics, x, grid[5 + i] - kEmbeddedLabelAbove, labels[2 * i]);
            }
        } else {
            TextAtTop(painter, metrics, x, grid[0], labels[0]);
            for (std::size_t i = 1; i < kGridLines; ++i) {
                TextAtTop(painter, metrics, x, grid[i] - kEmbeddedLabelAbove, labels[i]);
            }
        }
    });
}

void EchogramSurfaces::DrawStrip(const ScaleLabels& labels, const GridPositions& grid, bool split) {
    if (m_Strip.isNull()) {
        return;
    }
    // The redraw is skipped when nothing that shapes the picture changed. Resize clears
    // m_StripDrawn, so a size change always redraws.
    if (m_StripDrawn && m_StripSplit == split && m_StripLabels == labels) {
        return;
    }
    m_StripDrawn = true;
    m_StripSplit = split;
    m_StripLabels = labels;
    m_Strip.fill(ToQColor(echo_colour::kWhite));
    QPainter painter(&m_Strip);
    painter.setFont(m_StripFont.font);
    painter.setPen(ToQColor(echo_colour::kBlack));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(ToQColor(echo_colour::kWhite));
    const QFontMetrics& metrics = m_StripFont.metrics;
    if (split) {
        TextAtTop(painter, metrics, kStripTextX, grid[0], labels[0]);
        TextAtTop(painter, metrics, kStripTextX, grid[5], labels[0]);
        for (std::size_t i = 1; i <= 4; ++i) {
            TextAtTop(painter, metrics, kStripTextX, grid[i] - kStripLabelAbove, labels[2 * i]);
            TextAtTop(painter, metrics, kStripTextX, grid[5 + i] - kStripLabelAbove, labels[2 * i]);
        }
        TextAtTop(painter, metrics, kStripTextX, grid[5] - kStripLastLabelAbove, labels[10]);
        TextAtTop(painter, metrics, kStripTextX, grid[10] - kStripLastLabelAbove, labels[10]);
        painter.setPen(ToQColor(echo_colour::kSilver));
        const int middle = m_ClientHeight / 2;
        painter.drawLine(0, middle, kScaleStripWidth - 1, middle);
    } else {
        TextAtTop(painter, metrics, kStripTextX, grid[0], labels[0]);
        for (std::size_t i = 1; i < kGridLines - 1; ++i) {
            TextAtTop(painter, metrics, kStripTextX, grid[i] - kStripLabelAbove, labels[i]);
        }
        TextAtTop(painter, metrics, kStripTextX, grid[10] - kStripLastLabelAbove, labels[10]);
    }
}

Rgb EchogramSurfaces::StripPixelAt(int x, int y) const {
    if (m_Strip.isNull() || x < 0 || x >= m_Strip.width() || y < 0 || y >= m_Strip.height()) {
        return 0;
    }
    return m_Strip.pixel(x, y);
}

void EchogramSurfaces::Paint(QPainter& painter) const {
    if (m_Width > 0) {
        // The physical columns from the origin onward go to the left edge and the wrapped ones
        // follow them, so logical 0 is at x = 0.
        painter.drawImage(QPoint(0, 0), m_Surface, QRect(m_Origin, 0, m_Width - m_Origin, m_Height));
        if (m_Origin > 0) {
            painter.drawImage(QPoint(m_Width - m_Origin, 0), m_Surface, QRect(0, 0, m_Origin, m_Height));
        }
    }
    const int stripX = m_ClientWidth - kScaleStripWidth;
    if (!m_Strip.isNull()) {
        painter.drawImage(QPoint(stripX, 0), m_Strip);
    }
    if (m_ClientHeight > 0) {
        painter.setPen(ToQColor(echo_colour::kSilver));
        painter.drawLine(stripX, 0, stripX, m_ClientHeight - 1);
    }
}

QImage EchogramSurfaces::Render() const {
    if (m_ClientWidth == 0 || m_ClientHeight == 0) {
        return QImage();
    }
    QImage picture(m_ClientWidth, m_ClientHeight, QImage::Format_RGB32);
    picture.fill(ToQColor(echo_colour::kWhite));
    QPainter painter(&picture);
    Paint(painter);
    painter.end();
    return picture;
}

}  // namespace velmora
