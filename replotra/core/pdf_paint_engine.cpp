/*
 * Writes a PDF file straight from QPainter calls, one content stream per page. begin opens the
 * file and starts a page; drawing calls append operators to the page's content buffer, while each
 * image is compressed and written at once as its own object. FinishPage, reached from NewPage or
 * end, writes the content stream and the page object, and end adds the page tree, catalog, fonts,
 * info, cross-reference table and trailer. m_offsets is indexed by object number and holds byte
 * positions; objects 1 to 7 are reserved and written only at end.
 */
#include "replotra/core/pdf_paint_engine.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace velmora {

namespace {

// Object numbers fixed by the file's structure; pages and images follow.
constexpr int kCatalogId = 1;
constexpr int kPagesId = 2;
constexpr int kFirstFontId = 3;  // Helvetica, -Bold, -Oblique, -BoldOblique
constexpr int kInfoId = 7;
constexpr int kFixedObjects = 8;  // object 0 is the free list's head
// Index f is resource /F(f + 1) and object kFirstFontId + f; drawTextItem picks the index as bold
// + 2 x italic.
constexpr std::array<const char*, 4> kFontNames = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                                   "Helvetica-BoldOblique"};

// A number as PDF writes it: no exponent, no trailing zeros.
QByteArray Num(double value) {
    // PDF numbers have no NaN or infinity, so those are written as 0.
    if (!std::isfinite(value)) return "0";
    // Four decimals, then trailing zeros and a bare point are cut: 1.5 gives "1.5", 2.0 gives "2",
    // and -0.00001 gives "-0.0000", then "-0", which becomes "0".
    QByteArray text = QByteArray::number(value, 'f', 4);
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    return text == "-0" ? QByteArray("0") : text;
}

QByteArray Matrix(const QTransform& t) {
    return Num(t.m11()) + ' ' + Num(t.m12()) + ' ' + Num(t.m21()) + ' ' + Num(t.m22()) + ' ' + Num(t.dx()) + ' ' +
           Num(t.dy());
}

QByteArray Colour(const QColor& colour) {
    const QColor c = colour.toRgb();
    return Num(c.redF()) + ' ' + Num(c.greenF()) + ' ' + Num(c.blueF());
}

// A text string in a PDF literal: Latin-1 bytes; other characters, and the
// control codes 0x80 to 0x9F (which the font's encoding gives glyphs), as '?'.
QByteArray LiteralString(const QString& text) {
    QByteArray out("(");
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const bool printable = u < 0x80 || (u >= 0xa0 && u < 0x100);
        const char c = printable ? static_cast<char>(u) : '?';
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    out += ')';
    return out;
}

QByteArray Deflate(const QByteArray& data) {
    // compressBound gives the worst-case size, compress2 sets size to the real length, and the
    // buffer is cut to it; an empty result tells the caller it failed.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    // The fastest level: the page images are large and compress well at any level.
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  static_cast<uLong>(data.size()), Z_BEST_SPEED) != Z_OK) {
        return {};
    }
    out.resize(static_cast<qsizetype>(size));
    return out;
}

}  // namespace

// The features tell QPainter that this engine applies transforms itself and takes painter paths
// whole, and they allow painting outside a paint event.
PdfPaintEngine::PdfPaintEngine(PdfDocumentSpec spec)
    : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | PaintOutsidePaintEvent),
      m_spec(std::move(spec)) {}

// Reserves the next object number with a placeholder offset that is set when the object is
// written; the first call after begin returns 8.
int PdfPaintEngine::NewObject() {
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size()) - 1;
}

// m_position counts only bytes actually written, so the recorded offsets match the file; after a
// short write nothing more is written.
void PdfPaintEngine::Write(const QByteArray& bytes) {
    if (m_bFailed) return;
    if (m_file.write(bytes) != bytes.size()) {
        m_bFailed = true;
        return;
    }
    m_position += bytes.size();
}

// The offset is taken before the object's header, as the cross-reference table needs; /Length is
// the byte count of data as given, which for images is already compressed.
void PdfPaintEngine::WriteStreamObject(int id, const QByteArray& dictionary, const QByteArray& data) {
    m_offsets[static_cast<std::size_t>(id)] = m_position;
    Write(QByteArray::number(id) + " 0 obj\n<< " + dictionary + " /Length " + QByteArray::number(data.size()) +
          " >>\nstream\n");
    Write(data);
    Write("\nendstream\nendobj\n");
}

bool PdfPaintEngine::begin(QPaintDevice*) {
    m_file.setFileName(m_spec.path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    m_bFailed = false;
    m_position = 0;
    // The reset lets one engine write more than one document; eight entries keep objects 0 to 7 at
    // their fixed numbers.
    m_offsets.assign(kFixedObjects, 0);
    m_pageIds.clear();
    Write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    StartPage();
    setActive(true);
    return !m_bFailed;
}

bool PdfPaintEngine::NewPage() {
    if (!isActive() || m_bFailed) return false;
    FinishPage();
    StartPage();
    return !m_bFailed;
}

void PdfPaintEngine::StartPage() {
    m_content.clear();
    m_pageImages.clear();
    m_bPageOpen = true;
    // Device pixels, y downward, from the top-left corner of the painted area.
    const double scale = 72.0 / m_spec.resolution;
    const QRectF full = m_spec.layout.fullRectPoints();
    const QRectF paint = m_spec.layout.paintRectPoints();
    m_content += Num(scale) + " 0 0 " + Num(-scale) + ' ' + Num(paint.left()) + ' ' +
                 Num(full.height() - paint.top()) + " cm\n";
}

void PdfPaintEngine::FinishPage() {
    // The flag is cleared first; it also makes drawImage refuse images once the page has been
    // written.
    if (!m_bPageOpen) return;
    m_bPageOpen = false;
    // The content stream is numbered before its page, so each page object is numbered one above
    // its content.
    const int contentId = NewObject();
    WriteStreamObject(contentId, "", m_content);
    m_content.clear();
    const int pageId = NewObject();
    m_pageIds.push_back(pageId);
    const QRectF full = m_spec.layout.fullRectPoints();
    QByteArray page = QByteArray::number(pageId) + " 0 obj\n<< /Type /Page /Parent " +
                      QByteArray::number(kPagesId) + " 0 R /MediaBox [0 0 " + Num(full.width()) + ' ' +
                      Num(full.height()) + "] /Contents " + QByteArray::number(contentId) +
                      " 0 R /Resources << /ProcSet [/PDF /Text /ImageB /ImageC /ImageI] /Font <<";
    // All four fonts are listed on every page, so any /F1 to /F4 in the content resolves.
    for (int f = 0; f < static_cast<int>(kFontNames.size()); ++f) {
        page += " /F" + QByteArray::number(f + 1) + ' ' + QByteArray::number(kFirstFontId + f) + " 0 R";
    }
    page += " >> /XObject <<";
    // Each image drawn on this page is named /Im plus its object number, the name drawImage uses
    // with Do.
    for (const int image : m_pageImages) {
        page += " /Im" + QByteArray::number(image) + ' ' + QByteArray::number(image) + " 0 R";
    }
    page += " >> >> >>\nendobj\n";
    m_offsets[static_cast<std::size_t>(pageId)] = m_position;
    Write(page);
    m_pageImages.clear();
}

bool PdfPaintEngine::end() {
    if (!isActive()) return false;
    FinishPage();
    const auto object = [&](int id, const QByteArray& body) {
        m_offsets[static_cast<std::size_t>(id)] = m_position;
        Write(QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n");
    };
    QByteArray kids;
    for (const int id : m_pageIds) kids += QByteArray::number(id) + " 0 R ";
    object(kPagesId, "<< /Type /Pages /Kids [ " + kids + "] /Count " + QByteArray::number(m_pageIds.size()) + " >>");
    object(kCatalogId, "<< /Type /Catalog /Pages " + QByteArray::number(kPagesId) + " 0 R >>");
    for (int f = 0; f < static_cast<int>(kFontNames.size()); ++f) {
        object(kFirstFontId + f, QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + kFontNames[static_cast<std::size_t>(f)] +
                                     " /Encoding /WinAnsiEncoding >>");
    }
    object(kInfoId, "<< /Title " + LiteralString(m_spec.title) + " /Creator " + LiteralString(m_spec.creator) +
                        " /Producer " + LiteralString(m_spec.creator) + " >>");
    const qint64 xref = m_position;
    // Entry 0 heads the free list; every other entry must be exactly 20 bytes: a ten-digit offset,
    // a space, a five-digit generation, a space, the n flag, a space and a newline.
    QByteArray table = "xref\n0 " + QByteArray::number(m_offsets.size()) + "\n0000000000 65535 f \n";
    for (std::size_t id = 1; id < m_offsets.size(); ++id) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[id]));
        table += entry;
    }
    table += "trailer\n<< /Size " + QByteArray::number(m_offsets.size()) + " /Root " + QByteArray::number(kCatalogId) +
             " 0 R /Info " + QByteArray::number(kInfoId) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) +
             "\n%%EOF\n";
    Write(table);
    const bool flushed = m_file.flush();
    m_file.close();
    setActive(false);
    // Succeeds only if no write failed and the flush worked; the file is closed either way.
    return !m_bFailed && flushed;
}

void PdfPaintEngine::updateState(const QPaintEngineState& paintState) {
    // Only the transform, pen and brush are kept; fonts reach drawTextItem through the text item.
    const DirtyFlags flags = paintState.state();
    if (flags & DirtyTransform) m_transform = paintState.transform();
    if (flags & DirtyPen) m_pen = paintState.pen();
    if (flags & DirtyBrush) m_brush = paintState.brush();
}

void PdfPaintEngine::BeginDrawing() {
    // Each drawing call saves the state and ends with Q, so its transform adds onto the page's
    // pixel matrix for that call alone; an identity transform writes nothing.
    m_content += "q\n";
    if (!m_transform.isIdentity()) m_content += Matrix(m_transform) + " cm\n";
}

void PdfPaintEngine::SetStrokeState() {
    // A cosmetic pen is one device pixel wide whatever the transform.
    const double width = m_pen.isCosmetic() ? 1.0 : m_pen.widthF();
    m_content += Colour(m_pen.color()) + " RG " + Num(width) + " w ";
    switch (m_pen.capStyle()) {
        case Qt::RoundCap: m_content += "1 J "; break;
        case Qt::SquareCap: m_content += "2 J "; break;
        default: m_content += "0 J "; break;
    }
    switch (m_pen.joinStyle()) {
        case Qt::RoundJoin: m_content += "1 j "; break;
        case Qt::BevelJoin: m_content += "2 j "; break;
        default: m_content += "0 j "; break;
    }
    // Qt gives dash lengths in pen widths and PDF in user units, so each is scaled by the width: a
    // 2-wide DashLine with pattern 4 2 becomes [8 4 ] 0 d, and a solid pen writes an empty array.
    QByteArray dash("[");
    if (m_pen.style() != Qt::SolidLine) {
        for (const qreal d : m_pen.dashPattern()) dash += Num(d * width) + ' ';
    }
    m_content += dash + "] " + Num(m_pen.style() != Qt::SolidLine ? m_pen.dashOffset() * width : 0) + " d\n";
}

void PdfPaintEngine::SetFillColour(const QColor& colour) { m_content += Colour(colour) + " rg\n"; }

void PdfPaintEngine::PaintPath(bool fill, bool stroke, bool oddEven) {
    // A fill needs a brush and a stroke needs a pen; with neither, n ends the path unpainted, and
    // oddEven picks the starred even-odd operators.
    fill = fill && m_brush.style() != Qt::NoBrush;
    stroke = stroke && m_pen.style() != Qt::NoPen;
    if (fill && stroke) {
        m_content += oddEven ? "B*\n" : "B\n";
    } else if (fill) {
        m_content += oddEven ? "f*\n" : "f\n";
    } else if (stroke) {
        m_content += "S\n";
    } else {
        m_content += "n\n";
    }
}

void PdfPaintEngine::drawLines(const QLineF* lines, int lineCount) {
    // Each line becomes its own subpath, and all of them are stroked once.
    if (m_pen.style() == Qt::NoPen || lineCount <= 0) return;
    BeginDrawing();
    SetStrokeState();
    for (int i = 0; i < lineCount; ++i) {
        m_content += Num(lines[i].x1()) + ' ' + Num(lines[i].y1()) + " m " + Num(lines[i].x2()) + ' ' +
                     Num(lines[i].y2()) + " l\n";
    }
    m_content += "S\nQ\n";
}

void PdfPaintEngine::drawRects(const QRectF* rects, int rectCount) {
    if (rectCount <= 0) return;
    BeginDrawing();
    SetStrokeState();
    SetFillColour(m_brush.color());
    for (int i = 0; i < rectCount; ++i) {
        // The page matrix flips y, so x, y stays the top-left corner as in Qt.
        m_content += Num(rects[i].x()) + ' ' + Num(rects[i].y()) + ' ' + Num(rects[i].width()) + ' ' +
                     Num(rects[i].height()) + " re\n";
    }
    PaintPath(true, true, false);
    m_content += "Q\n";
}

void PdfPaintEngine::drawPath(const QPainterPath& path) {
    if (path.isEmpty()) return;
    BeginDrawing();
    SetStrokeState();
    SetFillColour(m_brush.color());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            m_content += Num(e.x) + ' ' + Num(e.y) + " m\n";
        } else if (e.isLineTo()) {
            m_content += Num(e.x) + ' ' + Num(e.y) + " l\n";
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            m_content += Num(e.x) + ' ' + Num(e.y) + ' ' + Num(c2.x) + ' ' + Num(c2.y) + ' ' + Num(end.x) + ' ' +
                         Num(end.y) + " c\n";
            i += 2;
        }
    }
    PaintPath(true, true, path.fillRule() == Qt::OddEvenFill);
    m_content += "Q\n";
}

void PdfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) {
    if (pointCount <= 0) return;
    BeginDrawing();
    SetStrokeState();
    SetFillColour(m_brush.color());
    for (int i = 0; i < pointCount; ++i) {
        m_content += Num(points[i].x()) + ' ' + Num(points[i].y()) + (i == 0 ? " m\n" : " l\n");
    }
    // Polylines stay open and unfilled; odd-even mode uses the starred operators, while the
    // winding and convex modes use the nonzero ones.
    if (mode != PolylineMode) m_content += "h\n";
    PaintPath(mode != PolylineMode, true, mode == OddEvenMode);
    m_content += "Q\n";
}

void PdfPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

void PdfPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags) {
    // Only the part of the source inside the image is used; nothing is drawn for an empty area or
    // target, or when no page is open.
    const QRect area = source.toAlignedRect().intersected(image.rect());
    if (area.isEmpty() || target.isEmpty() || !m_bPageOpen) return;
    QImage picture = image;
    // Monochrome images become 8-bit indexed so that each sample is one byte; indexed images with
    // a colour table keep their palette, and all others become 3-byte RGB.
    if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB) {
        picture = picture.convertToFormat(QImage::Format_Indexed8);
    }
    const bool indexed = picture.format() == QImage::Format_Indexed8 && picture.colorCount() > 0;
    if (!indexed) {
        picture = picture.convertToFormat(QImage::Format_RGB888);
    }
    const int w = area.width();
    const int h = area.height();
    const int bytesPerSample = indexed ? 1 : 3;
    const qsizetype rowBytes = static_cast<qsizetype>(w) * bytesPerSample;
    // The samples of the source rectangle, row by row (PDF rows carry no padding).
    QByteArray samples(rowBytes * h, Qt::Uninitialized);
    for (int y = 0; y < h; ++y) {
        const uchar* row = picture.constScanLine(area.top() + y) + static_cast<qsizetype>(area.left()) * bytesPerSample;
        std::copy(row, row + rowBytes, samples.data() + rowBytes * y);
    }
    QByteArray colourSpace("/DeviceRGB");
    if (indexed) {
        const QList<QRgb> table = picture.colorTable();
        QByteArray lookup;
        lookup.reserve(table.size() * 3);
        for (const QRgb rgb : table) {
            lookup += static_cast<char>(qRed(rgb));
            lookup += static_cast<char>(qGreen(rgb));
            lookup += static_cast<char>(qBlue(rgb));
        }
        // The Indexed space takes the highest index, the table size minus 1, so a 256-colour table
        // gives 255, followed by the palette in hex.
        colourSpace = "[/Indexed /DeviceRGB " + QByteArray::number(table.size() - 1) + " <" + lookup.toHex() + ">]";
    }
    const QByteArray data = Deflate(samples);
    // A failed deflate marks the whole document failed, and the image stays off the page.
    if (data.isEmpty()) {
        m_bFailed = true;
        return;
    }
    // The image object is written at once, ahead of its page's content stream, and listed in
    // m_pageImages for the page's XObject resources.
    const int id = NewObject();
    WriteStreamObject(id,
                      "/Type /XObject /Subtype /Image /Width " + QByteArray::number(w) + " /Height " +
                          QByteArray::number(h) + " /ColorSpace " + colourSpace +
                          " /BitsPerComponent 8 /Filter /FlateDecode",
                      data);
    m_pageImages.push_back(id);
    // The image's unit square onto the target, its first row at the top.
    BeginDrawing();
    // The matrix maps unit y = 1, where PDF puts the image's first row, to target.bottom -
    // target.height, the target's top in the downward y space.
    m_content += Num(target.width()) + " 0 0 " + Num(-target.height()) + ' ' + Num(target.left()) + ' ' +
                 Num(target.bottom()) + " cm /Im" + QByteArray::number(id) + " Do\nQ\n";
}

void PdfPaintEngine::drawTextItem(const QPointF& point, const QTextItem& textItem) {
    const QString text = textItem.text();
    if (text.isEmpty()) return;
    const QFont font = textItem.font();
    // The size is in device pixels: a 10-point font at 300 dpi becomes 41.6667.
    const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_spec.resolution / 72.0;
    // Only bold and italic pick the face; the family is always Helvetica.
    const int face = (font.bold() ? 1 : 0) + (font.italic() ? 2 : 0);
    BeginDrawing();
    SetFillColour(m_pen.color());
    // The text matrix turns the glyphs upright again in the y-downward space.
    m_content += "BT /F" + QByteArray::number(face + 1) + ' ' + Num(size) + " Tf 1 0 0 -1 " + Num(point.x()) + ' ' +
                 Num(point.y()) + " Tm " + LiteralString(text) + " Tj ET\nQ\n";
}

}  // namespace velmora
