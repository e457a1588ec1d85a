/*
 * Draws Bathyra's pictures with QPainter instead of loading files: the program icon at four sizes
 * from one drawing, and small framed text buttons for the toolbar.
 */
#include "bathyra/shell/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velmora {

namespace {

QPixmap IconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing uses a 32 x 32 grid scaled to the pixmap, so size 16 gives scale 0.5.
    const double s = size / 32.0;
    p.scale(s, s);
    // Water and the sea bed.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 60, 130));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 4, 4);
    QPainterPath bed;
    bed.moveTo(1, 24);
    bed.cubicTo(9, 20, 16, 27, 31, 22);
    bed.lineTo(31, 31);
    bed.lineTo(1, 31);
    bed.closeSubpath();
    p.setBrush(QColor(200, 160, 80));
    p.drawPath(bed);
    // The beam from the hull and its echo.
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawPolygon(QPolygonF({QPointF(16, 5), QPointF(10, 22), QPointF(22, 22)}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(11, 3, 10, 3));
    p.setPen(QPen(QColor(255, 220, 0), 1.6));
    p.setBrush(Qt::NoBrush);
    // Angles are sixteenths of a degree: the arc runs from 200 to 340 degrees, the ellipse's lower
    // part.
    p.drawArc(QRectF(9, 16, 14, 8), 200 * 16, 140 * 16);
    return pixmap;
}

}  // namespace

QIcon BathyraIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(IconPixmap(size));
    return icon;
}

QIcon LetterIcon(const QString& letters, const QColor& colour) {
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(colour);
    QFont font = p.font();
    // Two or more letters use an 8-pixel font to fit the 16-pixel width.
    font.setPixelSize(letters.size() > 1 ? 8 : 12);
    font.setBold(true);
    p.setFont(font);
    p.drawRect(0, 0, 15, 14);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

}  // namespace velmora
