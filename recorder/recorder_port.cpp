/*
 * Turns a parsed recorder option into an owned port and the clock the handshake waits on.
 */
#include "recorder/recorder_port.h"

namespace velmora {

RecorderPortSet OpenRecorderPort(const RecorderOption& option) {
    RecorderPortSet set;
    if (option.emulated) {
        set.emulated = std::make_unique<EmulatedRecorder>(static_cast<RecorderModel>(option.unitType));
        if (option.stallAfter) set.emulated->StopAnsweringAfter(*option.stallAfter);
    } else {
        set.device = std::make_unique<PpdevPort>(option.device);
    }
    return set;
}

std::unique_ptr<MonotonicClock> RecorderClockFor(const RecorderOption& option, bool virtualTime) {
    // Virtual time is chosen only when the port is emulated and the caller asks for it; otherwise
    // the steady real-time clock is used.
    if (option.emulated && virtualTime) return std::make_unique<VirtualClock>();
    return std::make_unique<SteadyClock>();
}

}  // namespace velmora
