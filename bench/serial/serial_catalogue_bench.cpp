// A full read of the sentence catalogue (every query the sounder has, the
// identification and both pulse-type lists included) against the simulated
// sounder's COM3 on a pseudo-terminal, paced at the real character rate of
// 38400 baud. Its peer is the wire time of the bytes exchanged, counted at
// both ends and computed from the baud rate (10 bits per character): the
// counter `ratio` is elapsed time over wire time, which should stay at or
// below 1.2.

#include "platform/host/scripted_host.h"
#include "platform/serial/serial_port.h"
#include "serial/serial_sounder.h"
#include "serial/status_lines.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace velmora;

constexpr int kBaud = 38400;
constexpr int kQueries[] = {0,  1,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                            23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 97, 98};

struct PacedLink {
    sim::SteadySimClock clock;
    std::unique_ptr<sim::SimulatedSounder> sounder;
    std::unique_ptr<sim::PtyCom3> com3;
    SerialPort port;
    ScriptedHost host;
    StatusLines status;
    std::unique_ptr<CSerialSounder> pc;

    bool Start(bool paced) {
        sim::SounderConfig config;
        config.traits.capabilityLow = 0xC074;  // pinger mode too: every sentence exists
        sounder = std::make_unique<sim::SimulatedSounder>(config, clock);
        if (sounder->SetParameter(sim::Field::Com3Baud, kBaud) != sim::SetOutcome::Accepted) return false;
        sim::PtyCom3Options options;
        options.paced = paced;
        com3 = std::make_unique<sim::PtyCom3>(*sounder, options);
        std::string error;
        if (!com3->Start(error) || !port.Open(com3->DevicePath(), error) || !port.Apply({kBaud, 8, 0, 0})) {
            std::fprintf(stderr, "cannot set up the link: %s\n", error.c_str());
            return false;
        }
        pc = std::make_unique<CSerialSounder>(port, host, status);
        return true;
    }
};

void ReadCatalogue(benchmark::State& state, bool paced) {
    PacedLink link;
    if (!link.Start(paced)) {
        state.SkipWithError("no pseudo-terminal link");
        return;
    }
    std::uint64_t failures = 0;
    double elapsedSeconds = 0;
    const auto before = link.com3->Counters();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const int n : kQueries) failures += link.pc->Query(n) ? 0 : 1;
        elapsedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto after = link.com3->Counters();
    const double bytes = static_cast<double>((after.bytesIn - before.bytesIn) + (after.bytesOut - before.bytesOut));
    const double wireSeconds = bytes * 10.0 / kBaud;
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["bytes_per_read"] = bytes / static_cast<double>(state.iterations());
    state.counters["pc_bytes_per_read"] =
        static_cast<double>(link.port.BytesRead() + link.port.BytesWritten()) / static_cast<double>(state.iterations());
    state.counters["wire_ms_per_read"] = wireSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = wireSeconds > 0 ? elapsedSeconds / wireSeconds : 0;
    if (failures != 0) state.SkipWithError("a query failed");
}

void BM_CatalogueRead38400Paced(benchmark::State& state) { ReadCatalogue(state, true); }
// The same read with the sounder answering at once: the cost of the PC side
// and the pseudo-terminal alone.
void BM_CatalogueReadUnpaced(benchmark::State& state) { ReadCatalogue(state, false); }

BENCHMARK(BM_CatalogueRead38400Paced)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_CatalogueReadUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
