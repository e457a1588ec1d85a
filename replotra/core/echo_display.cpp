/*
 * Renders the visible part of the ping buffer into an off-screen RGB32 image, with the depth grid,
 * optional depth labels and event marks on top. Redraw fixes the order: grid rows from the image
 * height, then the chosen planes stretched over the whole image, then grid lines, labels and event
 * lines with their rotated annotation. Each step maps image column x to store column windowStart -
 * origin + x and reads that column's record for window limits, units and event source. Resize must
 * have made a non-null image before Redraw draws anything.
 */
#include "replotra/core/echo_display.h"

#include "common/byte_order.h"
#include "common/echo_colours.h"
#include "replotra/core/text_font.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

constexpr QRgb kGridBlue = echo_colour::kBlue;
constexpr QRgb kEventRed = echo_colour::kRed;

int PlaneColumns(const PlaneSet& set) { return set.width; }

}  // namespace

// A height of 401 gives rows 0, 40, ..., 400; a height of 0 gives -1 for row 10, which
// HorizontalLine skips.
GridRows ComputeGridRows(int clientHeight) {
    GridRows rows{};
    for (int i = 0; i < kGridRows; ++i) {
        rows[static_cast<std::size_t>(i)] = (clientHeight - 1) * i / 10;
    }
    return rows;
}

std::string GridLabelText(int value, std::uint8_t units) {
    char text[32];
    std::snprintf(text, sizeof text, units == 0 ? "%dm" : units == 1 ? "%dft" : "%dfm", value);
    return text;
}

int GridLabelCount(int displayMode) { return displayMode == replay_mode::kStacked ? 6 : 11; }

// The step is truncated: start 0 and end 105 give step 10 and labels 0 to 100, or stacked, step 21
// and labels 0 to 105.
int GridLabelValue(int start, int end, int displayMode, int k) {
    const int step = (end - start) / (displayMode == replay_mode::kStacked ? 5 : 10);
    return start + k * step;
}

AnnotationText ReplayAnnotation(const CPingStore& store, int column, const AnnotationItems& items) {
    AnnotationValues values;
    values.layout = store.Layout(column);
    values.hfDepth = LoadF32LE(store.HfHeader(column).data() + channel_field::kDepth);
    values.lfDepth = LoadF32LE(store.LfHeader(column).data() + channel_field::kDepth);
    const PingRecordView record = store.Record(column);
    values.heave = static_cast<float>(record.Heave());
    // A position that is not a real one is not formatted: "  N/A" stands for it.
    const auto real = [](double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; };
    // When the position is asked for but either coordinate is not finite or lies beyond 90 or 180,
    // the text is built without it and the placeholder is appended, stopping at kAnnotationMax
    // characters.
    if (items.position && !(real(record.Latitude(), 90.0) && real(record.Longitude(), 180.0))) {
        AnnotationItems without = items;
        without.position = false;
        AnnotationText text = BuildAnnotationText(record, values, without, kReplayPositionLead);
        const std::string_view na = "  N/A";
        for (char c : na) {
            if (text.length < kAnnotationMax) text.chars[text.length++] = c;
        }
        text.chars[text.length] = '\0';
        return text;
    }
    return BuildAnnotationText(record, values, items, kReplayPositionLead);
}

CEchoDisplay::CEchoDisplay(const CPingStore& store, const CPingImages& images)
    : m_store(store), m_images(images), m_gridFont(CellFont(12)), m_eventFont(CellFont(11)) {}

// A negative width or height zeroes both, giving a null image that makes Redraw return at once.
void CEchoDisplay::Resize(int width, int height) {
    if (width < 0 || height < 0) {
        width = 0;
        height = 0;
    }
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(echo_colour::kWhite);
}

void CEchoDisplay::Clear(bool reverseVideo) { m_image.fill(EchogramBackground(reverseVideo)); }

void CEchoDisplay::Redraw(const DisplayFrame& frame) {
    if (m_image.isNull()) {
        return;
    }
    // Rows come first because the grid lines and labels read them; Stretch comes next because it
    // overwrites every pixel.
    m_rows = ComputeGridRows(m_image.height());
    Stretch(frame);
    DrawGridLines(frame);
    if (frame.settings.embeddedGrid) {
        DrawGridText(frame);
    }
    DrawEvents(frame);
}

void CEchoDisplay::StretchPlane(const std::vector<std::uint8_t>& plane, int firstColumn, int top, int height,
                                int clientWidth) {
    const PlaneSet& set = m_images.Display();
    const int columns = PlaneColumns(set);
    const int width = std::min(clientWidth, m_image.width());
    if (height <= 0 || columns <= 0) {
        return;
    }
    for (int y = 0; y < height && top + y < m_image.height(); ++y) {
        // Rows are dropped (or repeated), never blended.
        const int row = static_cast<int>(static_cast<long long>(y) * kPlaneRows / height);
        const std::uint8_t* samples = plane.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(top + y));
        for (int x = 0; x < width; ++x) {
            const int c = firstColumn + x;
            line[x] = set.palette[c >= 0 && c < columns ? samples[c] : 0];
        }
    }
}

void CEchoDisplay::Stretch(const DisplayFrame& frame) {
    const PlaneSet& set = m_images.Display();
    m_image.fill(set.palette[0]);
    // Image column x shows buffer column first + x.
    const int first = frame.place.windowStart - frame.place.origin;
    const int height = m_image.height();
    switch (frame.settings.displayMode) {
        case replay_mode::kHfOnly: StretchPlane(set.hf, first, 0, height, frame.clientWidth); break;
        case replay_mode::kLfOnly: StretchPlane(set.lf, first, 0, height, frame.clientWidth); break;
        // HF fills the top half and LF starts at height / 2; with an odd height the last row keeps
        // the fill colour.
        case replay_mode::kStacked:
            StretchPlane(set.hf, first, 0, height / 2, frame.clientWidth);
            StretchPlane(set.lf, first, height / 2, height / 2, frame.clientWidth);
            break;
        // The overlay plane also serves any unknown mode.
        default: StretchPlane(set.overlay, first, 0, height, frame.clientWidth); break;
    }
}

void CEchoDisplay::HorizontalLine(int y, bool dotted, QRgb colour) {
    if (y < 0 || y >= m_image.height()) {
        return;
    }
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
    for (int x = 0; x < m_image.width(); x += dotted ? 2 : 1) {
        line[x] = colour;
    }
}

void CEchoDisplay::VerticalLine(int x, QRgb colour) {
    if (x < 0 || x >= m_image.width()) {
        return;
    }
    for (int y = 0; y < m_image.height(); ++y) {
        reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = colour;
    }
}

// Rows 1 to 9 are dotted, except row 5 in stacked mode, the border between the HF and LF halves;
// the top and bottom rows are solid.
void CEchoDisplay::DrawGridLines(const DisplayFrame& frame) {
    for (int i = 1; i <= 9; ++i) {
        const bool solid = i == 5 && frame.settings.displayMode == replay_mode::kStacked;
        HorizontalLine(m_rows[static_cast<std::size_t>(i)], !solid, kGridBlue);
    }
    HorizontalLine(m_rows[0], false, kGridBlue);
    HorizontalLine(m_rows[10], false, kGridBlue);
}

void CEchoDisplay::DrawGridText(const DisplayFrame& frame) {
    QPainter painter(&m_image);
    painter.setFont(m_gridFont);
    painter.setPen(QColor(kGridBlue));
    const int ascent = QFontMetrics(m_gridFont).ascent();
    const int mode = frame.settings.displayMode;
    const int first = frame.place.windowStart - frame.place.origin;
    const int limit = std::min(frame.place.count - first, frame.clientWidth);
    // A client width of 800 gives 350, so an unchanged window is labelled at x = 0, 352, 704;
    // below a width of 100 the limit is negative and every column is labelled.
    const int skipLimit = frame.clientWidth / 2 - 50;
    int lastStart = -1;
    int lastEnd = -1;
    int skipped = 0;
    const auto label = [&](int x, int top, int value, std::uint8_t units) {
        // drawText takes a baseline, so adding the ascent puts the glyph tops at `top`.
        painter.drawText(x, top + ascent, QString::fromStdString(GridLabelText(value, units)));
    };
    for (int x = 0; x < limit; ++x) {
        const PingRecordView r = m_store.Record(first + x);
        const int start = r.WindowStart();
        const int end = r.WindowEnd();
        if (x > 0 && start == lastStart && end == lastEnd && skipped <= skipLimit) {
            ++skipped;
            continue;
        }
        lastStart = start;
        lastEnd = end;
        skipped = 0;
        const std::uint8_t units = r.Units();
        const auto row = [&](int i) { return m_rows[static_cast<std::size_t>(i)]; };
        // Each stacked half starts at the window start: rows 0 and 5 both get the start value,
        // rows 1-5 and 6-10 the five steps. Top labels sit 2 pixels below their line, the others
        // 11 pixels above.
        if (mode == replay_mode::kStacked) {
            label(x, row(0) + 2, GridLabelValue(start, end, mode, 0), units);
            label(x, row(5) + 2, GridLabelValue(start, end, mode, 0), units);
            for (int k = 1; k <= 5; ++k) {
                label(x, row(k) - 11, GridLabelValue(start, end, mode, k), units);
                label(x, row(k + 5) - 11, GridLabelValue(start, end, mode, k), units);
            }
        } else {
            label(x, row(0) + 2, GridLabelValue(start, end, mode, 0), units);
            for (int k = 1; k <= 10; ++k) {
                label(x, row(k) - 11, GridLabelValue(start, end, mode, k), units);
            }
        }
    }
}

void CEchoDisplay::DrawEvents(const DisplayFrame& frame) {
    const int first = frame.place.windowStart - frame.place.origin;
    const int limit = std::min(frame.place.count - first, frame.clientWidth);
    for (int x = 0; x < limit; ++x) {
        // Any nonzero event source gives the column a full-height red line and its annotation.
        if (m_store.Record(first + x).EventSource() != 0) {
            VerticalLine(x, kEventRed);
            DrawEventText(frame, x, first + x);
        }
    }
}

void CEchoDisplay::DrawEventText(const DisplayFrame& frame, int x, int column) {
    // The text cell needs the 11 columns left of the line; nearer the left edge only the line is
    // drawn.
    if (x < 11) {
        return;
    }
    const AnnotationText text = ReplayAnnotation(m_store, column, frame.annotation);
    if (text.length == 0) {
        return;
    }
    QPainter painter(&m_image);
    painter.setFont(m_eventFont);
    painter.setPen(QColor(kEventRed));
    // The text runs upward from the bottom; its character cell lies in the 11
    // columns left of the event line.
    painter.translate(x - 11, m_image.height());
    painter.rotate(-90);
    // After the translation and the -90 degree turn, painter x runs up the image and painter y to
    // the right, so the glyph tops lie at column x - 11 and the baseline an ascent further right.
    painter.drawText(0, QFontMetrics(m_eventFont).ascent(),
                     QString::fromLatin1(text.chars.data(), static_cast<qsizetype>(text.length)));
}

}  // namespace velmora
