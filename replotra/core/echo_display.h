#pragma once
// CEchoDisplay: draws the ping buffer into an off-screen image of the view's
// size: the chosen plane stretched over the view (one pixel column per ping,
// surplus rows dropped, never blended), the depth grid, the embedded depth
// labels and the events with their upward annotation text. The view's paint
// only copies the image.

#include "common/event_annotation.h"
#include "replotra/core/ping_buffer.h"
#include "replotra/core/ping_images.h"
#include "replotra/core/ping_store.h"
#include "replotra/core/replay_settings.h"

#include <QFont>
#include <QImage>

#include <array>
#include <string>

namespace velmora {

inline constexpr int kGridRows = 11;
using GridRows = std::array<int, kGridRows>;

// Row i = (client height - 1) x i / 10.
GridRows ComputeGridRows(int clientHeight);
// "%dm", "%dft" or "%dfm" after the units code 0, 1, other.
std::string GridLabelText(int value, std::uint8_t units);
// The labels of one column: 11 (step (end - start) / 10) or, stacked, 6
// (step (end - start) / 5) values from the window start on.
int GridLabelCount(int displayMode);
int GridLabelValue(int start, int end, int displayMode, int k);
// The annotation of the ping in `column` with the replay's layout.
AnnotationText ReplayAnnotation(const CPingStore& store, int column, const AnnotationItems& items);

// What a redraw needs from the view.
struct DisplayFrame {
    BufferPlace place;
    int clientWidth = 0;
    int clientHeight = 0;
    ReplaySettings settings;
    AnnotationItems annotation;
};

class CEchoDisplay {
public:
    CEchoDisplay(const CPingStore& store, const CPingImages& images);

    // Replaces the image by one of the new size (0 by 0 for a negative width).
    void Resize(int width, int height);
    // Fills the image with the background: white, black with reverse video.
    void Clear(bool reverseVideo);
    void Redraw(const DisplayFrame& frame);

    const QImage& Image() const { return m_image; }
    const GridRows& Rows() const { return m_rows; }

private:
    void Stretch(const DisplayFrame& frame);
    void StretchPlane(const std::vector<std::uint8_t>& plane, int firstColumn, int top, int height, int clientWidth);
    void DrawGridLines(const DisplayFrame& frame);
    void DrawGridText(const DisplayFrame& frame);
    void DrawEvents(const DisplayFrame& frame);
    void DrawEventText(const DisplayFrame& frame, int x, int column);
    void HorizontalLine(int y, bool dotted, QRgb colour);
    void VerticalLine(int x, QRgb colour);

    const CPingStore& m_store;
    const CPingImages& m_images;
    QImage m_image;
    GridRows m_rows{};
    QFont m_gridFont;
    QFont m_eventFont;
};

}  // namespace velmora
