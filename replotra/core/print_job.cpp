/*
 * Runs one print job from option check to last page. PrintPages checks the options, Prepare sizes
 * the per-job stores and the print planes, and FindRun turns the chosen range into the first and
 * last data-set ping. PrintRun then reads each file of the run whole and lays its pings onto pages
 * in the pieces PlaceRun gives. Each piece draws its image columns at once and collects fix and
 * grid-label items for its page; FinishPage draws header, footer, grid, labels and annotations on
 * top as the page ends, and StartPage clears those items for the next page.
 */
#include "replotra/core/print_job.h"

#include "replotra/core/echo_display.h"
#include "replotra/core/pdf_page_device.h"
#include "replotra/core/replay_settings.h"
#include "replotra/core/text_font.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <new>

namespace velmora {

namespace {

// Cell heights handed to CellFont: the first for header and footer, the second for grid labels and
// fix annotations.
constexpr int kHeaderFontHeight = 40;
constexpr int kTextFontHeight = 30;

// The plane a display mode prints (stacked: HF in the first band, LF in the second).
int PlaneOf(int displayMode, int band) {
    // The result indexes the hf, lf, overlay array in DrawChunkImage; any mode other than the
    // three named prints the overlay.
    switch (displayMode) {
        case replay_mode::kHfOnly: return 0;
        case replay_mode::kLfOnly: return 1;
        case replay_mode::kStacked: return band == 0 ? 0 : 1;
        default: return 2;
    }
}

// Draws `text` with its cell's top-left corner at (x, top).
void TextAt(QPainter& painter, const QFont& font, int x, int top, const QString& text) {
    // drawText places the baseline, so the ascent is added to put the cell's top at `top`.
    painter.drawText(x, top + QFontMetrics(font).ascent(), text);
}

}  // namespace

CPrintJob::CPrintJob(Host& host, CDataSetReader& reader, CPingImages& images)
    : m_host(host), m_reader(reader), m_images(images) {}

bool CPrintJob::HasFixNumbers() const { return m_reader.IsOpen() && m_reader.Reader().FixNumbersPresent(); }

PrintOptions CPrintJob::DialogOptions() const {
    PrintOptions o = m_options;
    // Stretch, mode, contrast and the other choices stay as last used; only the range and its
    // bounds are reset.
    o.range = print_range::kAll;
    const VmbDataSetReader& r = m_reader.Reader();
    o.recordFrom = r.FirstRecordNumber();
    o.recordTo = r.LastRecordNumber();
    o.fixFrom = r.FirstFixNumber();
    o.fixTo = r.LastFixNumber();
    return o;
}

PrintResult CPrintJob::Print(QPagedPaintDevice& device, PrintStatus& status, const AnnotationItems& items) {
    // Both overloads run the same job; the lambda lets PrintRun ask for a further page without
    // knowing the device type.
    return PrintPages(device, [&device] { return device.newPage(); }, status, items);
}

PrintResult CPrintJob::Print(PdfPageDevice& device, PrintStatus& status, const AnnotationItems& items) {
    return PrintPages(device, [&device] { return device.newPage(); }, status, items);
}

PrintResult CPrintJob::PrintPages(QPaintDevice& device, const NewPage& newPage, PrintStatus& status,
                                  const AnnotationItems& items) {
    PrintResult result;
    // A call while a job runs, which can arrive through the events PrintStatus::Cancelled
    // dispatches, or with no data set open, returns the default result: outcome Refused, no pages.
    if (m_bRunning || !m_reader.IsOpen()) {
        return result;
    }
    m_bRunning = true;
    m_items = items;
    // Clamped again here so the mode, stretch and range used below are in their ranges.
    m_options = ClampPrintOptions(m_options);
    if (const auto refusal = CheckPrintRange(m_options)) {
        m_host.ShowMessage(*refusal, MessageIcon::Warning);
        // This early return bypasses the common exit, so the running flag is cleared here; nothing
        // has been allocated yet.
        m_bRunning = false;
        return result;
    }
    // The page in device pixels: the printable area of the device.
    const PageGeometry page{device.width(), device.height()};
    status.ShowStatus(kSettingUpStatus, 0, 0);
    // Prepare must come first: it sets m_page, whose width FindRun needs for the page total. A
    // Cancel during setup leaves the outcome Refused and no document is started.
    if (Prepare(page) && FindRun(result) && !status.Cancelled()) {
        QPainter painter;
        if (!painter.begin(&device)) {
            m_host.ShowMessage(kDocumentStartMessage, MessageIcon::Warning);
        } else {
            // Every sample keeps its palette colour: no lossy image coding.
            painter.setRenderHint(QPainter::LosslessImageRendering);
            result.outcome = PrintRun(newPage, painter, status, result);
            // A document that could not be completed (a full disk under a
            // PDF file) is no print: said, and never reported as printed.
            if (!painter.end() && result.outcome != PrintOutcome::Ended) {
                m_host.ShowMessage(kDocumentEndMessage, MessageIcon::Warning);
                result.outcome = PrintOutcome::Ended;
            }
        }
    }
    // Reached on every path after the range check, including a Prepare that has already freed; the
    // print planes are kept for the next job.
    FreeStores();
    m_bRunning = false;
    return result;
}

bool CPrintJob::Prepare(const PageGeometry& page) {
    m_page = page;
    if (!PageUsable(page, m_options.stretch)) {
        m_host.ShowMessage(kPageTooSmallMessage, MessageIcon::Warning);
        return false;
    }
    const auto width = static_cast<std::size_t>(page.width);
    try {
        // At most one fix per page pixel column can occur, since each ping takes at least one
        // column; without fix numbers the store stays empty and CollectFixAnnotations returns at
        // once.
        m_fixes.assign(HasFixNumbers() ? width : 0, FixItem{});
    } catch (const std::bad_alloc&) {
        m_host.ShowMessage(kFixStoreMessage, MessageIcon::Warning);
        return false;
    }
    try {
        m_labels.assign(width, GridItem{});
    } catch (const std::bad_alloc&) {
        // Frees the fix store just made.
        FreeStores();
        m_host.ShowMessage(kGridStoreMessage, MessageIcon::Warning);
        return false;
    }
    // The job's own store and the print planes: the display's pings stay as they are.
    PlaneSet& planes = m_images.Print();
    // The print planes are allocated once and reused by later jobs; the store is made afresh each
    // job at the planes' 512 columns.
    if ((!planes.Allocated() && !m_images.AllocatePrint()) || !m_store.Allocate(kPrintPlaneWidth)) {
        FreeStores();
        m_host.ShowMessage(kPrinterBitmapsMessage, MessageIcon::Warning);
        return false;
    }
    // Never reverse video on paper.
    CPingImages::BuildPalette(planes, m_options.colour, m_options.contrast, false);
    // Copied once per job; every QImage in DrawChunkImage uses it.
    m_colourTable = QList<QRgb>(planes.palette.begin(), planes.palette.end());
    m_headerFont = CellFont(kHeaderFontHeight, true);
    m_textFont = CellFont(kTextFontHeight, true);
    return true;
}

bool CPrintJob::FindRun(PrintResult& result) {
    const VmbDataSetReader& r = m_reader.Reader();
    const int total = r.TotalPings();
    // With no pings, lastPing becomes -1 and the final check fails the run.
    if (m_options.range == print_range::kAll) {
        result.firstPing = 0;
        result.lastPing = total - 1;
    } else {
        // The run is found from the files' indexes, which carry every ping's
        // record number and the fix number of the pings that have one.
        const bool fixes = m_options.range == print_range::kFixes;
        RangeRunFinder finder(fixes ? m_options.fixFrom : m_options.recordFrom,
                              fixes ? m_options.fixTo : m_options.recordTo);
        const auto files = r.Files();
        // Reading stops at the first file after the finder reports done.
        for (int f = 0; f < static_cast<int>(files.size()) && !finder.Done(); ++f) {
            const int firstPing = files[static_cast<std::size_t>(f)].firstPing;
            const bool ok = m_reader.Reader().ReadFileIndex(f, [&](int pingInFile, const VmbIndexEntry& entry) {
                // Record ranges key every ping; fix ranges key only pings with a nonzero event
                // number, so the rest pass with no key and are ignored by Visit.
                std::optional<std::uint16_t> key;
                if (!fixes) {
                    key = entry.recordNumber;
                } else if (entry.eventNumber != 0) {
                    key = entry.eventNumber;
                }
                // firstPing + pingInFile turns the in-file index into a data-set ping number.
                finder.Visit(firstPing + pingInFile, key);
            });
            if (!ok) {
                m_host.ShowMessage(kReadErrorMessage, MessageIcon::Warning);
                return false;
            }
        }
        if (!finder.Found()) {
            m_host.ShowMessage(kStartAboveMessage, MessageIcon::Warning);
            return false;
        }
        result.firstPing = finder.First();
        result.lastPing = finder.Last(total);
    }
    // The total assumes the run starts at x = 0 of page 1, as PrintRun does: 1000 pings at stretch
    // 2 on a 1200-pixel page give 600 per page, so 2 pages.
    result.pageTotal = PageTotal(result.lastPing - result.firstPing + 1, m_options.stretch, m_page.width);
    return result.lastPing >= result.firstPing;
}

bool CPrintJob::StartPage(const NewPage& newPage, PrintStatus& status, int page, int total) {
    // The first page comes with the document; each further page is asked for
    // only now that something will be drawn on it.
    if (m_pagesStarted > 0 && !newPage()) {
        m_host.ShowMessage(kPageStartMessage, MessageIcon::Warning);
        return false;
    }
    ++m_pagesStarted;
    status.ShowStatus(PageStatusText(page, total), page, total);
    // Items collected from now on belong to this page alone; with m_bLabelled false the page's
    // first ping always gets a grid label.
    m_fixCount = 0;
    m_labelCount = 0;
    m_bLabelled = false;
    return true;
}

PrintOutcome CPrintJob::PrintRun(const NewPage& newPage, QPainter& painter, PrintStatus& status,
                                 PrintResult& result) {
    m_pagesStarted = 0;
    m_skipped = 0;
    const int total = result.pageTotal;
    int page = 1;
    int x = 0;
    bool pageOpen = false;
    // Draws the page's overlays, then advances the page number and counts the ended page.
    const auto endPage = [&] {
        FinishPage(painter, page, total);
        pageOpen = false;
        ++page;
        ++result.pages;
    };
    const auto files = m_reader.Reader().Files();
    PlaneSet& planes = m_images.Print();
    for (int f = 0; f < static_cast<int>(files.size()); ++f) {
        const VmbDataSetFile& file = files[static_cast<std::size_t>(f)];
        // In-file indices of the run's part of this file: a file starting at ping 1000 with 512
        // pings, for a run of 1200-3000, gives start 200 and end 511.
        const int start = std::max(result.firstPing - file.firstPing, 0);
        const int end = std::min(result.lastPing - file.firstPing, file.pingCount - 1);
        // Files wholly outside the run are skipped without being read.
        if (end < start) {
            continue;
        }
        // Between files Cancel is looked at; the page begun is finished so
        // that every page of the shorter document is whole.
        if (status.Cancelled()) {
            if (pageOpen) endPage();
            return PrintOutcome::Cancelled;
        }
        // The whole file is read, so plane and store columns equal in-file ping indices, which is
        // why start + piece.offset addresses them below.
        if (!m_reader.ReadFilePings(f, file.pingCount, 0, 0, planes, m_store)) {
            m_host.ShowMessage(kReadErrorMessage, MessageIcon::Warning);
            if (pageOpen) endPage();
            return PrintOutcome::Ended;
        }
        // Placement carries on from where the previous file left x, splitting this file's pings at
        // page ends.
        const RunPlacement placement = PlaceRun(x, end - start + 1, m_options.stretch, m_page.width);
        for (const RunPiece& piece : placement.pieces) {
            if (!pageOpen) {
                if (!StartPage(newPage, status, page, total)) {
                    return PrintOutcome::Ended;
                }
                pageOpen = true;
            }
            PrintChunk(painter, piece.x, start + piece.offset, piece.count);
            if (piece.endsPage) {
                endPage();
                // After the run's last page Cancel is not looked at, so a Cancel pressed then
                // still ends with Printed.
                const bool runEnds = &piece == &placement.pieces.back() && file.firstPing + end == result.lastPing;
                if (!runEnds && status.Cancelled()) {
                    return PrintOutcome::Cancelled;
                }
            }
        }
        x = placement.nextX;
    }
    // A last, partly filled page is finished here.
    if (pageOpen) {
        endPage();
    }
    return PrintOutcome::Printed;
}

void CPrintJob::PrintChunk(QPainter& painter, int x, int start, int count) {
    if (count <= 0) {
        return;
    }
    // The image goes down first so that the header, grid, labels and annotations drawn at
    // FinishPage lie over it.
    DrawChunkImage(painter, x, start, count);
    CollectFixAnnotations(x, start, count);
    CollectGridLabels(x, start, count);
}

void CPrintJob::DrawChunkImage(QPainter& painter, int x, int start, int count) {
    const PrintBands bands = BandsOf(m_page.height, m_options.displayMode);
    // Plane columns start to start + count - 1, every sample row.
    const QRectF source(start, 0, count, kPlaneRows);
    PlaneSet& planes = m_images.Print();
    const std::array<std::vector<std::uint8_t>*, 3> data = {&planes.hf, &planes.lf, &planes.overlay};
    for (int b = 0; b < bands.count; ++b) {
        const PrintBand& band = bands.band[static_cast<std::size_t>(b)];
        // A new image over the plane for every chunk: the PDF engine keeps
        // images by their key, and the planes hold another file's pings by now.
        QImage plane(data[static_cast<std::size_t>(PlaneOf(m_options.displayMode, b))]->data(), planes.width,
                     kPlaneRows, planes.width, QImage::Format_Indexed8);
        plane.setColorTable(m_colourTable);
        // The samples are stretched over the band, never smoothed.
        const QRectF target(x, band.top, count * m_options.stretch, band.Height());
        painter.drawImage(target, plane, source);
    }
}

void CPrintJob::CollectFixAnnotations(int x, int start, int count) {
    if (m_fixes.empty()) {
        return;
    }
    for (int j = start; j < start + count; ++j) {
        // Pings whose event source is 0 carry no annotation; once the store is full, further fixes
        // on the page are dropped.
        if (m_store.Record(j).EventSource() == 0 || m_fixCount >= static_cast<int>(m_fixes.size())) {
            continue;
        }
        FixItem& item = m_fixes[static_cast<std::size_t>(m_fixCount++)];
        // The left edge of ping j's stretched column on the page.
        item.x = x + (j - start) * m_options.stretch;
        item.text = ReplayAnnotation(m_store, j, m_items);
    }
}

void CPrintJob::CollectGridLabels(int x, int start, int count) {
    // With the window unchanged, a ping is labelled again after skipLimit + 1 unlabelled pings: on
    // a 2400-pixel page, skipLimit is 1150 and a label falls every 1152 pings. m_skipped runs
    // across pages; only m_bLabelled is reset per page.
    const int skipLimit = m_page.width / 2 - 50;
    for (int j = start; j < start + count; ++j) {
        const PingRecordView record = m_store.Record(j);
        const int windowStart = record.WindowStart();
        const int windowEnd = record.WindowEnd();
        if (m_bLabelled && windowStart == m_lastStart && windowEnd == m_lastEnd && m_skipped <= skipLimit) {
            ++m_skipped;
            continue;
        }
        m_skipped = 0;
        m_bLabelled = true;
        m_lastStart = windowStart;
        m_lastEnd = windowEnd;
        // Past the store's end the label is dropped, yet the window is still tracked as labelled.
        if (m_labelCount < static_cast<int>(m_labels.size())) {
            m_labels[static_cast<std::size_t>(m_labelCount++)] =
                GridItem{x + (j - start) * m_options.stretch, windowStart, windowEnd, record.Units()};
        }
    }
}

void CPrintJob::FinishPage(QPainter& painter, int page, int total) {
    // Later layers cover earlier ones: text goes over the grid lines on an opaque white
    // background.
    DrawPageHeader(painter, page, total);
    DrawGridLines(painter);
    if (m_options.gridText) {
        DrawGridText(painter);
    }
    DrawFixAnnotations(painter);
}

void CPrintJob::DrawPageHeader(QPainter& painter, int page, int total) {
    painter.save();
    painter.setFont(m_headerFont);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.setPen(Qt::black);
    // The header line at (10, 10); the footer sits at the bottom, set by FooterTop.
    TextAt(painter, m_headerFont, 10, 10, QString::fromLatin1(PageHeaderText(m_reader.Reader().LineNumberText())));
    TextAt(painter, m_headerFont, 10, FooterTop(m_page.height, QFontMetrics(m_headerFont).height()),
           QString::fromLatin1(PageFooterText(page, total)));
    painter.restore();
}

void CPrintJob::DrawGridLines(QPainter& painter) {
    painter.save();
    const QColor blue(QRgb(echo_colour::kBlue));
    QPen dotted(blue, 1, Qt::DotLine, Qt::FlatCap);
    QPen solid(blue, 1, Qt::SolidLine, Qt::FlatCap);
    const PrintBands bands = BandsOf(m_page.height, m_options.displayMode);
    // A line of width 1 along pixel row y covers that row exactly.
    const auto line = [&](int y) { painter.drawLine(QPointF(0, y + 0.5), QPointF(m_page.width, y + 0.5)); };
    for (int b = 0; b < bands.count; ++b) {
        const BandRows rows = GridRowsOf(m_page.height, m_options.displayMode, b);
        painter.setPen(dotted);
        // Inner rows are dotted and the band's top and bottom rows solid: in a single band of 11
        // rows, 9 dotted lines and 2 solid.
        for (int k = 1; k + 1 < rows.count; ++k) {
            line(rows.row[static_cast<std::size_t>(k)]);
        }
        painter.setPen(solid);
        line(rows.row[0]);
        line(rows.row[static_cast<std::size_t>(rows.count - 1)]);
    }
    painter.restore();
}

void CPrintJob::DrawGridText(QPainter& painter) {
    painter.save();
    painter.setFont(m_textFont);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.setPen(QColor(QRgb(PrintTextColour(m_options.colour))));
    const PrintBands bands = BandsOf(m_page.height, m_options.displayMode);
    for (int b = 0; b < bands.count; ++b) {
        const BandRows rows = GridRowsOf(m_page.height, m_options.displayMode, b);
        // Each collected label is written at every grid row of every band.
        for (int i = 0; i < m_labelCount; ++i) {
            const GridItem& item = m_labels[static_cast<std::size_t>(i)];
            for (int k = 0; k < rows.count; ++k) {
                const int value = GridLabelValue(item.start, item.end, m_options.displayMode, k);
                TextAt(painter, m_textFont, item.x, LabelTop(rows, k),
                       QString::fromStdString(GridLabelText(value, item.units)));
            }
        }
    }
    painter.restore();
}

void CPrintJob::DrawFixAnnotations(QPainter& painter) {
    painter.save();
    painter.setFont(m_textFont);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const QColor text(QRgb(PrintTextColour(m_options.colour)));
    const int ascent = QFontMetrics(m_textFont).ascent();
    for (int i = 0; i < m_fixCount; ++i) {
        const FixItem& item = m_fixes[static_cast<std::size_t>(i)];
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
        // A line along the ping's pixel column, from the top margin to 50 pixels above the page
        // bottom.
        painter.drawLine(QPointF(item.x + 0.5, kPageMargin), QPointF(item.x + 0.5, m_page.height - 50));
        // The text runs upward from (x + 1, H - 70), its cell right of the line.
        painter.save();
        painter.setPen(text);
        painter.translate(item.x + 1, m_page.height - 70);
        painter.rotate(-90);
        // The text is taken by its stored length, not by a terminating 0.
        painter.drawText(0, ascent, QString::fromLatin1(item.text.chars.data(), static_cast<qsizetype>(item.text.length)));
        painter.restore();
    }
    painter.restore();
}

void CPrintJob::FreeStores() {
    // shrink_to_fit hands the memory back between jobs; Allocate(0) frees the store and succeeds.
    m_fixes.clear();
    m_fixes.shrink_to_fit();
    m_labels.clear();
    m_labels.shrink_to_fit();
    m_fixCount = 0;
    m_labelCount = 0;
    m_store.Allocate(0);
}

}  // namespace velmora
