// CHuffman against zlib's Huffman-only deflate on the same ping records, one
// record per iteration, single-threaded. At the end the ratios of the medians
// (or of the single runs) are printed: zlib's time over CHuffman's.
//
//   build-bench/bench/huffman/bench_huffman --benchmark_repetitions=5
//
// "Steady" benchmarks use a compressor that has already coded kWarmUpRecords
// records, as Bathyra's has after some minutes of recording; its blocks then
// often share their count tables. "Cold" ones code the first records of a
// fresh compressor, whose tables change with nearly every block.

#include "bench/huffman/record_generator.h"
#include "common/huffman.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using velmora::CHuffman;
using velmora::bench::PingRecordGenerator;

constexpr std::size_t kRecords = 2000;         // distinct records cycled through
constexpr std::size_t kWarmUpRecords = 10000;  // records a steady compressor has seen

// Built once in main before the benchmarks are registered and shared by const reference. Block i
// of each vector codes record i, and recordBytes is the total size of all kRecords records.
struct Corpus {
    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::vector<std::uint8_t>> steadyBlocks;  // from a warmed-up compressor
    std::vector<std::vector<std::uint8_t>> coldBlocks;    // from a fresh one
    std::vector<std::vector<std::uint8_t>> zlibBlocks;
    std::size_t recordBytes = 0;
};

// Copies the CodedLength bytes at CodedData, the compressor's output as it stands after its last
// call.
std::vector<std::uint8_t> Coded(const CHuffman& c) {
    return {c.CodedData(), c.CodedData() + c.CodedLength()};
}

// zlib's Huffman-only deflate, raw (no header), one stream reused for every record.
class ZlibHuffman {
public:
    // Raw deflate (window bits -15: no header or check value) with memory level 8 and the
    // Z_HUFFMAN_ONLY strategy, and a raw inflate to match; a failure exits, as no figure could
    // follow.
    ZlibHuffman() {
        if (deflateInit2(&m_deflate, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_HUFFMAN_ONLY) != Z_OK ||
            inflateInit2(&m_inflate, -15) != Z_OK) {
            std::fprintf(stderr, "zlib initialisation failed\n");
            std::exit(1);
        }
    }
    ~ZlibHuffman() {
        deflateEnd(&m_deflate);
        inflateEnd(&m_inflate);
    }
    ZlibHuffman(const ZlibHuffman&) = delete;
    ZlibHuffman& operator=(const ZlibHuffman&) = delete;

    // Resets the stream and codes the whole record in one Z_FINISH call; the output must fit in
    // room, or deflate stops short of Z_STREAM_END and the program exits. Returns room minus what
    // is left: 16384 room with 10000 left returns 6384.
    std::size_t Compress(const std::vector<std::uint8_t>& in, std::uint8_t* out, std::size_t room) {
        deflateReset(&m_deflate);
        m_deflate.next_in = const_cast<Bytef*>(in.data());
        m_deflate.avail_in = static_cast<uInt>(in.size());
        m_deflate.next_out = out;
        m_deflate.avail_out = static_cast<uInt>(room);
        if (deflate(&m_deflate, Z_FINISH) != Z_STREAM_END) {
            std::fprintf(stderr, "deflate failed\n");
            std::exit(1);
        }
        return room - m_deflate.avail_out;
    }
    // The same in reverse; out must have room for the whole record.
    std::size_t Expand(const std::vector<std::uint8_t>& in, std::uint8_t* out, std::size_t room) {
        inflateReset(&m_inflate);
        m_inflate.next_in = const_cast<Bytef*>(in.data());
        m_inflate.avail_in = static_cast<uInt>(in.size());
        m_inflate.next_out = out;
        m_inflate.avail_out = static_cast<uInt>(room);
        if (inflate(&m_inflate, Z_FINISH) != Z_STREAM_END) {
            std::fprintf(stderr, "inflate failed\n");
            std::exit(1);
        }
        return room - m_inflate.avail_out;
    }

private:
    z_stream m_deflate{};
    z_stream m_inflate{};
};

// One generator, seeded 2024, first feeds kWarmUpRecords records to the warm compressor alone,
// then the next kRecords to the warm one, a fresh cold one and zlib. Steady blocks thus come from
// a compressor that has seen 10000 records before the corpus, cold block i from one that has seen
// i.
Corpus MakeCorpus() {
        Corpus c;
        PingRecordGenerator generator(2024);
        std::vector<std::uint8_t> record(velmora::bench::kMaxGeneratedRecordLength);
        CHuffman warm(1);
        for (std::size_t i = 0; i < kWarmUpRecords; ++i) {
            // Next writes into the buffer and returns the length it used; the record is cut to it
            // for coding, then grown back so the next call has full room.
            record.resize(generator.Next(record.data()));
            warm.CompressDataBuffer(record.data(), record.size());
            record.resize(velmora::bench::kMaxGeneratedRecordLength);
        }
        CHuffman cold(1);
        ZlibHuffman zlib;
        std::vector<std::uint8_t> out(16384);
        for (std::size_t i = 0; i < kRecords; ++i) {
            record.resize(velmora::bench::kMaxGeneratedRecordLength);
            record.resize(generator.Next(record.data()));
            c.records.push_back(record);
            c.recordBytes += record.size();
            warm.CompressDataBuffer(record.data(), record.size());
            c.steadyBlocks.push_back(Coded(warm));
            cold.CompressDataBuffer(record.data(), record.size());
            c.coldBlocks.push_back(Coded(cold));
            // Copied out of the shared 16384-byte buffer, which the next record overwrites.
            c.zlibBlocks.emplace_back(out.data(), out.data() + zlib.Compress(record, out.data(), out.size()));
        }
        // Every block must give its record back, or the figures mean nothing.
        CHuffman expander(0);
        for (std::size_t i = 0; i < kRecords; ++i) {
            // Steady and cold blocks must expand byte for byte; zlib's block is checked by length
            // only.
            for (const auto* blocks : {&c.steadyBlocks, &c.coldBlocks}) {
                const auto& b = (*blocks)[i];
                if (!expander.ExpandDataBuffer(b.data(), b.size()) ||
                    std::vector<std::uint8_t>(expander.ExpandedData(),
                                              expander.ExpandedData() + expander.ExpandedLength()) != c.records[i]) {
                    std::fprintf(stderr, "block %zu does not expand to its record\n", i);
                    std::exit(1);
                }
            }
            if (zlib.Expand(c.zlibBlocks[i], out.data(), out.size()) != c.records[i].size()) {
                std::fprintf(stderr, "zlib block %zu does not inflate to its record\n", i);
                std::exit(1);
            }
        }
        return c;
}

std::size_t TotalSize(const std::vector<std::vector<std::uint8_t>>& v) {
    std::size_t n = 0;
    for (const auto& x : v) {
        n += x.size();
    }
    return n;
}

// Bytes per iteration is the mean record size, rounded down: 13000000 bytes over 2000 records
// gives 6500. coded_ratio is total coded bytes over total record bytes across the whole corpus,
// the same however many iterations ran.
void SetCounters(benchmark::State& state, const Corpus& c, std::size_t codedBytes) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (c.recordBytes / kRecords)));
    state.counters["coded_ratio"] = static_cast<double>(codedBytes) / static_cast<double>(c.recordBytes);
}

// The warm-up draws from a generator seeded 99, not the corpus's 2024, so the timed records are
// new to the compressor. coded_ratio comes from the corpus's steady blocks, not from this
// compressor.
void BM_CHuffman_Compress_Steady(benchmark::State& state, const Corpus& c) {
    // Warm up on the corpus itself so that the timed records are not the first.
    CHuffman compressor(1);
    PingRecordGenerator generator(99);
    std::vector<std::uint8_t> record(velmora::bench::kMaxGeneratedRecordLength);
    for (std::size_t i = 0; i < kWarmUpRecords; ++i) {
        compressor.CompressDataBuffer(record.data(), generator.Next(record.data()));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& r = c.records[i];
        compressor.CompressDataBuffer(r.data(), r.size());
        benchmark::DoNotOptimize(compressor.CodedData()[0]);
        // Records are taken in turn, wrapping after kRecords.
        i = i + 1 == kRecords ? 0 : i + 1;
    }
    SetCounters(state, c, TotalSize(c.steadyBlocks));
}

// Only records 0 to 999 are timed: after 1000 a new compressor starts again at record 0, so each
// timed record is coded by a compressor that has seen exactly as many records as its index.
void BM_CHuffman_Compress_Cold(benchmark::State& state, const Corpus& c) {
    // A fresh compressor every kColdRun records; making it is not timed.
    constexpr std::size_t kColdRun = 1000;
    auto compressor = std::make_unique<CHuffman>(1);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& r = c.records[i];
        compressor->CompressDataBuffer(r.data(), r.size());
        benchmark::DoNotOptimize(compressor->CodedData()[0]);
        if (++i == kColdRun) {
            i = 0;
            state.PauseTiming();
            compressor = std::make_unique<CHuffman>(1);
            state.ResumeTiming();
        }
    }
    SetCounters(state, c, TotalSize(c.coldBlocks));
}

// CodedBuffer must have room for the largest block, since each is copied in whole.
void ExpandAll(benchmark::State& state, const Corpus& c, const std::vector<std::vector<std::uint8_t>>& blocks) {
    CHuffman expander(0);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& b = blocks[i];
        // As a reader does: the stored block goes into the coded buffer, then it is expanded.
        std::memcpy(expander.CodedBuffer(), b.data(), b.size());
        expander.ExpandDataBuffer(b.size());
        benchmark::DoNotOptimize(expander.ExpandedData()[0]);
        i = i + 1 == kRecords ? 0 : i + 1;
    }
    SetCounters(state, c, TotalSize(blocks));
}

void BM_CHuffman_Expand_Steady(benchmark::State& state, const Corpus& c) { ExpandAll(state, c, c.steadyBlocks); }
void BM_CHuffman_Expand_Cold(benchmark::State& state, const Corpus& c) { ExpandAll(state, c, c.coldBlocks); }

// Each Compress resets the stream, so zlib has no warm or cold state and this one timing serves
// both compress ratios.
void BM_Zlib_Deflate(benchmark::State& state, const Corpus& c) {
    ZlibHuffman zlib;
    std::vector<std::uint8_t> out(16384);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zlib.Compress(c.records[i], out.data(), out.size()));
        i = i + 1 == kRecords ? 0 : i + 1;
    }
    SetCounters(state, c, TotalSize(c.zlibBlocks));
}

void BM_Zlib_Inflate(benchmark::State& state, const Corpus& c) {
    ZlibHuffman zlib;
    std::vector<std::uint8_t> out(16384);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zlib.Expand(c.zlibBlocks[i], out.data(), out.size()));
        i = i + 1 == kRecords ? 0 : i + 1;
    }
    SetCounters(state, c, TotalSize(c.zlibBlocks));
}

// Prints, after the usual table, zlib's CPU time over CHuffman's for each pair,
// from the medians when there are repetitions. CPU time, because the machines
// this runs on are shared: time spent descheduled is not the codec's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps one CPU time per function name: the plain run when there is a single repetition, the
    // median aggregate when there are several, so single repetitions never overwrite the median.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration && run.repetitions <= 1) || median) {
                m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Each line divides zlib's time by CHuffman's: 40 µs over 8 µs prints 5.00x, met against
        // the 4.0 target.
        Ratio("compress, steady", "BM_Zlib_Deflate", "BM_CHuffman_Compress_Steady", 4.0);
        Ratio("expand,   steady", "BM_Zlib_Inflate", "BM_CHuffman_Expand_Steady", 1.5);
        Ratio("compress, cold  ", "BM_Zlib_Deflate", "BM_CHuffman_Compress_Cold", 4.0);
        Ratio("expand,   cold  ", "BM_Zlib_Inflate", "BM_CHuffman_Expand_Cold", 1.5);
    }

private:
    void Ratio(const char* what, const std::string& peer, const std::string& ours, double target) {
        const auto p = m_times.find(peer);
        const auto o = m_times.find(ours);
        // Skipped when either benchmark did not run, as under a filter, or CHuffman's time is not
        // positive.
        if (p == m_times.end() || o == m_times.end() || o->second <= 0) {
            return;
        }
        const double ratio = p->second / o->second;
        std::printf("CHuffman vs zlib, %s: %.2fx as fast (target %.1fx) %s\n", what, ratio, target,
                    ratio >= target ? "met" : "NOT MET");
    }

    std::map<std::string, double> m_times;
};

}  // namespace

// Unrecognised flags stop the program before the corpus, which takes time to build. The corpus
// lives in main until after every run, so the references the benchmarks hold stay valid.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const Corpus corpus = MakeCorpus();
    // Registered here rather than with BENCHMARK, because each benchmark takes the corpus built at
    // run time.
    benchmark::RegisterBenchmark("BM_CHuffman_Compress_Steady", BM_CHuffman_Compress_Steady, std::cref(corpus));
    benchmark::RegisterBenchmark("BM_Zlib_Deflate", BM_Zlib_Deflate, std::cref(corpus));
    benchmark::RegisterBenchmark("BM_CHuffman_Expand_Steady", BM_CHuffman_Expand_Steady, std::cref(corpus));
    benchmark::RegisterBenchmark("BM_Zlib_Inflate", BM_Zlib_Inflate, std::cref(corpus));
    benchmark::RegisterBenchmark("BM_CHuffman_Compress_Cold", BM_CHuffman_Compress_Cold, std::cref(corpus));
    benchmark::RegisterBenchmark("BM_CHuffman_Expand_Cold", BM_CHuffman_Expand_Cold, std::cref(corpus));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
