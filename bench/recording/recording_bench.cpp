// The cost of recording one ping into every line format (a Huffman-coded VMB
// record, a VMA depth string, an LF and an HF SEG-Y trace) against two peers
// measured in the same run: zlib's Huffman-only deflate of the same ping
// record alone, and the plain copy of the same bytes (record and both carrier
// blocks) to files. At the end the CPU-time ratios of the medians (or of the
// single runs) are printed. Target: recording takes at most half the time of
// the deflate.
//
//   build-bench/bench/recording/bench_recording --benchmark_repetitions=5
//
// The recording loop also puts each ping into the receive buffer and decodes
// it, as the poll and echo processing do before the writers run (well under
// 1% of the time). Every 2048 pings the line is ended and its files removed,
// outside the timing, so the disk use stays small.

#include "bathyra/recording/line_file_writers.h"
#include "bench/huffman/record_generator.h"
#include "common/byte_order.h"
#include "common/record_builder.h"
#include "platform/host/scripted_host.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace velmora;

constexpr std::size_t kRecords = 512;
// Each carrier block holds 2000 signed 16-bit samples, built by Carrier below.
constexpr std::size_t kCarrierSamples = 2000;
// After this many pings the benchmarks start over outside the timing: the recording ends its line
// and removes its files, and the plain copy truncates its files. This keeps the disk use small
// however many iterations run.
constexpr std::size_t kPingsPerLine = 2048;

// Three parallel vectors indexed by ping, each filled with kRecords entries by MakeCorpus. Every
// benchmark cycles through them with the same wrapping index.
struct Corpus {
    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::vector<std::uint8_t>> lfCarriers;
    std::vector<std::vector<std::uint8_t>> hfCarriers;
};

// Builds one carrier block: a sine at 0.5 (LF) or 1.5 (HF) radians per sample, under an envelope
// that peaks at 3000 and falls by a factor e every 40 samples away from the peak.
std::vector<std::uint8_t> Carrier(std::size_t ping, bool lf) {
    std::vector<std::int16_t> samples(kCarrierSamples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The peak moves with the ping. For ping 57 it sits at sample 1200 + 7 = 1207, and at
        // sample 1247 the envelope is 3000 / e, about 1104.
        const double envelope = 3000.0 * std::exp(-std::abs(static_cast<double>(i) - 1200.0 - (ping % 50)) / 40.0);
        samples[i] = static_cast<std::int16_t>(envelope * std::sin(static_cast<double>(i) * (lf ? 0.5 : 1.5)));
    }
    CarrierRecordFields fields;
    fields.channelIdentifier = lf ? 0x80 : 0;
    fields.recordNumber = static_cast<std::uint16_t>(ping);
    fields.dataRate = lf ? 132000.0f : 800000.0f;
    fields.recordingDelay = 40;
    fields.samples = samples;
    return MakeCarrierRecord(fields);
}

// The seed is fixed at 7, so every run measures the same records. The buffer has room for the
// longest generated record, and each record is copied out at its actual length n.
Corpus MakeCorpus() {
    Corpus c;
    bench::PingRecordGenerator generator(7);
    std::vector<std::uint8_t> buffer(bench::kMaxGeneratedRecordLength);
    for (std::size_t i = 0; i < kRecords; ++i) {
        const std::size_t n = generator.Next(buffer.data());
        c.records.emplace_back(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        c.lfCarriers.push_back(Carrier(i, true));
        c.hfCarriers.push_back(Carrier(i, false));
    }
    return c;
}

std::string MakeFolder() {
    // mkdtemp fills in the XXXXXX of the pattern in place. This works because std::string::data()
    // gives a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// Removes the entries directly inside the folder, one by one, without descending into subfolders.
void ClearFolder(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
}

// Members are built in declaration order, so m_host and m_data already exist when m_writers is
// built from them. The folder is made before any of them.
class Recording {
public:
    Recording() : m_folder(MakeFolder()), m_writers(m_host, m_data) {
        CFileSubs& files = m_writers.FileSubs();
        files.Settings().folder = m_folder + "/";
        // Turns on all four outputs (binary, ASCII, SEG-Y and compress), so each ping goes to
        // every line format.
        files.Settings().binary = files.Settings().ascii = files.Settings().segY = files.Settings().compress = true;
        using enum DepthItem;
        DepthStringItems items;
        for (DepthItem item : {VmrHeader, RecordNumber, Time, Milliseconds, HfDepth2, LfDepth2, Heave, Position,
                               Checksum}) {
            items.Set(item, true);
        }
        files.SetDepthStringItems(items);
        m_writers.LfSegYSubs().SetSerialNumber("740001");
        m_writers.HfSegYSubs().SetSerialNumber("740001");
        // The writers are recording a line as soon as the object exists.
        NewLine();
    }
    // The line is ended first, so the writers are done with their files before the folder is
    // removed.
    ~Recording() {
        m_writers.EndLine();
        std::filesystem::remove_all(m_folder);
    }

    // Every line reuses line number 1, so the old files are cleared first. The host clock is moved
    // on by one minute per line: after 61 lines it reads 01:01.
    void NewLine() {
        if (m_writers.LineRecording()) m_writers.EndLine();
        ClearFolder(m_folder);
        SetLineNumber(m_writers.FileSubs().Settings(), 1);
        LocalDateTime now;
        now.hour = static_cast<int>(m_lines / 60 % 24);
        now.minute = static_cast<int>(m_lines % 60);
        ++m_lines;
        m_host.SetNow(now);
        // Aborts if the line cannot start, since every later ping would then measure nothing.
        if (!m_writers.StartLine([] { return true; }, {true, true})) std::abort();
    }

    // Follows the order of the live path: both carrier blocks are recorded from the receive
    // buffers, then the ping is decoded and written as binary and as ASCII.
    void Ping(const std::vector<std::uint8_t>& record, const std::vector<std::uint8_t>& lf,
              const std::vector<std::uint8_t>& hf) {
        std::memcpy(m_data.LfCarrierBuffer().data(), lf.data(), lf.size());
        std::memcpy(m_data.HfCarrierBuffer().data(), hf.data(), hf.size());
        std::memcpy(m_data.PingBuffer().data(), record.data(), record.size());
        m_data.SetAnnouncedLfCarrierLength(static_cast<std::uint16_t>(lf.size()));
        m_data.SetAnnouncedHfCarrierLength(static_cast<std::uint16_t>(hf.size()));
        m_data.SetAnnouncedPingLength(static_cast<std::uint16_t>(record.size()));
        // The record number is at bytes 3–4, little-endian, where PingRecordGenerator writes it.
        const std::uint16_t recordNumber = LoadU16LE(record.data() + 3);
        m_writers.RecordLfCarrier(m_data.LfCarrier(), recordNumber, 0);
        m_writers.RecordHfCarrier(m_data.HfCarrier(), recordNumber, 0);
        m_data.DecodePingRecord();
        m_writers.FileSubs().RecordBinaryData(m_data.Record().Bytes());
        m_writers.FileSubs().RecordAsciiData();
    }

    // The writers report failures as host messages, so any message after the loop means a failed
    // write.
    std::size_t MessageCount() const { return m_host.Messages().size(); }

private:
    std::string m_folder;
    ScriptedHost m_host;
    CDataSubs m_data;
    LineFileWriters m_writers;
    std::size_t m_lines = 0;
};

void BM_RecordPing_AllFormats(benchmark::State& state, const Corpus& c) {
    Recording recording;
    std::size_t i = 0;
    std::size_t inLine = 0;
    for (auto _ : state) {
        recording.Ping(c.records[i], c.lfCarriers[i], c.hfCarriers[i]);
        // The index wraps from 511 back to 0, so the corpus is replayed for as many iterations as
        // the benchmark runs.
        i = i + 1 == kRecords ? 0 : i + 1;
        if (++inLine == kPingsPerLine) {
            state.PauseTiming();
            recording.NewLine();
            inLine = 0;
            state.ResumeTiming();
        }
    }
    // Failures are checked once after the loop, so checking does not add to the timed work.
    if (recording.MessageCount() != 0) state.SkipWithError("the writers reported a failure");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The same bytes written plainly: the record and both carrier blocks, each in
// one write to its own file, as the write-through line files do.
void BM_PlainCopy(benchmark::State& state, const Corpus& c) {
    // Opens one file per stream: the record, the LF carrier and the HF carrier.
    const std::string folder = MakeFolder();
    int fds[3];
    for (int k = 0; k < 3; ++k) {
        fds[k] = ::open((folder + "/copy" + std::to_string(k)).c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    }
    std::size_t i = 0;
    std::size_t inLine = 0;
    for (auto _ : state) {
        // DoNotOptimize keeps each write call from being dropped; the returned byte counts are not
        // checked.
        benchmark::DoNotOptimize(::write(fds[0], c.records[i].data(), c.records[i].size()));
        benchmark::DoNotOptimize(::write(fds[1], c.lfCarriers[i].data(), c.lfCarriers[i].size()));
        benchmark::DoNotOptimize(::write(fds[2], c.hfCarriers[i].data(), c.hfCarriers[i].size()));
        i = i + 1 == kRecords ? 0 : i + 1;
        if (++inLine == kPingsPerLine) {
            state.PauseTiming();
            for (int fd : fds) {
                // Every 2048 pings each file is emptied and rewound, matching the recording's line
                // change. Failure aborts.
                if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) std::abort();
            }
            inLine = 0;
            state.ResumeTiming();
        }
    }
    for (int fd : fds) ::close(fd);
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// zlib's Huffman-only deflate of the ping record alone, one z_stream reused.
void BM_ZlibHuffmanDeflate(benchmark::State& state, const Corpus& c) {
    // A value-initialised z_stream leaves zalloc, zfree and opaque null, so zlib uses its default
    // allocator.
    z_stream stream{};
    // A window of -15 makes raw deflate with no zlib header or trailer. Z_HUFFMAN_ONLY turns off
    // string matching, so only the Huffman coding is measured.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_HUFFMAN_ONLY) != Z_OK) std::abort();
    // 16384 bytes leaves ample room: the longest record is 52 + 24 + 2 × 1624 = 3324 bytes.
    std::vector<std::uint8_t> out(16384);
    std::size_t i = 0;
    for (auto _ : state) {
        // Resetting per record makes each deflate an independent stream, as each VMB record is
        // coded on its own.
        deflateReset(&stream);
        stream.next_in = const_cast<Bytef*>(c.records[i].data());
        stream.avail_in = static_cast<uInt>(c.records[i].size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
        benchmark::DoNotOptimize(out[0]);
        i = i + 1 == kRecords ? 0 : i + 1;
    }
    deflateEnd(&stream);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Keeps one CPU time per benchmark function and prints the ratios after all runs have finished.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // A plain run is taken only when there are no repetitions; with repetitions only the
            // median aggregate counts.
            if ((run.run_type == Run::RT_Iteration && run.repetitions <= 1) || median) {
                m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double ours = Time("BM_RecordPing_AllFormats");
        const double zlib = Time("BM_ZlibHuffmanDeflate");
        const double copy = Time("BM_PlainCopy");
        // A ratio is printed only when both times were recorded. For example, 1.2 µs against 3.0
        // µs gives 0.40, which is met.
        if (ours > 0 && zlib > 0) {
            const double ratio = ours / zlib;
            std::printf("recording one ping into all formats / zlib Huffman-only deflate of its record: %.2f "
                        "(target at most 0.50) %s\n",
                        ratio, ratio <= 0.5 ? "met" : "NOT MET");
        }
        if (ours > 0 && copy > 0) {
            std::printf("recording one ping into all formats / plain copy of the same bytes: %.2f\n", ours / copy);
        }
    }

private:
    // A missing benchmark yields 0, which the checks in Finalize skip.
    double Time(const std::string& name) const {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The corpus is built once, outside any timing. std::cref hands every benchmark a reference to
    // the same corpus, so it is not copied per benchmark.
    const Corpus corpus = MakeCorpus();
    benchmark::RegisterBenchmark("BM_RecordPing_AllFormats", BM_RecordPing_AllFormats, std::cref(corpus));
    benchmark::RegisterBenchmark("BM_ZlibHuffmanDeflate", BM_ZlibHuffmanDeflate, std::cref(corpus));
    benchmark::RegisterBenchmark("BM_PlainCopy", BM_PlainCopy, std::cref(corpus));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
