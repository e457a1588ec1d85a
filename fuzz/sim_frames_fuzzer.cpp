// Frames on the SCSI bus socket. The input is a stream of frames (4-byte
// length prefix, payload) as a PC program sends them to soundersim: each is
// answered by the simulator's frame server against the simulated sounder, and
// the answer must be a well-formed reply the PC side can read. The same
// payloads are also read as replies, as the PC's socket bus reads what comes
// back.

#include "common/scsi_bus_server.h"
#include "common/scsi_wire.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/sounder_reset.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_bus.h"
#include "simulator/simulated_sounder.h"
#include "simulator/sounder_config.h"
#include "simulator/sounder_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::FuzzInput in(data, size);
    static velmora::sim::ManualSimClock clock;  // one sounder and bus for the process (see sounder_reset.h)
    static velmora::sim::SimulatedSounder sounder(velmora::fuzz::FastSounderConfig(), clock);
    static velmora::sim::SimulatedScsiBus bus(2);
    static const bool attached = bus.Attach(0, 2, std::make_unique<velmora::sim::SounderScsiTarget>(sounder));
    if (!attached) std::abort();
    velmora::fuzz::ResetSounder(sounder);

    velmora::ScsiServeStats stats;
    std::vector<std::uint8_t> transfer;
    std::vector<std::uint8_t> answer;
    while (in.Remaining() >= velmora::kScsiWirePrefixSize) {
        std::array<std::uint8_t, velmora::kScsiWirePrefixSize> prefix{};
        const auto got = in.Bytes(prefix.size());
        std::copy(got.begin(), got.end(), prefix.begin());
        const std::uint32_t length = velmora::ScsiWireFrameLength(prefix);
        if (!velmora::ScsiWireFrameLengthValid(length)) break;  // the server hangs up here
        const auto payload = in.Bytes(length);

        velmora::AnswerScsiWireRequest(bus, payload, transfer, answer, stats);
        if (answer.size() < velmora::kScsiWirePrefixSize ||
            velmora::ScsiWireFrameLength(std::span<const std::uint8_t, velmora::kScsiWirePrefixSize>(
                answer.data(), velmora::kScsiWirePrefixSize)) != answer.size() - velmora::kScsiWirePrefixSize) {
            std::fprintf(stderr, "the answer's length prefix does not match its %zu bytes\n", answer.size());
            std::abort();
        }
        velmora::ScsiWireReply reply;
        if (!velmora::DecodeScsiWireReply(std::span<const std::uint8_t>(answer).subspan(velmora::kScsiWirePrefixSize),
                                          reply)) {
            std::fprintf(stderr, "the simulator's answer is not a reply the PC can read\n");
            std::abort();
        }
        velmora::ScsiWireReply stray;
        (void)velmora::DecodeScsiWireReply(payload, stray);
    }
    return 0;
}
