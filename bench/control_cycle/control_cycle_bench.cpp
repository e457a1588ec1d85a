// Pings per second through Bathyra's whole control cycle (poll tick, status,
// both carriers, ping record, completion message, decoding) against the
// in-process simulator, and, as its peer in the same run, the simulator's own
// generation rate: the same blocks read straight from its bus, without the
// SCSI manager or Bathyra. The ratio of the two is printed at the end.

#include "bathyra/core/bathyra_view.h"
#include "bathyra/core/view_messages.h"
#include "platform/host/scripted_host.h"
#include "platform/scsi/aspi_manager.h"
#include "simulator/bus_plan.h"
#include "simulator/command_log.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The whole process's CPU time (every thread) and context switches, to say
// per ping where the time goes: work, or waiting for the other thread.
struct ProcessUsage {
    double cpuSeconds = 0;
    double switches = 0;

    // Reads getrusage for the whole process, so user plus system time of every thread, and adds
    // voluntary to involuntary context switches: 1 s user, 0.25 s system and 30 plus 10 switches
    // give {1.25, 40}.
    static ProcessUsage Now() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return {seconds(u.ru_utime) + seconds(u.ru_stime), static_cast<double>(u.ru_nvcsw + u.ru_nivcsw)};
    }
};

// Turns the change since before into per-ping figures: 0.5 s more CPU over 100000 pings gives
// processCpuUs 5. With no pings the counters are left unset rather than divided by zero.
void SetUsageCounters(benchmark::State& state, const ProcessUsage& before, std::uint64_t pings) {
    if (pings == 0) return;
    const ProcessUsage after = ProcessUsage::Now();
    const double n = static_cast<double>(pings);
    state.counters["processCpuUs"] = (after.cpuSeconds - before.cpuSeconds) * 1e6 / n;
    state.counters["switches"] = (after.switches - before.switches) / n;
}

sim::SounderConfig FastSounder() {
    sim::SounderConfig config;
    config.fast = true;  // a ping is ready at every status read
    return config;
}

// The simulated sounder on its own bus. Members are built in declaration order, so clock and log
// exist before the sounder takes them; the bus is then built in the constructor body around the
// sounder, at the address the default BusPlan gives it.
struct Simulator {
    sim::ManualSimClock clock;
    sim::CommandLog log;
    sim::SimulatedSounder sounder{FastSounder(), clock, &log};
    std::unique_ptr<sim::SimulatedScsiBus> bus;
    sim::BusAddress at;

    Simulator() {
        sim::BusPlan plan;
        at = *plan.sounderAt;
        std::string error;
        bus = sim::BuildBus(plan, &sounder, &log, error);
    }
};

// Each iteration fires one poll timer and drains the host's queue, so everything the poll sets off
// runs inside the timed loop. OnCreate and the first drain start the sounder beforehand; a sounder
// not running with both carriers skips the run, since the poll would then not take its full path.
void BM_ControlCycle(benchmark::State& state) {
    Simulator sim;
    AspiManager manager(*sim.bus);
    ScriptedHost host;
    CBathyraView view(host, manager);
    view.OnCreate();
    host.DrainAll();
    if (!view.Running() || !view.Flags().m_BothCarrierSupported) {
        state.SkipWithError("the sounder did not start with both carriers");
        return;
    }
    // Counted from here so that pings taken during start-up do not count against the iterations.
    const std::uint64_t before = view.PingsProcessed();
    const ProcessUsage usage = ProcessUsage::Now();
    for (auto _ : state) {
        host.FireTimer(view_timer::kPoll);
        host.DrainAll();
    }
    const std::uint64_t pings = view.PingsProcessed() - before;
    SetUsageCounters(state, usage, pings);
    // Fast mode gives a ping at every status read, so each iteration must add exactly one ping;
    // any other count marks the run as failed instead of reporting a misleading rate.
    if (static_cast<std::int64_t>(pings) != state.iterations()) state.SkipWithError("a poll did not process a ping");
    state.SetItemsProcessed(static_cast<std::int64_t>(pings));
    state.counters["envMissed"] = view.Sounder().Mismatches().envMissed;
    view.OnDestroy();
}

// The simulator's bus, except that once Replay() is called the poll's blocks
// (status, carriers, ping record) are answered from copies of the last ones
// the simulator gave: the cycle's own cost without the simulator's synthesis.
class ReplayBus final : public ScsiBusModel {
public:
    explicit ReplayBus(ScsiBusModel& bus) : m_bus(bus) {}
    void Replay() { m_replay = true; }

    std::optional<std::uint8_t> AdapterCount() override { return m_bus.AdapterCount(); }
    std::uint8_t DeviceType(std::uint8_t a, std::uint8_t t) override { return m_bus.DeviceType(a, t); }
    ScsiResult ResetDevice(std::uint8_t a, std::uint8_t t, std::stop_token stop) override {
        return m_bus.ResetDevice(a, t, stop);
    }
    ScsiResult Execute(std::uint8_t a, std::uint8_t t, const ScsiCommand& c, std::stop_token stop) override {
        // Poll blocks are commands with byte 0 equal to 0x09 and type byte 1, 2, 14 or 15, the
        // types BM_SimulatorGeneration reads as ping record, status and the two carriers; every
        // other command goes straight to the simulator.
        const bool poll = c.cdb[0] == 0x09 && (c.cdb[2] == 1 || c.cdb[2] == 2 || c.cdb[2] == 14 || c.cdb[2] == 15);
        if (!poll) return m_bus.Execute(a, t, c, stop);
        // One saved copy per type byte, created empty by the map on first use.
        std::vector<std::uint8_t>& copy = m_blocks[c.cdb[2]];
        // Before Replay() the simulator answers and its reply is saved, cut to the bytes it
        // actually transferred.
        if (!m_replay) {
            ScsiResult r = m_bus.Execute(a, t, c, stop);
            copy.assign(c.data.begin(), c.data.begin() + r.transferred);
            return r;
        }
        // After Replay() the saved bytes are copied into the caller's buffer, up to the shorter of
        // the two: an 11-byte saved status into an 11-byte buffer transfers 11. The result's other
        // fields stay at their defaults.
        ScsiResult r;
        r.transferred = static_cast<std::uint32_t>(std::min(copy.size(), c.data.size()));
        std::copy_n(copy.begin(), r.transferred, c.data.begin());
        return r;
    }

private:
    ScsiBusModel& m_bus;
    bool m_replay = false;
    std::map<int, std::vector<std::uint8_t>> m_blocks;
};

// One poll runs against the live simulator before Replay(), so every poll type has a saved reply
// when replay begins. The status is then replayed unchanged, so each timed poll finds the same
// ping announced, which the check after the loop confirms.
void BM_ControlCycleReplayed(benchmark::State& state) {
    Simulator sim;
    ReplayBus replay(*sim.bus);
    AspiManager manager(replay);
    ScriptedHost host;
    CBathyraView view(host, manager);
    view.OnCreate();
    host.DrainAll();
    host.FireTimer(view_timer::kPoll);
    host.DrainAll();
    replay.Replay();
    const std::uint64_t before = view.PingsProcessed();
    const ProcessUsage usage = ProcessUsage::Now();
    for (auto _ : state) {
        host.FireTimer(view_timer::kPoll);
        host.DrainAll();
    }
    const std::uint64_t pings = view.PingsProcessed() - before;
    SetUsageCounters(state, usage, pings);
    if (static_cast<std::int64_t>(pings) != state.iterations()) state.SkipWithError("a poll did not process a ping");
    state.SetItemsProcessed(static_cast<std::int64_t>(pings));
    view.OnDestroy();
}

// Six-byte command: 0x09, the type in byte 2 and the length big-endian in bytes 3 and 4, so 6625
// gives 0x19 then 0xE1.
std::vector<std::uint8_t> Cdb(std::uint8_t type, std::uint16_t length) {
    return {0x09, 0, type, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 0};
}

// Reads one block straight from the simulator's bus, bypassing AspiManager. out must hold at least
// length bytes, as span::first requires. Returns the bytes transferred.
std::uint32_t Receive(Simulator& sim, std::uint8_t type, std::uint16_t length, std::span<std::uint8_t> out) {
    const std::vector<std::uint8_t> cdb = Cdb(type, length);
    ScsiCommand command;
    command.cdb = cdb;
    command.direction = ScsiDirection::In;
    command.data = out.first(length);
    return sim.bus->Execute(sim.at.adapter, sim.at.target, command, {}).transferred;
}

// Does the poll's reads by hand, the status saying which blocks to fetch: byte 0 equal to 1 means
// a ping, bytes 2 and 3 the LF and HF carriers, and bytes 4-5, 6-7 and 8-9 hold the ping, LF and
// HF lengths.
void BM_SimulatorGeneration(benchmark::State& state) {
    Simulator sim;
    std::array<std::uint8_t, 11> status{};
    std::vector<std::uint8_t> ping(6625), lf(65536), hf(65536);
    std::int64_t pings = 0;
    double carrierBytes = 0;
    const ProcessUsage usage = ProcessUsage::Now();
    for (auto _ : state) {
        Receive(sim, 2, 11, status);
        // Low byte first: bytes 0xE1, 0x19 give 6625.
        const std::uint16_t pingLength = static_cast<std::uint16_t>(status[4] | status[5] << 8);
        const std::uint16_t lfLength = static_cast<std::uint16_t>(status[6] | status[7] << 8);
        const std::uint16_t hfLength = static_cast<std::uint16_t>(status[8] | status[9] << 8);
        if (status[2] == 1) Receive(sim, 14, lfLength, lf);
        if (status[3] == 1) Receive(sim, 15, hfLength, hf);
        carrierBytes = lfLength + hfLength;
        // A ping longer than the 6625-byte buffer is neither read nor counted, which then fails
        // the run below.
        if (status[0] == 1 && pingLength <= ping.size()) {
            Receive(sim, 1, pingLength, ping);
            ++pings;
        }
        benchmark::DoNotOptimize(ping.data());
    }
    SetUsageCounters(state, usage, static_cast<std::uint64_t>(pings));
    if (pings != state.iterations()) state.SkipWithError("a status read found no ping");
    state.SetItemsProcessed(pings);
    state.counters["carrierBytes"] = carrierBytes;
}

// Real time, as the poll may wait on other threads; processCpuUs and switches show the CPU side.
// These options also appear in the run names main looks up.
BENCHMARK(BM_ControlCycle)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ControlCycleReplayed)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SimulatorGeneration)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// Keeps each benchmark's pings per second to print their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) rates[run.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
};

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    velmora::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names carry the options set at registration, so they must change together with the
    // BENCHMARK lines.
    const auto cycle = reporter.rates.find("BM_ControlCycle/min_time:2.000/real_time");
    const auto generation = reporter.rates.find("BM_SimulatorGeneration/min_time:2.000/real_time");
    const auto replayed = reporter.rates.find("BM_ControlCycleReplayed/min_time:2.000/real_time");
    // Printed only when both rates exist and the divisor is positive; a filter that runs one
    // benchmark alone prints nothing. 50000 and 200000 pings/s print a ratio of 0.250.
    if (cycle != reporter.rates.end() && generation != reporter.rates.end() && generation->second > 0) {
        std::printf("control cycle: %.0f pings/s, simulator alone: %.0f pings/s, cycle/simulator: %.3f\n",
                    cycle->second, generation->second, cycle->second / generation->second);
    }
    if (replayed != reporter.rates.end() && generation != reporter.rates.end() && generation->second > 0) {
        std::printf("control cycle on replayed blocks: %.0f pings/s, %.1f times the simulator alone\n",
                    replayed->second, replayed->second / generation->second);
    }
    benchmark::Shutdown();
    return 0;
}
