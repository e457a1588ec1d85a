// A 200 kB tag-file download to the main processor module through the
// simulated COM3 on a pseudo-terminal, paced at the real character rate of
// 38400 baud: boot monitor, "/DT", the file in 99-byte chunks, "/GT", the new
// firmware's prompt and identification. Its peer is the wire time of every
// byte exchanged, counted by the simulator (10 bits per character); the
// simulated sounder has no waits of its own. Counter `ratio` = elapsed / wire
// time; the target is at most 1.2. One run: the wire time alone is about 53 s.

#include "platform/host/scripted_host.h"
#include "platform/serial/serial_port.h"
#include "serial/firmware_exchanges.h"
#include "serial/serial_sounder.h"
#include "serial/status_lines.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace velmora;

constexpr int kBaud = 38400;
constexpr std::size_t kFileBytes = 200 * 1024;

std::string WriteTagFile() {
    const auto path = std::filesystem::temp_directory_path() / ("velmora_bench_" + std::to_string(::getpid()) + ".tag");
    std::ofstream out(path, std::ios::binary);
    std::string text = ";VERSION 4.90\r\n";
    // Lines of a typical tag file: 76 characters and CR LF.
    while (text.size() + 78 <= kFileBytes) text += ":" + std::string(75, '7') + "\r\n";
    text += std::string(kFileBytes - text.size() - 2, '0') + "\r\n";
    out << text;
    return path.string();
}

void BM_TagDownload200k38400Paced(benchmark::State& state) {
    sim::SteadySimClock clock;
    sim::SimulatedSounder sounder(sim::SounderConfig{}, clock);
    if (sounder.SetParameter(sim::Field::Com3Baud, kBaud) != sim::SetOutcome::Accepted) {
        state.SkipWithError("COM3 rate refused");
        return;
    }
    sim::PtyCom3Options options;
    options.paced = true;
    sim::PtyCom3 com3(sounder, options);
    SerialPort port;
    std::string error;
    if (!com3.Start(error) || !port.Open(com3.DevicePath(), error) || !port.Apply({kBaud, 8, 0, 0})) {
        state.SkipWithError(("no pseudo-terminal link: " + error).c_str());
        return;
    }
    ScriptedHost host;
    StatusLines status;
    CSerialSounder pc(port, host, status);
    FirmwareExchanges exchanges(pc.Transport(), port, status);
    const std::string path = WriteTagFile();
    DownloadControl control;
    control.identify = [&pc] { return pc.GetPvmr00(); };
    double elapsed = 0;
    std::uint64_t failures = 0;
    int failedStep = 0;
    const auto before = com3.Counters();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const DownloadResult r = exchanges.DownloadTagFile(ProcessorModule::Main, path, control);
        if (!r.ok) {
            ++failures;
            failedStep = static_cast<int>(r.step);
        }
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto after = com3.Counters();
    std::filesystem::remove(path);
    const double bytes = static_cast<double>((after.bytesIn - before.bytesIn) + (after.bytesOut - before.bytesOut));
    const double wire = bytes * 10.0 / kBaud;
    state.counters["bytes"] = bytes;
    state.counters["wire_s"] = wire;
    state.counters["ratio"] = wire > 0 ? elapsed / wire : 0;
    state.counters["failures"] = static_cast<double>(failures);
    if (failures != 0) state.SkipWithError(("the download failed at step " + std::to_string(failedStep)).c_str());
}

BENCHMARK(BM_TagDownload200k38400Paced)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
