// How fast the simulator makes pings: a ping with both channels and both
// carrier records, on its own and through the SCSI target as the PC's poll
// reads it (status, LF carrier, HF carrier, ping record). The peer is copying
// the same bytes the poll moves, so the ratio says how much of a poll is the
// sounder's own work. The PC's control cycle wants 5,000 pings per second with
// both carriers, so the simulator should make at least 20,000 at every window
// size. Run with --benchmark_counters_tabular=true.

#include "simulator/block_layout.h"
#include "simulator/parameter_defaults.h"
#include "simulator/ping_engine.h"
#include "simulator/simulated_sounder.h"
#include "simulator/sounder_target.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::sim;

constexpr SounderTraits kTraits{SounderModel::HfAndLf, 0x4074, 0x0001};

void MakePings(benchmark::State& state, bool carriers, std::uint32_t range) {
    ParameterBlocks blocks = DefaultParameterBlocks(kTraits);
    blocks.Put(Field::Range, range);
    PingEngine engine(1);
    PingRequest request;
    request.hfCarrier = request.lfCarrier = carriers;
    std::size_t bytes = 0;
    for (auto _ : state) {
        ++request.serial;
        request.recordNumber = static_cast<std::uint16_t>(request.serial);
        request.timeMs += 100;
        const PingOutput out = engine.MakePing(blocks, kTraits, request);
        bytes += out.pingLength + out.hfCarrierLength + out.lfCarrierLength;
        benchmark::DoNotOptimize(engine.PingRecord().data());
    }
    state.counters["pings/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_PingWithBothCarriers(benchmark::State& state) {
    MakePings(state, true, static_cast<std::uint32_t>(state.range(0)));
}
void BM_PingWithoutCarriers(benchmark::State& state) {
    MakePings(state, false, static_cast<std::uint32_t>(state.range(0)));
}

// The poll through the SCSI target, in fast mode: a new ping at every status
// read. A range code of 0xFF keeps the default window (50 m).
void PollThroughTarget(benchmark::State& state, std::uint32_t range) {
    SounderConfig config;
    config.fast = true;
    ManualSimClock clock;
    SimulatedSounder sounder(config, clock);
    if (range != 0xFF && sounder.SetParameter(Field::Range, range) != SetOutcome::Accepted) {
        state.SkipWithError("range refused");
        return;
    }
    SounderScsiTarget target(sounder);
    std::vector<std::uint8_t> buffer(65536);
    std::array<std::uint8_t, 6> cdb{};
    const auto read = [&](std::uint8_t type, std::uint16_t length) {
        cdb = {0x09, 0, type, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 0};
        ScsiCommand c;
        c.cdb = cdb;
        c.direction = ScsiDirection::In;
        c.data = std::span(buffer).first(length);
        return target.Execute(c, {});
    };
    std::size_t bytes = 0;
    bool bothCarriers = true;
    for (auto _ : state) {
        read(2, kStatusBlockSize);
        bothCarriers = bothCarriers && buffer[status_field::kLfCarrierReady] == 1 &&
                       buffer[status_field::kHfCarrierReady] == 1;
        const std::uint16_t ping = static_cast<std::uint16_t>(buffer[4] | buffer[5] << 8);
        const std::uint16_t lf = static_cast<std::uint16_t>(buffer[6] | buffer[7] << 8);
        const std::uint16_t hf = static_cast<std::uint16_t>(buffer[8] | buffer[9] << 8);
        bytes += read(14, lf).transferred;
        bytes += read(15, hf).transferred;
        bytes += read(1, ping).transferred;
        benchmark::DoNotOptimize(buffer.data());
    }
    if (!bothCarriers) state.SkipWithError("a poll found a carrier not ready");
    state.counters["pings/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_PollThroughTarget(benchmark::State& state) { PollThroughTarget(state, 0xFF); }
void BM_PollWithBothCarriers(benchmark::State& state) {
    PollThroughTarget(state, static_cast<std::uint32_t>(state.range(0)));
}

// Peer: moving the bytes of one poll (the three records) with memcpy.
void BM_PeerCopyPollBytes(benchmark::State& state) {
    ParameterBlocks blocks = DefaultParameterBlocks(kTraits);
    PingEngine engine(1);
    PingRequest request;
    request.hfCarrier = request.lfCarrier = true;
    engine.MakePing(blocks, kTraits, request);
    std::vector<std::uint8_t> out(3 * 65536);
    for (auto _ : state) {
        std::size_t at = 0;
        for (const auto record : {engine.LfCarrier(), engine.HfCarrier(), engine.PingRecord()}) {
            std::memcpy(out.data() + at, record.data(), record.size());
            at += record.size();
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["pings/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Range codes 1 (20 m: short carriers at the full rate) and 5 (500 m: the
// longest carrier records); with carriers every window size, 0 (10 m) to
// 8 (5000 m).
BENCHMARK(BM_PingWithBothCarriers)->DenseRange(0, 8);
BENCHMARK(BM_PingWithoutCarriers)->Arg(1)->Arg(5);
BENCHMARK(BM_PollThroughTarget);
BENCHMARK(BM_PollWithBothCarriers)->Arg(1)->Arg(5)->Arg(8);
BENCHMARK(BM_PeerCopyPollBytes);

}  // namespace

BENCHMARK_MAIN();
