/*
 * Paints the image from the image callback at device-pixel scale and reports the widget's size in
 * device pixels on every resize. It also forwards the device-pixel x of left-button presses, drags
 * and releases. m_bDragging limits drag reports to a press that began in this widget.
 */
#include "replotra/shell/echo_view_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace velmora::replotra_shell {

EchoViewWidget::EchoViewWidget(Callbacks callbacks, QWidget* parent) : QWidget(parent), m_callbacks(std::move(callbacks)) {
    setObjectName("EchoView");
    // Qt does not erase the background before paintEvent; the drawn image is all that is shown.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
}

void EchoViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& image = m_callbacks.image();
    // One image pixel per device pixel, never smoothed.
    QImage shown = image;
    // Setting the ratio on a copy makes one image pixel cover one device pixel: a 1920-pixel-wide
    // image fills a 960-point widget at ratio 2.
    shown.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(QPointF(0, 0), shown);
}

void EchoViewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double ratio = devicePixelRatioF();
    // Rounded to the nearest pixel: width 801 at ratio 1.25 is 1001.25, reported as 1001.
    m_callbacks.resized(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
}

void EchoViewWidget::Mouse(QMouseEvent* event) {
    // Floored, so x 10.6 at ratio 1 reports column 10, the pixel under the pointer.
    m_callbacks.mouse(static_cast<int>(std::floor(event->position().x() * devicePixelRatioF())));
}

void EchoViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        Mouse(event);
    }
}

void EchoViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        Mouse(event);
    }
}

void EchoViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_bDragging) {
        m_bDragging = false;
        // The release is reported too, so the last position reached is delivered.
        Mouse(event);
    }
}

}  // namespace velmora::replotra_shell
