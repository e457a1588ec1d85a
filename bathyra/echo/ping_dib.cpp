/*
 * Owns the one-column indexed image a ping is written into and keeps its colour table equal to the
 * palette handed to the echogram. Data and settings are read through references at each call, so
 * both must outlive the object.
 */
#include "bathyra/echo/ping_dib.h"

#include <QList>

namespace velmora {

CPingDIB::CPingDIB(const CDataSubs& data, const DisplaySettings& settings)
    : m_data(data), m_settings(settings), m_Image(1, static_cast<int>(kColumnRows), QImage::Format_Indexed8) {
    m_Image.fill(0);
    // Qt pads each image line to 4 bytes, so Row(i) reads byte i * 4 of this one-pixel image.
    m_Stride = static_cast<std::size_t>(m_Image.bytesPerLine());
    RecomputePalette();
}

void CPingDIB::FillColumn() {
    const ColumnSource source{
        m_settings.mode, m_settings.echogramOn, m_data.Layout(), m_data.HfBlock().Envelope(),
        m_data.LfBlock().Envelope(),
    };
    velmora::FillColumn(source, m_Image.bits(), m_Stride);
}

void CPingDIB::RecomputePalette() {
    m_Palette = MakePalette(m_settings.colour, m_settings.reverseVideo, m_settings.contrast);
    QList<QRgb> table(static_cast<qsizetype>(kPaletteSize));
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        table[static_cast<qsizetype>(i)] = m_Palette[i];
    }
    m_Image.setColorTable(table);
}

}  // namespace velmora
