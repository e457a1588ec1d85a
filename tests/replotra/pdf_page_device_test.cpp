// The own PDF device read back with poppler: indexed and RGB images keep
// their exact colours when stretched (never smoothed), pages follow
// newPage(), the page size is the layout's, text survives the characters
// PDF strings escape, and a file that cannot be written refuses the painter.
#include "replotra/core/pdf_page_device.h"

#include "pdf_pages.h"
#include "support/temp_dir.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>

#include <gtest/gtest.h>

namespace velmora {
namespace {

PdfDocumentSpec Spec(const std::string& path) {
    PdfDocumentSpec spec;
    spec.path = QString::fromStdString(path);
    // At 72 dots per inch a device pixel is a point: pdftoppm at 72 gives it pixel for pixel.
    spec.resolution = 72;
    spec.layout = QPageLayout(QPageSize(QSizeF(100, 60), QPageSize::Point), QPageLayout::Portrait,
                              QMarginsF(0, 0, 0, 0));
    spec.title = QStringLiteral("t");
    return spec;
}

TEST(PdfPageDevice, ImagesKeepTheirColoursPagesFollowNewPageAndTextIsKept) {
    test::TempDir dir;
    const std::string pdf = dir.file("device.pdf");
    const std::vector<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(12, 34, 56),
                                       qRgb(200, 200, 200), qRgb(1, 2, 3), qRgb(250, 128, 7), qRgb(0, 0, 0)};
    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    for (int i = 0; i < 8; ++i) indexed.setPixel(i % 4, i / 4, static_cast<uint>(i));
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(200, 100, 50));
    rgb.setPixel(1, 0, qRgb(20, 40, 60));
    {
        PdfPageDevice device(Spec(pdf));
        EXPECT_EQ(device.width(), 100);
        EXPECT_EQ(device.height(), 60);
        QPainter painter;
        ASSERT_TRUE(painter.begin(&device));
        // Each sample 5 x 5 pixels; the second image from its source rectangle only.
        painter.drawImage(QRectF(10, 10, 20, 10), indexed, QRectF(0, 0, 4, 2));
        painter.drawImage(QRectF(50, 10, 10, 10), rgb, QRectF(1, 0, 1, 1));
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawLine(QPointF(0, 40.5), QPointF(100, 40.5));
        EXPECT_TRUE(device.newPage());
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
        painter.setPen(Qt::black);
        painter.drawText(5, 30, QStringLiteral("a(b)c\\d"));
        EXPECT_TRUE(painter.end());
    }
    const test::PdfInfo info = test::ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_DOUBLE_EQ(info.width, 100);
    EXPECT_DOUBLE_EQ(info.height, 60);

    const test::Raster page = test::RenderPdfPage(pdf, 1, 72, dir.file("page1"));
    ASSERT_EQ(page.width, 100);
    for (int i = 0; i < 8; ++i) {
        const test::Raster::Pixel p = page.At(10 + (i % 4) * 5 + 2, 10 + (i / 4) * 5 + 2);
        EXPECT_EQ(qRgb(p.r, p.g, p.b), colours[static_cast<std::size_t>(i)]) << "sample " << i;
    }
    const test::Raster::Pixel second = page.At(55, 15);
    EXPECT_EQ(qRgb(second.r, second.g, second.b), qRgb(20, 40, 60));
    EXPECT_TRUE(page.Blue(50, 40));
    EXPECT_EQ(page.At(50, 38).r, 255);

    EXPECT_NE(test::PdfText(pdf, 2).find("a(b)c\\d"), std::string::npos);
    EXPECT_EQ(test::PdfText(pdf, 1).find("a(b)"), std::string::npos);
}

TEST(PdfPageDevice, AFileThatCannotBeWrittenRefusesThePainter) {
    PdfPageDevice device(Spec("/nonexistent-directory/x.pdf"));
    QPainter painter;
    EXPECT_FALSE(painter.begin(&device));
    EXPECT_FALSE(device.newPage());
}

}  // namespace
}  // namespace velmora
