// Bytes the PC sends to the sounder's COM3 (queries, set sentences, the boot
// monitor's commands and downloads), taken by the simulated sounder's
// interpreter for both processor modules. A set sentence that is taken must
// leave the sounder's blocks readable by the PC.

#include "fuzz/fuzz_input.h"
#include "fuzz/sounder_reset.h"
#include "simulator/com3_interpreter.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "simulator/sounder_config.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static velmora::sim::ManualSimClock clock;  // one sounder for the process (see sounder_reset.h)
    static velmora::sim::SimulatedSounder sounder(velmora::sim::SounderConfig{}, clock);
    velmora::fuzz::ResetSounder(sounder);
    std::string out;
    for (const auto module : {velmora::sim::ProcessorModule::Main, velmora::sim::ProcessorModule::Printer}) {
        velmora::sim::Com3Interpreter com3(sounder, module);
        for (std::size_t i = 0; i < size; ++i) {
            com3.Feed(data[i], out);
            if (out.size() > 65536) out.clear();
        }
        (void)com3.Settings();
    }
    std::array<std::uint8_t, 65536> buffer{};
    sounder.ReadStatus(std::span(buffer).first(11));
    sounder.ReadIdentification(std::span(buffer).first(60));
    sounder.PingTrigger();
    (void)sounder.ReadPingRecord(buffer);
    return 0;
}
