#pragma once
// The port a --recorder option names: the emulated recorder (its model and
// stall fault from the option) or a ppdev device. The emulated recorder's
// paper is saved by its owner at the end of the run.

#include "platform/parport/emulated_recorder.h"
#include "platform/parport/ppdev_port.h"
#include "recorder/monotonic_clock.h"
#include "recorder/recorder_option.h"

#include <memory>

namespace velmora {

struct RecorderPortSet {
    std::unique_ptr<EmulatedRecorder> emulated;
    std::unique_ptr<PpdevPort> device;
    ParallelPort* Port() const {
        return emulated ? static_cast<ParallelPort*>(emulated.get()) : static_cast<ParallelPort*>(device.get());
    }
};

RecorderPortSet OpenRecorderPort(const RecorderOption& option);

// The clock the handshake waits on: an emulated recorder answers at once or
// never, so its time-out is measured on virtual time when `virtualTime`; a
// real port always waits in real time.
std::unique_ptr<MonotonicClock> RecorderClockFor(const RecorderOption& option, bool virtualTime);

}  // namespace velmora
