#pragma once
// PdfPageDevice: a paint device whose pages go into a PDF file through
// PdfPaintEngine (pdf_paint_engine.h). Its paint area is the page layout's
// painted rectangle in device pixels at the given resolution, as a
// QPrinter's would be; the file is written when the painter ends.

#include "replotra/core/pdf_paint_engine.h"

#include <QPaintDevice>

#include <memory>

namespace velmora {

class PdfPageDevice final : public QPaintDevice {
public:
    explicit PdfPageDevice(PdfDocumentSpec spec);
    ~PdfPageDevice() override;

    // Ends the page being painted and starts the next (only while a painter is active).
    bool newPage();
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<PdfPaintEngine> m_pEngine;
};

}  // namespace velmora
