// The print job on lines written to disk, printed to PDF files and looked at
// with poppler: the placement of files on pages at stretch 1 and 5 (a page
// narrower than a file's pings), the page count, a record range inside one
// file, a fix range across files, From above every record, the stacked
// labels at their band tops + 5, fix annotations at their pings, colours by
// colour mode, Cancel between pages, and the display's pings left alone.
#include "replotra/core/pdf_page_device.h"
#include "replotra/core/print_job.h"

#include "pdf_pages.h"
#include "platform/host/scripted_host.h"
#include "replotra/core/replotra_view.h"
#include "support/vmb_line_writer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace velmora {
namespace {

// Pages of 1000 x 800 device pixels: at 72 dots per inch one pixel is one
// point, and pdftoppm at 72 gives the page pixel for pixel.
constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 800;
constexpr int kDpi = 72;

// The sample value of every sample of ping n (never 0): its grey is 255 - v.
int ValueOf(int n) { return 20 + (n * 37) % 200; }

struct Event {
    int ping;
    std::uint16_t fix;
};

// A line of files with the given ping counts; record numbers n + 1, window
// 0 to 50 m, events (source M) at the given pings.
struct PrintLine {
    test::TempDir dir;
    test::LineWriter writer{dir};

    PrintLine(const std::vector<int>& perFile, const std::vector<Event>& events = {}, int (*valueOf)(int) = ValueOf) {
        int n = 0;
        for (int count : perFile) {
            writer.AddFile(14, 32);
            for (int i = 0; i < count; ++i, ++n) {
                std::uint8_t source = 0;
                std::uint16_t fix = 0;
                for (const Event& e : events) {
                    if (e.ping == n) {
                        source = 1;
                        fix = e.fix;
                    }
                }
                PingRecordFields f = test::LinePing(static_cast<std::uint16_t>(n + 1), ChannelLayout::Both, source, fix);
                std::array<std::uint8_t, kEnvelopeSamples> hf{};
                std::array<std::uint8_t, kEnvelopeSamples> lf{};
                hf.fill(static_cast<std::uint8_t>(valueOf(n)));
                lf.fill(static_cast<std::uint8_t>(valueOf(n + 1)));
                f.hf.envelope = hf;
                f.lf.envelope = lf;
                writer.AddPing(f);
            }
        }
        writer.Write();
    }
    std::string File(std::size_t i) const { return writer.FilePath(i); }
};

// Records the status lines and cancels once `cancelAtPage` has started.
struct Status final : PrintStatus {
    std::vector<std::string> lines;
    int cancelAtPage = 0;
    bool cancelled = false;
    void ShowStatus(std::string_view text, int page, int) override {
        lines.emplace_back(text);
        if (cancelAtPage > 0 && page == cancelAtPage) cancelled = true;
    }
    bool Cancelled() override { return cancelled; }
};

struct JobRig {
    test::TempDir out;
    ScriptedHost host;
    CPingStore store;
    CPingImages images;
    CDataSetReader reader{host, store, images};
    CPrintJob job{host, reader, images};
    Status status;
    AnnotationItems items;
    int pageWidth = kPageWidth;

    explicit JobRig(const std::string& file) {
        EXPECT_TRUE(reader.OpenDataSet(file) && reader.ScanDataSet());
        // Short annotations: the source letter and the event number.
        items = AnnotationItems{true, true, false, false, false, false, false};
    }
    std::string pdfPath;  // empty: print.pdf in the rig's folder
    std::string Pdf() const { return pdfPath.empty() ? out.file("print.pdf") : pdfPath; }
    PrintResult Print(PrintOptions options) {
        job.SetOptions(options);
        // The program's own PDF device, which every PDF print goes through.
        PdfDocumentSpec spec;
        spec.path = QString::fromStdString(Pdf());
        spec.resolution = kDpi;
        spec.layout = QPageLayout(QPageSize(QSizeF(pageWidth, kPageHeight), QPageSize::Point),
                                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        PdfPageDevice device(spec);
        return job.Print(device, status, items);
    }
    test::Raster Page(int page) { return test::RenderPdfPage(Pdf(), page, kDpi, out.file("page")); }
};

PrintOptions Options(int stretch, int mode = 1) {
    PrintOptions o;
    o.stretch = stretch;
    o.displayMode = mode;
    o.gridText = false;
    return o;
}

// A row in the middle of a grid cell, clear of lines and labels.
constexpr int kSampleRow = 50 + (kPageHeight - 100) * 45 / 100;

// pdftoppm also covers the pixel column at an image's right edge: the page
// after a run is looked at one column further on.
constexpr int kEdge = 1;

// Which ping's grey a pixel shows, looked up among `candidates`; -1 for white.
int PingAt(const test::Raster& page, int x, int firstCandidate, int lastCandidate) {
    const test::Raster::Pixel p = page.At(x, kSampleRow);
    if (p.r > 250 && p.g > 250 && p.b > 250) return -1;
    for (int n = firstCandidate; n <= lastCandidate; ++n) {
        if (std::abs(p.r - (255 - ValueOf(n))) <= 2 && p.r == p.g && p.g == p.b) return n;
    }
    return -2;
}

TEST(PrintJob, FilesArePlacedOnPagesAtStretchOneAndFive) {
    // 800 pings in a file of 450 and one of 350.
    PrintLine line({450, 350});
    {
        JobRig rig(line.File(0));
        const PrintResult result = rig.Print(Options(1));
        EXPECT_EQ(result.outcome, PrintOutcome::Printed);
        EXPECT_EQ(result.pageTotal, 1);
        const test::PdfInfo info = test::ReadPdfInfo(rig.Pdf());
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, kPageWidth, 0.5);
        EXPECT_NEAR(info.height, kPageHeight, 0.5);
        const test::Raster page = rig.Page(1);
        ASSERT_EQ(page.width, kPageWidth);
        for (int x = 0; x < 800; ++x) {
            ASSERT_EQ(PingAt(page, x, std::max(0, x - 2), x + 2), x) << "column " << x;
        }
        EXPECT_EQ(PingAt(page, 800 + kEdge, 0, 799), -1);
        EXPECT_EQ(PingAt(page, 999, 0, 799), -1);
        EXPECT_EQ(rig.status.lines, (std::vector<std::string>{"Setting up .....", "Page 1 of 1..."}));
    }
    {
        // Stretch 5: 200 pings a page, so the first file needs two further
        // pages after its first; 800 pings fill exactly 4 pages (no blank fifth).
        JobRig rig(line.File(0));
        const PrintResult result = rig.Print(Options(5));
        EXPECT_EQ(result.outcome, PrintOutcome::Printed);
        EXPECT_EQ(result.pageTotal, 4);
        EXPECT_EQ(test::ReadPdfInfo(rig.Pdf()).pages, 4);
        for (int p = 1; p <= 4; ++p) {
            const test::Raster page = rig.Page(p);
            ASSERT_EQ(page.width, kPageWidth);
            const int first = (p - 1) * 200;
            for (int k = 0; k < 200; ++k) {
                // Ping k of the page occupies columns 5k to 5k + 4.
                for (int dx : {0, 2, 4}) {
                    ASSERT_EQ(PingAt(page, 5 * k + dx, first + k - 1, first + k + 1), first + k)
                        << "page " << p << ", column " << 5 * k + dx;
                }
            }
            EXPECT_NE(test::PdfText(rig.Pdf(), p).find("Page " + std::to_string(p) + " of 4"), std::string::npos);
        }
    }
}

TEST(PrintJob, EveryFileIsDrawnWithItsOwnPings) {
    // Two whole files side by side on one page: the second file's picture
    // must not be the first one's again (the planes are reused per file).
    PrintLine line({512, 512});
    JobRig rig(line.File(0));
    rig.pageWidth = 1100;
    ASSERT_EQ(rig.Print(Options(1)).outcome, PrintOutcome::Printed);
    const test::Raster page = rig.Page(1);
    ASSERT_EQ(page.width, 1100);
    for (int x = 0; x < 1024; ++x) {
        ASSERT_EQ(PingAt(page, x, std::max(0, x - 2), x + 2), x) << "column " << x;
    }
}

TEST(PrintJob, ARecordRangeInsideOneFilePrintsFromFromToToInclusive) {
    PrintLine line({450, 350});
    JobRig rig(line.File(1));
    PrintOptions o = Options(1);
    o.range = print_range::kRecords;
    o.recordFrom = 461;  // ping 460, in the second file
    o.recordTo = 470;
    const PrintResult result = rig.Print(o);
    EXPECT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_EQ(result.firstPing, 460);
    EXPECT_EQ(result.lastPing, 469);
    EXPECT_EQ(test::ReadPdfInfo(rig.Pdf()).pages, 1);
    const test::Raster page = rig.Page(1);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(PingAt(page, x, 455, 475), 460 + x);
    EXPECT_EQ(PingAt(page, 10 + kEdge, 0, 799), -1);
    const std::string text = test::PdfText(rig.Pdf(), 1);
    EXPECT_NE(text.find("Line #: 001"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
}

TEST(PrintJob, AFixRangeAcrossFilesRunsFromFixToFixWithItsAnnotations) {
    PrintLine line({450, 350}, {{100, 1}, {440, 2}, {460, 3}, {700, 4}});
    JobRig rig(line.File(0));
    PrintOptions o = Options(1);
    o.range = print_range::kFixes;
    o.fixFrom = 2;
    o.fixTo = 3;
    const PrintResult result = rig.Print(o);
    EXPECT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_EQ(result.firstPing, 440);
    EXPECT_EQ(result.lastPing, 460);
    // The page total of a fix range is known before the first page: the footer carries it.
    EXPECT_EQ(result.pageTotal, 1);
    EXPECT_EQ(test::ReadPdfInfo(rig.Pdf()).pages, 1);
    const test::Raster page = rig.Page(1);
    // The fixes' lines stand at their pings (columns 0 and 20), from row 50 to H - 51.
    for (int x : {0, 20}) {
        for (int y : {51, kPageHeight / 2, kPageHeight - 52}) EXPECT_TRUE(page.Dark(x, y)) << x << "," << y;
        EXPECT_FALSE(page.Dark(x, kPageHeight - 45)) << x;
    }
    // Between them the pings, no line.
    for (int x = 1; x < 20; ++x) EXPECT_EQ(PingAt(page, x, 440 + x - 1, 440 + x + 1), 440 + x) << x;
    EXPECT_EQ(PingAt(page, 21 + kEdge, 0, 799), -1);
    // Their texts run upward from H - 70 right of the lines, blue on greyscale.
    int blue = 0;
    for (int y = kPageHeight - 160; y < kPageHeight - 70; ++y) {
        for (int x = 1; x < 20; ++x) blue += page.Blue(x, y) ? 1 : 0;
    }
    EXPECT_GT(blue, 20);
    const std::string text = test::PdfText(rig.Pdf(), 1);
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
}

TEST(PrintJob, FromAboveEveryRecordPrintsNothing) {
    PrintLine line({40, 30});
    for (int range : {print_range::kRecords, print_range::kFixes}) {
        JobRig rig(line.File(0));
        PrintOptions o = Options(1);
        o.range = range;
        o.recordFrom = 71;
        o.recordTo = 80;
        o.fixFrom = 1;  // the line has no fixes at all
        o.fixTo = 2;
        const PrintResult result = rig.Print(o);
        EXPECT_EQ(result.outcome, PrintOutcome::Refused);
        EXPECT_EQ(rig.host.MessageTexts(), (std::vector<std::string>{std::string(kStartAboveMessage)}));
        EXPECT_FALSE(std::filesystem::exists(rig.Pdf()) && std::filesystem::file_size(rig.Pdf()) > 0);
    }
}

TEST(PrintJob, ToBelowFromAndAPageTooSmallAreRefused) {
    PrintLine line({40});
    JobRig rig(line.File(0));
    PrintOptions o = Options(1);
    o.range = print_range::kRecords;
    o.recordFrom = 20;
    o.recordTo = 10;
    EXPECT_EQ(rig.Print(o).outcome, PrintOutcome::Refused);
    EXPECT_EQ(rig.host.MessageTexts(), (std::vector<std::string>{std::string(kToBelowFromMessage)}));

    rig.host.ClearMessages();
    rig.job.SetOptions(Options(1));
    QPdfWriter writer(QString::fromStdString(rig.out.file("small.pdf")));
    writer.setResolution(kDpi);
    // 120 pixels high: no room for the bands.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(400, 120), QPageSize::Point), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    EXPECT_EQ(rig.job.Print(writer, rig.status, rig.items).outcome, PrintOutcome::Refused);
    EXPECT_EQ(rig.host.MessageTexts(), (std::vector<std::string>{std::string(kPageTooSmallMessage)}));
}

TEST(PrintJob, AFileThatCannotBeStartedOrCompletedIsNoPrint) {
    PrintLine line({40, 30});
    struct Case {
        const char* path;
        PrintOutcome outcome;
        std::string_view message;
    };
    // /dev/full takes the file but fails every write: a full disk.
    const Case cases[] = {{"/nonexistent-directory/print.pdf", PrintOutcome::Refused, kDocumentStartMessage},
                          {"/dev/full", PrintOutcome::Ended, kDocumentEndMessage}};
    for (const Case& c : cases) {
        if (!std::filesystem::exists(c.path) && c.outcome == PrintOutcome::Ended) continue;
        JobRig rig(line.File(0));
        rig.pdfPath = c.path;
        EXPECT_EQ(rig.Print(Options(1)).outcome, c.outcome) << c.path;
        EXPECT_EQ(rig.host.MessageTexts(), (std::vector<std::string>{std::string(c.message)})) << c.path;
    }
}

// Rows from `from` to `to` (exclusive) in columns 0 to 60 that hold blue (or dark) text pixels.
int TextPixels(const test::Raster& page, int from, int to, bool blue) {
    int count = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < 60; ++x) count += (blue ? page.Blue(x, y) : page.Dark(x, y)) ? 1 : 0;
    }
    return count;
}

TEST(PrintJob, StackedLabelsStandAtTheirBandTopsPlusFiveInTheColourModesColour) {
    // Silent pings: every dark or blue pixel is text or grid.
    PrintLine line({100}, {}, [](int) { return 0; });
    for (bool colour : {false, true}) {
        JobRig rig(line.File(0));
        PrintOptions o = Options(1, 4);
        o.gridText = true;
        o.colour = colour;
        ASSERT_EQ(rig.Print(o).outcome, PrintOutcome::Printed);
        const test::Raster page = rig.Page(1);
        const PrintBands bands = BandsOf(kPageHeight, 4);
        for (int b = 0; b < 2; ++b) {
            const int top = bands.band[static_cast<std::size_t>(b)].top;
            // Nothing of the label between the band's top line and top + 5; its text below.
            EXPECT_EQ(TextPixels(page, top + 1, top + 5, !colour), 0) << "band " << b;
            EXPECT_GT(TextPixels(page, top + 5, top + 35, !colour), 10) << "band " << b;
            // Greyscale labels are blue, colour ones black.
            EXPECT_EQ(TextPixels(page, top + 5, top + 35, colour), 0) << "band " << b;
        }
        const std::string text = test::PdfText(rig.Pdf(), 1);
        EXPECT_NE(text.find("0m"), std::string::npos);
        EXPECT_NE(text.find("50m"), std::string::npos);  // label 5 of the window 0 to 50
    }
}

TEST(PrintJob, CancelBetweenPagesLeavesAValidShorterDocument) {
    PrintLine line({450, 350});
    JobRig rig(line.File(0));
    rig.status.cancelAtPage = 2;
    const PrintResult result = rig.Print(Options(5));
    EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(result.pages, 2);
    EXPECT_EQ(test::ReadPdfInfo(rig.Pdf()).pages, 2);
    // Both pages are whole: header, footer and echogram.
    const test::Raster page = rig.Page(2);
    EXPECT_EQ(PingAt(page, 2, 199, 201), 200);
    EXPECT_NE(test::PdfText(rig.Pdf(), 2).find("Page 2 of 4"), std::string::npos);
}

TEST(PrintJob, PrintingLeavesTheDisplaysPingsAlone) {
    PrintLine line({450, 350});
    ScriptedHost host;
    CReplotraView view(host, DefaultReplayValues(), 100);
    view.Resize(100, 80);
    ASSERT_TRUE(view.OpenPath(line.File(1)));
    const std::vector<std::uint8_t> planes = view.Images().Display().hf;
    const int origin = view.Place().origin;
    const std::uint16_t record = view.Store().Record(0).RecordNumber();
    test::TempDir out;
    QPdfWriter writer(QString::fromStdString(out.file("view.pdf")));
    writer.setResolution(kDpi);
    Status status;
    view.PrintJob().SetOptions(Options(1));
    EXPECT_EQ(view.PrintJob().Print(writer, status, view.Values().annotation).outcome, PrintOutcome::Printed);
    EXPECT_EQ(view.Images().Display().hf, planes);
    EXPECT_EQ(view.Store().Record(0).RecordNumber(), record);
    EXPECT_EQ(view.Place().origin, origin);
    EXPECT_TRUE(host.MessageTexts().empty());
}

}  // namespace
}  // namespace velmora
