#pragma once
// Faults the simulated sounder can be told to show, to exercise the PC side's
// handling of a misbehaving device.

#include <cstdint>

namespace velmora::sim {

struct FaultSettings {
    // The identification answers with IdValid 0 this many times first.
    std::uint32_t idInvalidReads = 0;
    // The status block announces the ping record this many bytes longer than
    // it is (negative: shorter); the record itself is unchanged.
    std::int32_t announceDelta = 0;
    // The ping record is this many bytes longer than the status block
    // announces, and the sounder pushes all of it: a read of the announced
    // length ends in a data overrun.
    std::uint32_t overlongBytes = 0;
    // This many carrier record reads (LF or HF) end in a hardware error after
    // part of the record was transferred.
    std::uint32_t carrierReadFailures = 0;
    // Every command completes this much later.
    std::uint32_t commandDelayMs = 0;
    // Socket side (soundersim): the connection is dropped after this many
    // requests, before the reply to the last one. 0: never.
    std::uint32_t dropAfterRequests = 0;
};

}  // namespace velmora::sim
