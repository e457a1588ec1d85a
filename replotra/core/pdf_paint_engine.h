#pragma once
// PdfPaintEngine: a small QPaintEngine that writes what a print job draws
// straight into a PDF file: images as 8-bit samples (indexed images keep one
// byte a sample with their colour table as an /Indexed colour space, others
// three bytes), deflated at zlib's fastest level and never smoothed; lines,
// rectangles, polygons and paths with solid pens and brushes; text in the
// standard Helvetica fonts (metric-compatible with Liberation Sans, so the
// text stands where the painter measured it). Gradients, patterns and
// transparency are painted as their plain colour; clipping is not applied
// (a print job never clips).

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPen>
#include <QBrush>
#include <QString>
#include <QTransform>

#include <vector>

namespace velmora {

// What the PDF file is: where it goes, its pages and what its information says.
struct PdfDocumentSpec {
    QString path;
    QPageLayout layout;   // page size, orientation and margins (the painted area lies inside them)
    int resolution = 300;  // device pixels per inch
    QString title;
    QString creator;
};

class PdfPaintEngine final : public QPaintEngine {
public:
    explicit PdfPaintEngine(PdfDocumentSpec spec);

    const PdfDocumentSpec& Spec() const { return m_spec; }
    // Ends the page being drawn and starts the next; false when the file is not being written.
    bool NewPage();

    bool begin(QPaintDevice* device) override;
    bool end() override;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    void updateState(const QPaintEngineState& paintState) override;
    void drawLines(const QLineF* lines, int lineCount) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& point, const QTextItem& textItem) override;
    Type type() const override { return QPaintEngine::User; }

private:
    int NewObject();
    void Write(const QByteArray& bytes);
    void WriteStreamObject(int id, const QByteArray& dictionary, const QByteArray& data);
    void StartPage();
    void FinishPage();
    // Opens a drawing in the content: the graphics state saved, the painter's transform applied.
    void BeginDrawing();
    void SetStrokeState();
    void SetFillColour(const QColor& colour);
    // Paints the path just described with the pen and brush ("S", "f", "B" or "n").
    void PaintPath(bool fill, bool stroke, bool oddEven);

    PdfDocumentSpec m_spec;
    QFile m_file;
    bool m_bFailed = false;
    qint64 m_position = 0;
    std::vector<qint64> m_offsets;  // by object number; 0 while not yet written
    std::vector<int> m_pageIds;
    std::vector<int> m_pageImages;  // image objects the current page draws
    QByteArray m_content;           // the current page's content stream
    bool m_bPageOpen = false;

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
};

}  // namespace velmora
