#include "bathyra/shell/echogram_widget.h"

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
}

void EchogramWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_onSize) {
        m_onSize(width(), height());
    }
    update();
}

}  // namespace velmora
