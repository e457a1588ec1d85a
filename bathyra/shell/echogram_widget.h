#pragma once
// Bathyra's view area: paints the echogram surface, the scale strip and the
// separator line from the off-screen surfaces, and reports size changes so
// that the surfaces are remade. It paints over everything, so the
// background is never erased first.

#include "bathyra/echo/echogram_surfaces.h"

#include <QWidget>

#include <functional>

namespace velmora {

class EchogramWidget final : public QWidget {
public:
    EchogramWidget(const EchogramSurfaces& surfaces, std::function<void(int, int)> onSize, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const EchogramSurfaces& m_surfaces;
    std::function<void(int, int)> m_onSize;
};

}  // namespace velmora
