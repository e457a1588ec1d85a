#pragma once
// Bathyra's view area: paints the echogram surface, the scale strip and the
// separator line from the off-screen surfaces, and reports size changes so
// that the surfaces are remade. It paints over everything, so the
// background is never erased first.

#include "bathyra/core/range_measurement.h"
#include "bathyra/echo/echogram_surfaces.h"

#include <QWidget>

#include <functional>

namespace velmora {

// What the pinger-mode range measurement needs of the sounder, and where its
// text goes (the status bar's measurement pane).
struct MeasurementLink {
    std::function<bool()> pingerMode;           // the incoming PingerModeFlag is 1
    std::function<std::uint32_t()> soundSpeed;  // the incoming SoundSpeed
    std::function<std::uint32_t()> units;       // the incoming Units
    std::function<void(const std::string&)> showText;
};

class EchogramWidget final : public QWidget {
public:
    EchogramWidget(const EchogramSurfaces& surfaces, std::function<void(int, int)> onSize, QWidget* parent = nullptr);

    void SetMeasurementLink(MeasurementLink link) { m_link = std::move(link); }
    const RangeMeasurement& Measurement() const { return m_Measurement; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintMeasurement(QPainter& painter);
    void ShowText(const std::string& text);

    const EchogramSurfaces& m_surfaces;
    std::function<void(int, int)> m_onSize;
    MeasurementLink m_link;
    RangeMeasurement m_Measurement;
};

}  // namespace velmora
