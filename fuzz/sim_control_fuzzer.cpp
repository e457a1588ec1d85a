// Text commands on soundersim's control socket, one per line, each answered
// with one line; then the sounder as the PC reads it (status, identification,
// ping and carrier records) with whatever settings and faults the commands
// left, and a COM3 query of every setup sentence.

#include "fuzz/fuzz_input.h"
#include "fuzz/sounder_reset.h"
#include "simulator/com3_interpreter.h"
#include "simulator/control_channel.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "simulator/sounder_config.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velmora::fuzz::AsText({data, size});
    static velmora::sim::ManualSimClock clock;  // one sounder for the process (see sounder_reset.h)
    static velmora::sim::SimulatedSounder sounder(velmora::fuzz::FastSounderConfig(), clock);
    velmora::fuzz::ResetSounder(sounder);
    velmora::sim::ControlChannel control(sounder);

    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const velmora::sim::ControlReply reply = control.Execute(text.substr(at, end - at));
        at = end + 1;
        if (reply.text.find_first_of("\r\n") != std::string::npos) {
            std::fprintf(stderr, "a control answer is more than one line: %s\n", reply.text.c_str());
            std::abort();
        }
        if (reply.quit) break;
    }

    std::array<std::uint8_t, 65536> buffer{};
    for (int ping = 0; ping < 3; ++ping) {
        clock.Advance(250);
        sounder.PingTrigger();
        sounder.ReadStatus(std::span(buffer).first(11));
        sounder.ReadIdentification(std::span(buffer).first(60));
        (void)sounder.ReadPingRecord(buffer);
        (void)sounder.ReadCarrier(true, buffer);
        (void)sounder.ReadCarrier(false, buffer);
    }
    velmora::sim::Com3Interpreter com3(sounder, velmora::sim::ProcessorModule::Main);
    std::string out;
    for (int n = 0; n < 100; ++n) {
        char query[16];
        std::snprintf(query, sizeof query, "$pvmr00,%02d\r\n", n);
        for (const char* c = query; *c; ++c) com3.Feed(static_cast<std::uint8_t>(*c), out);
    }
    return 0;
}
