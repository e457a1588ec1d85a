#pragma once
// CPingImages: the sample planes of the ping buffer. A plane set holds an HF,
// an LF and an overlay plane of 1600 rows by W columns of 8-bit samples:
// column c is buffer column c, row r its sample r (row 0 the first sample
// after transmission, drawn at the top), rows W bytes apart. The display set
// has the ping-buffer width; the print set 512 columns, one file's worth of
// pings. Each set has its palette.

#include "common/palette.h"
#include "common/ping_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr int kPlaneRows = static_cast<int>(kEnvelopeSamples);
inline constexpr int kPrintPlaneWidth = 512;
inline constexpr std::string_view kPrinterBitmapsMessage =
    "Insufficient memory resources to allocate for printer bitmaps";

struct PlaneSet {
    int width = 0;
    std::vector<std::uint8_t> hf;
    std::vector<std::uint8_t> lf;
    std::vector<std::uint8_t> overlay;
    Palette palette{};

    // Zero-filled planes of `columns` columns; false when the memory cannot be had.
    bool Allocate(int columns);
    bool Allocated() const { return width > 0; }
    void Clear();
    // Writes the samples of one ping down column c: each channel's samples or
    // zeros for an absent channel, and the larger of the two in the overlay.
    void FillColumn(int c, const std::uint8_t* hfSamples, const std::uint8_t* lfSamples);
    void ClearColumn(int c);
    // Copies column `from` of all three planes to column `to`.
    void MoveColumn(int to, int from);
    // Copies `count` columns from column `from` on to column `to` on (the
    // ranges may overlap), row by row.
    void MoveColumns(int to, int from, int count);
};

class CPingImages {
public:
    bool AllocateDisplay(int width) { return m_display.Allocate(width); }
    bool AllocatePrint() { return m_print.Allocate(kPrintPlaneWidth); }
    // The palette of one plane set: grey or colour, contrast shift, reverse video.
    static void BuildPalette(PlaneSet& set, bool colour, int contrast, bool reverseVideo);

    PlaneSet& Display() { return m_display; }
    const PlaneSet& Display() const { return m_display; }
    PlaneSet& Print() { return m_print; }
    const PlaneSet& Print() const { return m_print; }

private:
    PlaneSet m_display;
    PlaneSet m_print;
};

}  // namespace velmora
