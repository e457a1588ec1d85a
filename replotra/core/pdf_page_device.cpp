/*
 * Adapts PdfPaintEngine to QPaintDevice so that a QPainter can draw pages straight into a PDF
 * file. The device owns the engine and answers Qt's metric queries from the engine's document
 * spec.
 */
#include "replotra/core/pdf_page_device.h"

#include <climits>
#include <utility>

namespace velmora {

PdfPageDevice::PdfPageDevice(PdfDocumentSpec spec) : m_pEngine(std::make_unique<PdfPaintEngine>(std::move(spec))) {}

PdfPageDevice::~PdfPageDevice() = default;

bool PdfPageDevice::newPage() { return m_pEngine->NewPage(); }

QPaintEngine* PdfPageDevice::paintEngine() const { return m_pEngine.get(); }

// Pixel sizes come from the layout's paint rectangle at spec.resolution, so at 300 dpi an area 190
// mm wide reports about 2244 pixels; millimetres are rounded, and all four DPI queries return the
// resolution.
int PdfPageDevice::metric(PaintDeviceMetric metric) const {
    const PdfDocumentSpec& spec = m_pEngine->Spec();
    const QRect pixels = spec.layout.paintRectPixels(spec.resolution);
    const QRectF millimetres = spec.layout.paintRect(QPageLayout::Millimeter);
    switch (metric) {
        case PdmWidth: return pixels.width();
        case PdmHeight: return pixels.height();
        case PdmWidthMM: return qRound(millimetres.width());
        case PdmHeightMM: return qRound(millimetres.height());
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return spec.resolution;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return qRound(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
    }
}

}  // namespace velmora
