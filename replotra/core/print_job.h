#pragma once
// CPrintJob: prints the open data set, or the run of a record or fix range,
// onto a paged device (a printer, or a PDF file) through QPainter. Each file
// of the run is read whole into the print planes and the job's own 512-column
// ping store (the display's pings are never touched), and placed on the pages
// by the page layout (print_layout.h); every page gets its header, footer,
// grid, depth labels and fix annotations when it ends. A new page is started
// only when a ping or the run's end needs it.

#include "common/event_annotation.h"
#include "platform/host/host.h"
#include "replotra/core/data_set_reader.h"
#include "replotra/core/ping_images.h"
#include "replotra/core/ping_store.h"
#include "replotra/core/print_layout.h"

#include <QFont>
#include <QImage>
#include <QList>

#include <array>
#include <functional>
#include <string_view>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace velmora {

class PdfPageDevice;

inline constexpr std::string_view kDocumentStartMessage = "Unable to start the print document; terminating print job.";
inline constexpr std::string_view kDocumentEndMessage = "Unable to complete the print document; its pages may be missing.";
inline constexpr std::string_view kPageStartMessage = "Unable to start a new page; terminating print job.";

// The status window of a running job: the status line, and Cancel.
class PrintStatus {
public:
    virtual ~PrintStatus() = default;
    // "Setting up ....." (page 0) or "Page N of M..." as page N starts.
    virtual void ShowStatus(std::string_view text, int page, int total) = 0;
    // Dispatches the pending events (so Cancel reaches the job); true once cancelled.
    virtual bool Cancelled() = 0;
};

enum class PrintOutcome {
    Printed,    // every page of the run
    Cancelled,  // the pages ended before Cancel stay a valid, shorter document
    Refused,    // nothing started (a message said why)
    Ended,      // the document was ended early after an error (a message said why)
};

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Refused;
    int pages = 0;      // pages ended
    int pageTotal = 0;  // pages the run fills
    int firstPing = 0;  // data-set numbers of the run's ends
    int lastPing = -1;
};

class CPrintJob {
public:
    CPrintJob(Host& host, CDataSetReader& reader, CPingImages& images);

    const PrintOptions& Options() const { return m_options; }
    void SetOptions(const PrintOptions& options) { m_options = ClampPrintOptions(options); }
    // The options as the dialog opens: range All, From and To at the data
    // set's first and last record and fix numbers.
    PrintOptions DialogOptions() const;
    bool HasFixNumbers() const;
    bool Running() const { return m_bRunning; }

    // Prints with the current options; `items` choose the annotation of
    // events other than sources 2 and 5. `status` shows progress and offers Cancel.
    PrintResult Print(QPagedPaintDevice& device, PrintStatus& status, const AnnotationItems& items);
    // The same pages into a PDF file of the program's own PDF device.
    PrintResult Print(PdfPageDevice& device, PrintStatus& status, const AnnotationItems& items);

private:
    struct FixItem {
        int x = 0;
        AnnotationText text;
    };
    struct GridItem {
        int x = 0;
        int start = 0;
        int end = 0;
        std::uint8_t units = 0;
    };

    using NewPage = std::function<bool()>;

    PrintResult PrintPages(QPaintDevice& device, const NewPage& newPage, PrintStatus& status,
                           const AnnotationItems& items);
    bool Prepare(const PageGeometry& page);
    bool FindRun(PrintResult& result);
    PrintOutcome PrintRun(const NewPage& newPage, QPainter& painter, PrintStatus& status, PrintResult& result);
    bool StartPage(const NewPage& newPage, PrintStatus& status, int page, int total);
    void PrintChunk(QPainter& painter, int x, int start, int count);
    void DrawChunkImage(QPainter& painter, int x, int start, int count);
    void CollectFixAnnotations(int x, int start, int count);
    void CollectGridLabels(int x, int start, int count);
    void FinishPage(QPainter& painter, int page, int total);
    void DrawPageHeader(QPainter& painter, int page, int total);
    void DrawGridLines(QPainter& painter);
    void DrawGridText(QPainter& painter);
    void DrawFixAnnotations(QPainter& painter);
    void FreeStores();

    Host& m_host;
    CDataSetReader& m_reader;
    CPingImages& m_images;
    PrintOptions m_options;
    AnnotationItems m_items;
    bool m_bRunning = false;

    // Per job.
    CPingStore m_store;
    PageGeometry m_page;
    std::vector<FixItem> m_fixes;
    std::vector<GridItem> m_labels;
    int m_fixCount = 0;
    int m_labelCount = 0;
    bool m_bLabelled = false;
    int m_lastStart = 0;
    int m_lastEnd = 0;
    int m_skipped = 0;
    int m_pagesStarted = 0;
    QList<QRgb> m_colourTable;  // the print planes' palette
    QFont m_headerFont;
    QFont m_textFont;
};

}  // namespace velmora
