#pragma once
// CPingDIB: the one-column 8-bit bitmap a ping's envelope is written into,
// with its 256-entry palette. One pixel wide and 1600 rows high, row 0 the
// first sample; each row is padded to 4 bytes as bitmap rows are. The column
// is stretched onto the echogram surface through the palette, so a palette
// change affects only the columns drawn after it.

#include "common/column_fill.h"
#include "bathyra/echo/display_settings.h"
#include "common/palette.h"
#include "common/data_subs.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace velmora {

class CPingDIB {
public:
    // Computes the palette at once.
    CPingDIB(const CDataSubs& data, const DisplaySettings& settings);
    CPingDIB(const CPingDIB&) = delete;
    CPingDIB& operator=(const CPingDIB&) = delete;

    // Fills the column from the last decoded ping by the display settings.
    void FillColumn();
    // After a change of colour, reverse video, contrast or display settings.
    void RecomputePalette();

    std::uint8_t Row(std::size_t i) const { return m_Image.constBits()[i * m_Stride]; }
    const std::uint8_t* Rows() const { return m_Image.constBits(); }
    std::size_t Stride() const { return m_Stride; }
    const Palette& Colours() const { return m_Palette; }
    // The column as an indexed image, palette included.
    const QImage& Image() const { return m_Image; }

private:
    const CDataSubs& m_data;
    const DisplaySettings& m_settings;
    QImage m_Image;
    std::size_t m_Stride = 0;
    Palette m_Palette{};
};

}  // namespace velmora
