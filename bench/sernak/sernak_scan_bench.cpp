// Sernak's whole setup scan against the simulated sounder's COM3 on a
// pseudo-terminal, paced at the real character rate of 38400 baud. The peer is
// the wire time of the bytes exchanged (counted by the simulator, 10 bits per
// character): the counter `ratio` is elapsed over wire time, to stay at or
// below 1.2. The search benchmark finds a sounder at 9600 from a remembered
// 19200 after seven silent attempts; its peer is their read time-outs (four
// reads of 200 ms each), `ratio` elapsed over that.

#include "platform/host/scripted_host.h"
#include "sernak/core/sernak_core.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace velmora;

struct Link {
    sim::SteadySimClock clock;
    std::unique_ptr<sim::SimulatedSounder> sounder;
    std::unique_ptr<sim::PtyCom3> com3;
    ScriptedHost host;
    std::unique_ptr<SernakCore> core;

    bool Start(int baud, bool paced) {
        sim::SounderConfig config;
        config.traits.capabilityLow = 0xC074;  // pinger mode too: every sentence is scanned
        sounder = std::make_unique<sim::SimulatedSounder>(config, clock);
        if (sounder->SetParameter(sim::Field::Com3Baud, static_cast<std::uint32_t>(baud)) != sim::SetOutcome::Accepted) {
            return false;
        }
        sim::PtyCom3Options options;
        options.paced = paced;
        com3 = std::make_unique<sim::PtyCom3>(*sounder, options);
        std::string error;
        if (!com3->Start(error)) return false;
        core = std::make_unique<SernakCore>(host);
        core->SetPortPath(com3->DevicePath());
        return true;
    }
};

void BM_SernakScan38400Paced(benchmark::State& state) {
    Link link;
    if (!link.Start(38400, true) || link.core->ReconnectPcPort(link.com3->DevicePath(), {38400, 8, 0, 0}) != 0) {
        state.SkipWithError("no link");
        return;
    }
    double elapsed = 0;
    std::uint64_t failures = 0;
    const auto before = link.com3->Counters();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        failures += link.core->ScanSetup() ? 0 : 1;
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto after = link.com3->Counters();
    const double bytes = static_cast<double>((after.bytesIn - before.bytesIn) + (after.bytesOut - before.bytesOut));
    const double wire = bytes * 10.0 / 38400.0;
    state.counters["queries"] = static_cast<double>(link.core->LastScanQueries().size());
    state.counters["bytes_per_scan"] = bytes / static_cast<double>(state.iterations());
    state.counters["wire_ms_per_scan"] = wire * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = wire > 0 ? elapsed / wire : 0;
    if (failures != 0) state.SkipWithError("a scan failed");
}

void BM_SernakSearchSevenSilentAttempts(benchmark::State& state) {
    Link link;
    if (!link.Start(9600, false)) {
        state.SkipWithError("no link");
        return;
    }
    double elapsed = 0;
    for (auto _ : state) {
        link.core->SetSettings({19200, 8, 0, 0});
        const auto start = std::chrono::steady_clock::now();
        if (link.core->OpenAndSearch() != 0) state.SkipWithError("not found");
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        link.core->CloseLink();
    }
    // The remembered setting and six of the search fail before 9600 answers.
    const double timeouts = 7 * 4 * 0.2 * static_cast<double>(state.iterations());
    state.counters["ratio"] = elapsed / timeouts;
}

BENCHMARK(BM_SernakScan38400Paced)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_SernakSearchSevenSilentAttempts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
