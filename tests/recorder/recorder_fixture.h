#pragma once
// A recorder on the emulated port with the scripted host and a virtual clock.

#include "platform/host/scripted_host.h"
#include "platform/parport/emulated_recorder.h"
#include "recorder/recorder.h"

#include <vector>

namespace velmora {

struct RecorderRig {
    explicit RecorderRig(int unitType)
        : port(static_cast<RecorderModel>(unitType)), recorder(host, clock) {
        recorder.SetPort(&port);
        recorder.SetUnitType(unitType);
    }
    ScriptedHost host;
    VirtualClock clock;
    EmulatedRecorder port;
    CRecorder recorder;
};

inline std::vector<std::uint8_t> Samples(std::uint8_t value) {
    return std::vector<std::uint8_t>(kRecorderSamples, value);
}

}  // namespace velmora
