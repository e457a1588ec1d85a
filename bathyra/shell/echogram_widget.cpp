/*
 * Shows the echogram surfaces in a Qt widget and overlays a mouse-driven range measurement. Press,
 * move and release are passed to RangeMeasurement, which reports whether anything changed. The
 * widget repaints only then, and it holds a mouse grab for the length of a drag. Sounder values
 * and the place for the measurement text come through MeasurementLink callbacks, which may be
 * unset. A resize drops any measurement and reports the new size through the onSize callback.
 */
#include "bathyra/shell/echogram_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace velmora {

EchogramWidget::EchogramWidget(const EchogramSurfaces& surfaces, std::function<void(int, int)> onSize,
                               QWidget* parent)
    : QWidget(parent), m_surfaces(surfaces), m_onSize(std::move(onSize)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName("EchogramView");
    setMinimumSize(80, 60);
}

void EchogramWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_surfaces.Paint(painter);
    PaintMeasurement(painter);
}

void EchogramWidget::PaintMeasurement(QPainter& painter) {
    const ViewPoint start = m_Measurement.Start();
    // The start point draws a full-width horizontal line and a full-height vertical line in
    // magenta; the current point draws only a horizontal line.
    if (!RangeMeasurement::Inside(start, width(), height())) return;
    painter.setPen(QColor(255, 0, 255));
    painter.drawLine(0, start.y, width() - 1, start.y);
    painter.drawLine(start.x, 0, start.x, height() - 1);
    const ViewPoint current = m_Measurement.Current();
    if (!RangeMeasurement::Inside(current, width(), height())) return;
    painter.drawLine(0, current.y, width() - 1, current.y);
    // Text is produced only when both callbacks are set, and only when Text returns a value.
    if (m_link.soundSpeed && m_link.units) {
        if (const auto text = m_Measurement.Text(width(), height(), m_link.soundSpeed(), m_link.units())) ShowText(*text);
    }
}

void EchogramWidget::ShowText(const std::string& text) {
    if (m_link.showText) m_link.showText(text);
}

void EchogramWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    // An unset pingerMode link counts as false. The mouse is grabbed only when Press accepts, so
    // later moves arrive even outside the widget.
    if (m_Measurement.Press({p.x(), p.y()}, m_link.pingerMode && m_link.pingerMode())) {
        grabMouse();
        update();
    }
}

void EchogramWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (m_Measurement.Move({p.x(), p.y()})) update();
}

void EchogramWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    // The grab is released only when Release reports the drag ended.
    if (m_Measurement.Release({p.x(), p.y()})) {
        releaseMouse();
        update();
    }
}

// Any button's double click clears the measurement and empties the status text.
void EchogramWidget::mouseDoubleClickEvent(QMouseEvent*) {
    m_Measurement.Clear();
    ShowText("");
    update();
}

void EchogramWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A measurement made for the old size no longer holds.
    if (m_Measurement.Start().x != -1) {
        m_Measurement.Clear();
        ShowText("");
    }
    if (m_onSize) {
        m_onSize(width(), height());
    }
    update();
}

}  // namespace velmora
