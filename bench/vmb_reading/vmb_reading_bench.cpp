// Reading a VMB file through VmbDataSetReader, against the bare reads of the
// same bytes (peer): one open, the index in one read, each record in one read at
// an offset known beforehand and, for coded files, each block expanded by a
// CHuffman of the peer's own. The ratio shows what the reader's checks and
// bookkeeping cost on top of the file access and expansion they wrap.
// One line of 512 realistic two-channel pings, plain and Huffman coded.

#include "bench/huffman/record_generator.h"
#include "common/buffered_file.h"
#include "common/huffman.h"
#include "common/message_reporter.h"
#include "common/vmb_dataset.h"
#include "common/vmb_format.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

// Every line holds 512 pings, and BM_Reader skips a line whose scan counts any other number.
constexpr int kPings = 512;

struct Line {
    std::string picked;                 // the VMB file's path
    // There are kPings + 1 entries: the last is the file size, so record i's stored length is
    // offsets[i + 1] - offsets[i] (its coded length in a Huffman line).
    std::vector<std::uint32_t> offsets;  // of every stored record, then the file size
    bool huffman = false;
};

struct Corpus {
    std::string folder;
    Line plain;
    Line coded;
};

// Builds the whole file in memory: a zeroed area up to kVmbFirstRecordOffset with the header at
// its front, index entry i encoded into slot i, and each record appended after it. It then writes
// a log file naming the VMB file, followed by the file itself. Both lines use generator seed 7, so
// the plain and coded files hold the same pings.
Line WriteLine(const std::string& folder, const std::string& root, bool huffman) {
    bench::PingRecordGenerator generator(7);
    CHuffman compressor(1);
    std::vector<std::uint8_t> record(bench::kMaxGeneratedRecordLength);
    std::vector<std::uint8_t> bytes(kVmbFirstRecordOffset, 0);
    const VmbHeader header = MakeVmbHeader(huffman);
    std::copy(header.begin(), header.end(), bytes.begin());
    Line line;
    line.huffman = huffman;
    for (int i = 0; i < kPings; ++i) {
        const std::size_t length = generator.Next(record.data());
        const auto offset = static_cast<std::uint32_t>(bytes.size());
        // The entry is made from the plain record even when the stored bytes are coded; the offset
        // is where the stored bytes begin.
        const VmbIndexEntry entry = MakeVmbIndexEntry(PingRecordView({record.data(), length}), offset);
        EncodeVmbIndexEntry(entry, std::span<std::uint8_t, kVmbIndexEntrySize>(
                                       bytes.data() + kVmbIndexOffset + i * kVmbIndexEntrySize, kVmbIndexEntrySize));
        const std::uint8_t* stored = record.data();
        std::size_t storedLength = length;
        if (huffman) {
            // The compressor's output is overwritten by the next ping, so it is copied into bytes
            // right away, at the insert below.
            compressor.CompressDataBuffer(record.data(), length);
            stored = compressor.CodedData();
            storedLength = compressor.CodedLength();
        }
        bytes.insert(bytes.end(), stored, stored + storedLength);
        line.offsets.push_back(offset);
    }
    line.offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    const std::string name = VmbFileName(root, kVmbFirstLetter, 14, 32);
    line.picked = JoinVmbPath(folder, name);
    const VmbLogEntry log = MakeVmbLogEntry(name);
    BufferedFile file;
    // Each call's result counts as a failure when true, and the chain stops at the first failure;
    // any failure ends the process, because a benchmark without its file has nothing to measure.
    if (file.Open(JoinVmbPath(folder, VmbLogFileName(root)), FileMode::CreateReadWrite) ||
        file.Write(log.data(), log.size()) || file.Close() ||
        file.Open(line.picked, FileMode::CreateReadWrite) || file.Write(bytes.data(), bytes.size()) || file.Close()) {
        std::fprintf(stderr, "cannot write %s\n", line.picked.c_str());
        std::exit(1);
    }
    return line;
}

Corpus MakeCorpus() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vmb-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in pattern in place, so pattern becomes the folder's real name;
    // main removes the folder at the end.
    if (!::mkdtemp(pattern.data())) std::exit(1);
    Corpus c;
    c.folder = pattern;
    // Roots 001 and 002 give each line its own log file and VMB name in the shared folder.
    c.plain = WriteLine(c.folder, "001", false);
    c.coded = WriteLine(c.folder, "002", true);
    return c;
}

// Passes every message the reader reports to stderr, one per line.
class Quiet final : public MessageReporter {
public:
    void ReportMessage(std::string_view text) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
};

void BM_Reader(benchmark::State& state, const Line& line) {
    Quiet quiet;
    VmbDataSetReader reader(quiet);
    if (!reader.OpenDataSet(line.picked) || !reader.ScanDataSet() || reader.TotalPings() != kPings) {
        state.SkipWithError("cannot open the line");
        return;
    }
    std::uint64_t sum = 0;
    for (auto _ : state) {
        // Reads the whole line on each iteration; summing the last byte of every record keeps the
        // reads from being optimized away.
        reader.ReadPingRange(0, kPings, [&](const VmbPing& ping) { sum += ping.record[ping.record.size() - 1]; });
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kPings);
}

// Opens the file once per iteration and reads the index in one pread. Each record is then read at
// its known offset: coded records go straight into the expander's coded buffer and are expanded
// there, and plain records go into record.
void BM_BareReads(benchmark::State& state, const Line& line) {
    std::vector<std::uint8_t> index(kVmbIndexSize);
    std::vector<std::uint8_t> record(kVmbMaxPlainRecordLength);
    CHuffman expander(0);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        const int fd = ::open(line.picked.c_str(), O_RDONLY | O_CLOEXEC);
        // The index bytes are read only for the cost of reading them; nothing here parses them.
        if (::pread(fd, index.data(), index.size(), kVmbIndexOffset) != static_cast<ssize_t>(index.size())) {
            state.SkipWithError("short read");
        }
        for (int i = 0; i < kPings; ++i) {
            const std::size_t length = line.offsets[i + 1] - line.offsets[i];
            std::uint8_t* target = line.huffman ? expander.CodedBuffer() : record.data();
            if (::pread(fd, target, length, line.offsets[i]) != static_cast<ssize_t>(length)) {
                state.SkipWithError("short read");
            }
            if (line.huffman) {
                expander.ExpandDataBuffer(length);
                sum += expander.ExpandedData()[expander.ExpandedLength() - 1];
            } else {
                sum += record[length - 1];
            }
        }
        ::close(fd);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kPings);
}

// After the usual table: the bare reads' CPU time over the reader's (medians
// when repeated); 1.0 means the reader costs nothing on top of them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps one CPU time per function name: the plain run when there are no repetitions, or the
    // median aggregate when there are. A later run overwrites an earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration && run.repetitions <= 1) || median) {
                m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    // Runs after the usual table is finished, so the ratio lines print below it.
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("plain  ", "BM_BareReads_Plain", "BM_Reader_Plain");
        Ratio("Huffman", "BM_BareReads_Huffman", "BM_Reader_Huffman");
    }

private:
    void Ratio(const char* what, const std::string& peer, const std::string& ours) {
        const auto p = m_times.find(peer);
        const auto o = m_times.find(ours);
        // Prints nothing when either time is missing, for example when a filter left a benchmark
        // out, or when the reader's time is not positive.
        if (p == m_times.end() || o == m_times.end() || o->second <= 0) return;
        // Example: bare reads at 8 ms and the reader at 10 ms give 0.80, which meets the target.
        const double ratio = p->second / o->second;
        std::printf("reader vs bare reads, %s: %.2f of their speed (target 0.80) %s\n", what, ratio,
                    ratio >= 0.80 ? "met" : "NOT MET");
    }

    std::map<std::string, double> m_times;
};

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    using namespace velmora;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The lines are built before registration because each benchmark holds a reference to its
    // Line, so corpus must outlive RunSpecifiedBenchmarks.
    const Corpus corpus = MakeCorpus();
    benchmark::RegisterBenchmark("BM_Reader_Plain", BM_Reader, std::cref(corpus.plain));
    benchmark::RegisterBenchmark("BM_BareReads_Plain", BM_BareReads, std::cref(corpus.plain));
    benchmark::RegisterBenchmark("BM_Reader_Huffman", BM_Reader, std::cref(corpus.coded));
    benchmark::RegisterBenchmark("BM_BareReads_Huffman", BM_BareReads, std::cref(corpus.coded));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing at exit.
    std::filesystem::remove_all(corpus.folder, ec);
    return 0;
}
