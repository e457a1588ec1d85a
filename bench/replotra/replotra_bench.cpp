// Replotra on a 100,000-ping Huffman line (196 files of realistic two-channel
// pings, about 330 MB of records once expanded), in one run:
//
// - Opening it and drawing its first screen (1920 x 1080: the scan of every
//   file's index, a buffer of 3840 pings read and expanded, the redraw),
//   against the peer: reading every byte of the line and expanding every
//   record once. Target: at most 2 times the peer.
// - Page Right across the line, against the peer: reading and expanding as
//   many pings as each scroll brought in, filling their columns and drawing
//   the screen once. Target: about 1 (a scroll costs its new pings, never a
//   reread of pings the buffer holds). The counter new_pings is the pings
//   read per scroll.
// - The peak resident memory of `replotra --headless export --csv` on the
//   line, measured on the program itself. Target: under 100 MB.
// - Printing a 10,000-ping line of the same pings to PDF (A4 at 300 dots per
//   inch, stretch 1, overlayed, greyscale, grid text: 5 pages; the own PDF
//   device of `replotra --headless print`), against the
//   peer: drawing the same pings into the print planes alone (every file
//   read, expanded and filled into the 512-column planes and the job's
//   store). Target: at most 3 times the peer. BM_QtPdfEnginePrintLine prints
//   the same pages through Qt's PDF engine, for comparison (no target).

#include "bench/huffman/record_generator.h"
#include "common/buffered_file.h"
#include "common/huffman.h"
#include "common/vmb_format.h"
#include "platform/host/scripted_host.h"
#include "replotra/core/echo_display.h"
#include "replotra/app/headless_print.h"
#include "replotra/core/pdf_page_device.h"
#include "replotra/core/print_job.h"
#include "replotra/core/replotra_view.h"

#include <QGuiApplication>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace velmora {
namespace {

constexpr int kLinePings = 100000;
constexpr int kPrintLinePings = 10000;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

struct LineFileOnDisk {
    std::string path;
    std::vector<std::uint32_t> offsets;  // every stored record's, then the file size
};

struct Corpus {
    int pings = 0;
    std::string folder;
    std::vector<LineFileOnDisk> files;
    std::uint64_t storedBytes = 0;
    std::uint64_t recordBytes = 0;
};

void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

Corpus MakeCorpus(int linePings) {
    std::string pattern = (std::filesystem::temp_directory_path() / "replotra-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Fail("cannot make a folder");
    Corpus corpus;
    corpus.pings = linePings;
    corpus.folder = pattern;
    bench::PingRecordGenerator generator(11);
    CHuffman compressor(1);
    std::vector<std::uint8_t> record(bench::kMaxGeneratedRecordLength);
    std::string log;
    for (int first = 0, k = 0; first < linePings; first += static_cast<int>(kVmbIndexEntries), ++k) {
        const int pings = std::min(static_cast<int>(kVmbIndexEntries), linePings - first);
        std::vector<std::uint8_t> bytes(kVmbFirstRecordOffset, 0);
        const VmbHeader header = MakeVmbHeader(true);
        std::copy(header.begin(), header.end(), bytes.begin());
        LineFileOnDisk file;
        for (int i = 0; i < pings; ++i) {
            const std::size_t length = generator.Next(record.data());
            corpus.recordBytes += length;
            const auto offset = static_cast<std::uint32_t>(bytes.size());
            EncodeVmbIndexEntry(MakeVmbIndexEntry(PingRecordView({record.data(), length}), offset),
                                std::span<std::uint8_t, kVmbIndexEntrySize>(
                                    bytes.data() + kVmbIndexOffset + i * kVmbIndexEntrySize, kVmbIndexEntrySize));
            if (!compressor.CompressDataBuffer(record.data(), length)) Fail("cannot code a record");
            bytes.insert(bytes.end(), compressor.CodedData(), compressor.CodedData() + compressor.CodedLength());
            file.offsets.push_back(offset);
        }
        file.offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
        corpus.storedBytes += bytes.size();
        const std::string name = VmbFileName("001", kVmbFirstLetter, k / 60, k % 60);
        file.path = JoinVmbPath(corpus.folder, name);
        const VmbLogEntry entry = MakeVmbLogEntry(name);
        log.append(reinterpret_cast<const char*>(entry.data()), entry.size());
        BufferedFile out;
        if (out.Open(file.path, FileMode::CreateReadWrite) || out.Write(bytes.data(), bytes.size()) || out.Close()) {
            Fail("cannot write " + file.path);
        }
        corpus.files.push_back(std::move(file));
    }
    BufferedFile out;
    if (out.Open(JoinVmbPath(corpus.folder, VmbLogFileName("001")), FileMode::CreateReadWrite) ||
        out.Write(log.data(), log.size()) || out.Close()) {
        Fail("cannot write the log");
    }
    return corpus;
}

// Reads and expands pings [first, first + count) of the line the plain way:
// each file opened once, each block read at its known offset and expanded;
// `visit` gets each record.
template <typename Visit>
void BareReadPings(const Corpus& corpus, CHuffman& expander, int first, int count, Visit visit) {
    const int perFile = static_cast<int>(kVmbIndexEntries);
    int n = first;
    const int end = std::min(first + count, corpus.pings);
    while (n < end) {
        const LineFileOnDisk& file = corpus.files[static_cast<std::size_t>(n / perFile)];
        const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        for (int e = n % perFile; n < end && e < perFile; ++e, ++n) {
            const std::size_t length = file.offsets[static_cast<std::size_t>(e) + 1] - file.offsets[static_cast<std::size_t>(e)];
            if (::pread(fd, expander.CodedBuffer(), length, file.offsets[static_cast<std::size_t>(e)]) !=
                static_cast<ssize_t>(length)) {
                Fail("short read");
            }
            expander.ExpandDataBuffer(length);
            visit(n, expander.ExpandedData(), expander.ExpandedLength());
        }
        ::close(fd);
    }
}

void BM_PeerReadAndExpandWholeLine(benchmark::State& state, const Corpus* corpus) {
    CHuffman expander(0);
    std::vector<std::uint8_t> index(kVmbIndexSize);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        for (const LineFileOnDisk& file : corpus->files) {
            const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
            if (::pread(fd, index.data(), index.size(), kVmbIndexOffset) != static_cast<ssize_t>(index.size())) {
                Fail("short read");
            }
            ::close(fd);
        }
        BareReadPings(*corpus, expander, 0, kLinePings,
                      [&](int, const std::uint8_t* r, std::size_t n) { sum += r[n - 1]; });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["pings"] = kLinePings;
}

void BM_OpenAndDrawFirstScreen(benchmark::State& state, const Corpus* corpus) {
    ScriptedHost host;
    CReplotraView view(host, DefaultReplayValues(), kScreenWidth);
    view.Resize(kScreenWidth, kScreenHeight);
    for (auto _ : state) {
        if (!view.OpenPath(corpus->files.front().path)) Fail("cannot open the line");
        view.FileClose();
    }
    state.counters["pings_read"] = static_cast<double>(view.PingsRead());
    if (!host.Messages().empty()) state.SkipWithError(host.Messages().front().text.c_str());
}

void BM_PageRight(benchmark::State& state, const Corpus* corpus) {
    ScriptedHost host;
    CReplotraView view(host, DefaultReplayValues(), kScreenWidth);
    view.Resize(kScreenWidth, kScreenHeight);
    if (!view.OpenPath(corpus->files.front().path)) Fail("cannot open the line");
    long long newPings = 0;
    for (auto _ : state) {
        const long long before = view.PingsRead();
        if (!view.Scroll(ScrollCommand::PageRight) || view.Place().windowStart + kScreenWidth >= kLinePings) {
            state.PauseTiming();
            view.FileClose();
            view.OpenPath(corpus->files.front().path);
            state.ResumeTiming();
            continue;
        }
        newPings += view.PingsRead() - before;
    }
    state.counters["new_pings"] = benchmark::Counter(static_cast<double>(newPings), benchmark::Counter::kAvgIterations);
}

// What any scroll must do: read and expand its new pings (the average Page
// Right brings in a quarter of the screen), fill their columns and draw the
// screen once.
void BM_PeerScrollWork(benchmark::State& state, const Corpus* corpus) {
    const int perScroll = kScreenWidth / 4;
    CPingStore store;
    CPingImages images;
    if (!store.Allocate(2 * kScreenWidth) || !images.AllocateDisplay(2 * kScreenWidth)) Fail("no memory");
    CPingImages::BuildPalette(images.Display(), false, 0, false);
    CEchoDisplay display(store, images);
    display.Resize(kScreenWidth, kScreenHeight);
    DisplayFrame frame;
    frame.place = {2 * kScreenWidth, 0, 0};
    frame.clientWidth = kScreenWidth;
    frame.clientHeight = kScreenHeight;
    CHuffman expander(0);
    int first = 0;
    for (auto _ : state) {
        BareReadPings(*corpus, expander, first, perScroll, [&](int n, const std::uint8_t* r, std::size_t length) {
            const int c = n % (2 * kScreenWidth);
            const PingRecordView record({r, length});
            images.Display().FillColumn(c, record.Block(0)->Envelope().data(), record.Block(1)->Envelope().data());
        });
        display.Redraw(frame);
        first = (first + perScroll) % (kLinePings - perScroll);
    }
}

void BM_CsvExportPeakMemory(benchmark::State& state, const Corpus* corpus) {
    for (auto _ : state) {
        const std::string csv = corpus->folder + "/line.csv";
        std::vector<std::string> args = {REPLOTRA_PROGRAM, "--headless", "export", corpus->files.front().path,
                                         "--csv", csv};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, REPLOTRA_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start replotra");
            return;
        }
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the export failed");
            return;
        }
        state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["csv_MB"] = static_cast<double>(std::filesystem::file_size(csv)) / 1e6;
    }
}

// Shows nothing and never cancels.
struct SilentStatus final : PrintStatus {
    void ShowStatus(std::string_view, int, int) override {}
    bool Cancelled() override { return false; }
};

// The first file of the corpus opened and scanned as the window opens a line.
struct OpenedLine {
    explicit OpenedLine(const Corpus& corpus) {
        if (!reader.OpenDataSet(corpus.files.front().path) || !reader.ScanDataSet()) Fail("cannot open the line");
    }
    ScriptedHost host;
    CPingStore store;
    CPingImages images;
    CDataSetReader reader{host, store, images};
};

void BM_PrintLineToPdf(benchmark::State& state, const Corpus* corpus) {
    OpenedLine line(*corpus);
    CPrintJob job(line.host, line.reader, line.images);
    SilentStatus status;
    const std::string pdf = corpus->folder + "/line.pdf";
    int pages = 0;
    for (auto _ : state) {
        // The PDF device of `replotra --headless print`.
        PdfPageDevice device(HeadlessPdfSpec(pdf, "001"));
        const PrintResult result = job.Print(device, status, AnnotationItems{});
        if (result.outcome != PrintOutcome::Printed) Fail("the print failed");
        pages = result.pages;
    }
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
}

// The same print through Qt's PDF engine (the way PDF files were written
// before the own device): the figure the device is measured against.
void BM_QtPdfEnginePrintLine(benchmark::State& state, const Corpus* corpus) {
    OpenedLine line(*corpus);
    CPrintJob job(line.host, line.reader, line.images);
    SilentStatus status;
    const std::string pdf = corpus->folder + "/line-qt.pdf";
    for (auto _ : state) {
        const PdfDocumentSpec spec = HeadlessPdfSpec(pdf, "001");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(spec.path);
        printer.setResolution(spec.resolution);
        printer.setPageLayout(spec.layout);
        printer.setFullPage(false);
        printer.setColorMode(QPrinter::Color);
        if (job.Print(printer, status, AnnotationItems{}).outcome != PrintOutcome::Printed) Fail("the print failed");
    }
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
}

// The drawing a print cannot do without: every file of the line read,
// expanded and filled into the print planes and a 512-column store.
void BM_PeerDrawPrintPlanes(benchmark::State& state, const Corpus* corpus) {
    OpenedLine line(*corpus);
    CPingStore store;
    if (!store.Allocate(kPrintPlaneWidth) || !line.images.AllocatePrint()) Fail("no memory");
    for (auto _ : state) {
        for (int f = 0; f < line.reader.Reader().FileCount(); ++f) {
            const int count = line.reader.Reader().Files()[static_cast<std::size_t>(f)].pingCount;
            if (!line.reader.ReadFilePings(f, count, 0, 0, line.images.Print(), store)) Fail("cannot read");
        }
        benchmark::DoNotOptimize(line.images.Print().overlay.data());
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
                for (const auto& [name, counter] : run.counters) m_counters[name] = counter.value;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("open + first screen vs reading and expanding the whole line", "BM_OpenAndDrawFirstScreen",
              "BM_PeerReadAndExpandWholeLine", 2.0);
        Ratio("Page Right vs its new pings' reading, expansion, columns and one redraw", "BM_PageRight",
              "BM_PeerScrollWork", 1.5);
        Ratio("printing a 10,000-ping line to PDF vs drawing its pings into the print planes", "BM_PrintLineToPdf",
              "BM_PeerDrawPrintPlanes", 3.0);
        if (const auto rss = m_counters.find("peak_rss_MB"); rss != m_counters.end()) {
            std::printf("CSV export peak resident memory: %.1f MB (target under 100) %s\n", rss->second,
                        rss->second < 100.0 ? "met" : "NOT MET");
        }
    }

private:
    void Ratio(const char* what, const std::string& ours, const std::string& peer, double target) {
        const auto o = m_times.find(ours);
        const auto p = m_times.find(peer);
        if (o == m_times.end() || p == m_times.end() || p->second <= 0) return;
        const double ratio = o->second / p->second;
        std::printf("%s: %.2f (target at most %.1f) %s\n", what, ratio, target, ratio <= target ? "met" : "NOT MET");
    }
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_counters;
};

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    using namespace velmora;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const Corpus corpus = MakeCorpus(kLinePings);
    const Corpus printed = MakeCorpus(kPrintLinePings);
    std::printf("line: %d pings in %zu files, %.0f MB stored, %.0f MB of records\n", kLinePings, corpus.files.size(),
                static_cast<double>(corpus.storedBytes) / 1e6, static_cast<double>(corpus.recordBytes) / 1e6);
    benchmark::RegisterBenchmark("BM_OpenAndDrawFirstScreen", BM_OpenAndDrawFirstScreen, &corpus)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    benchmark::RegisterBenchmark("BM_PeerReadAndExpandWholeLine", BM_PeerReadAndExpandWholeLine, &corpus)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark("BM_PageRight", BM_PageRight, &corpus)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_PeerScrollWork", BM_PeerScrollWork, &corpus)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_CsvExportPeakMemory", BM_CsvExportPeakMemory, &corpus)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("BM_PrintLineToPdf", BM_PrintLineToPdf, &printed)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_PeerDrawPrintPlanes", BM_PeerDrawPrintPlanes, &printed)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_QtPdfEnginePrintLine", BM_QtPdfEnginePrintLine, &printed)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(corpus.folder, ec);
    std::filesystem::remove_all(printed.folder, ec);
    return 0;
}
