// The per-ping display path of the echogram at a 1920 x 1080 view against the
// least work any echogram must do per ping: one 1080-pixel column written
// from the 1600 samples through the palette. Both run in the same program;
// the ratio is printed at the end. Allocations per ping are counted too.
#include "allocation_counter.h"

#include "bathyra/echo/echogram_surfaces.h"
#include "common/palette.h"
#include "bathyra/echo/ping_dib.h"
#include "bathyra/echo/process_echo_data.h"
#include "common/data_subs.h"
#include "common/record_builder.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace velmora {
namespace {

// The view the display path is sized to; the peer's picture is narrower by the scale strip,
// kScaleStripWidth.
constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// A bottom echo at about 60 % of the window over a speckled water column.
std::array<std::uint8_t, kEnvelopeSamples> SurveyEnvelope(unsigned seed) {
    std::array<std::uint8_t, kEnvelopeSamples> samples{};
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < kEnvelopeSamples; ++i) {
        // Samples past 960 fall from 255 by one per four samples: 961 gives 255, 1000 gives 245,
        // 1599 gives 96. Before that only the random speckle of 0 to 39 counts; max keeps the
        // larger of the two.
        const int bottom = i > 960 ? 255 - static_cast<int>(i - 960) / 4 : 0;
        samples[i] = static_cast<std::uint8_t>(std::max<int>(bottom, static_cast<int>(random() % 40)));
    }
    return samples;
}

// The peer: a plain loop, one column of a 1920 x 1080 picture per ping.
void BM_MinimalColumn(benchmark::State& state) {
    // Each iteration fills column x from top to bottom, row y reading sample y * 1600 / 1080, so
    // row 540 reads sample 800; x then steps on and wraps at the picture's width.
    const auto samples = SurveyEnvelope(1);
    const Palette palette = MakePalette(false, false, 0);
    QImage picture(kViewWidth - kScaleStripWidth, kViewHeight, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFFu);
    std::uint8_t* bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    int x = 0;
    for (auto _ : state) {
        for (int y = 0; y < kViewHeight; ++y) {
            // Rows are reached through bytesPerLine, since QImage rows may be padded beyond width
            // times pixel size.
            auto* row = reinterpret_cast<Rgb*>(bits + y * stride);
            row[x] = palette[samples[static_cast<std::size_t>(y) * kEnvelopeSamples / kViewHeight]];
        }
        benchmark::DoNotOptimize(bits);
        x = x + 1 == picture.width() ? 0 : x + 1;
    }
}
BENCHMARK(BM_MinimalColumn);

struct DisplayCase {
    int mode;
    bool scroll;
    bool events;
};

// Builds one ping record with the three overlays and embedded grid text switched on and announces
// its length once; every ProcessNewPing then reads that same record, so the timed loop holds only
// the display path.
void RunDisplayPath(benchmark::State& state, const DisplayCase& c) {
    CDataSubs data;
    DisplaySettings settings;
    settings.mode = c.mode;
    settings.scroll = c.scroll;
    settings.heaveOverlay = true;
    settings.correctedOverlay = true;
    settings.uncorrectedOverlay = true;
    settings.embeddedGridText = true;
    EchoHandOver handOver;
    EchogramSurfaces surfaces;
    CPingDIB dib(data, settings);
    CProcessEchoData process(data, settings, dib, surfaces, handOver);
    process.OnSize(kViewWidth, kViewHeight);

    const auto hf = SurveyEnvelope(2);
    const auto lf = SurveyEnvelope(3);
    PingRecordFields fields;
    fields.header.windowStart = 0;
    fields.header.windowEnd = 50;
    fields.header.heave = 25;
    fields.hf.envelope = hf;
    fields.hf.depth = 30.5f;
    fields.lf.envelope = lf;
    fields.lf.depth = 31.0f;
    if (c.events) {
        fields.event.source = 1;
        fields.event.number = 12;
    }
    const std::size_t length = BuildPingRecord(fields, data.PingBuffer());
    data.SetAnnouncedPingLength(static_cast<std::uint16_t>(length));
    for (int i = 0; i < 200; ++i) {  // past the relabelling and the embedded text
        process.ProcessNewPing();
    }

    // Only allocations in the timed pings are counted, divided by the iterations: 400 in 200 pings
    // report 2.
    const long allocationsBefore = test::AllocationCount();
    for (auto _ : state) {
        process.ProcessNewPing();
    }
    state.counters["allocations_per_ping"] = benchmark::Counter(
        static_cast<double>(test::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations()));
}

void BM_DisplayPath_Overlayed(benchmark::State& state) { RunDisplayPath(state, {display_mode::kOverlayed, false, false}); }
void BM_DisplayPath_OverlayedScroll(benchmark::State& state) {
    RunDisplayPath(state, {display_mode::kOverlayed, true, false});
}
void BM_DisplayPath_Stacked(benchmark::State& state) { RunDisplayPath(state, {display_mode::kStacked, false, false}); }
void BM_DisplayPath_EventEveryPing(benchmark::State& state) {
    RunDisplayPath(state, {display_mode::kOverlayed, false, true});
}
BENCHMARK(BM_DisplayPath_Overlayed);
BENCHMARK(BM_DisplayPath_OverlayedScroll);
BENCHMARK(BM_DisplayPath_Stacked);
BENCHMARK(BM_DisplayPath_EventEveryPing);

// Prints each run as usual and, at the end, each display path's time as a
// multiple of the peer's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Keeps each run's adjusted real and CPU time by name; a later run of the same name
            // replaces it.
            m_times[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // After the console table, divides each other run's times by BM_MinimalColumn's: 12 µs over 3
    // µs prints 4.00x. Nothing is printed if the peer did not run or one of its times is not
    // positive.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto peer = m_times.find("BM_MinimalColumn");
        if (peer == m_times.end() || peer->second.real <= 0.0 || peer->second.cpu <= 0.0) {
            return;
        }
        std::printf("%-36s %10s %10s   (times the minimal column)\n", "", "real", "cpu");
        for (const auto& [name, time] : m_times) {
            if (name != peer->first) {
                std::printf("%-36s %9.2fx %9.2fx\n", name.c_str(), time.real / peer->second.real,
                            time.cpu / peer->second.cpu);
            }
        }
    }

private:
    struct Times {
        double real;
        double cpu;
    };
    std::map<std::string, Times> m_times;
};

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    // The offscreen platform lets QGuiApplication start without a display; a platform already
    // chosen in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    // Counting begins before any benchmark, so the AllocationCount differences taken in
    // RunDisplayPath see every allocation of the timed pings.
    velmora::test::StartCountingAllocations();
    benchmark::Initialize(&argc, argv);
    velmora::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
