#pragma once
// The seam between the sentence protocol and a serial device: one byte per
// read within the read time-out, whole writes, purge of what was received.

#include <cstdint>
#include <span>

namespace velmora {

enum class ReadOutcome {
    Byte,      // one byte arrived
    Empty,     // the read time-out passed without a byte
    LinkLost,  // the device went away (hang-up, I/O error), or the port is closed
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Empty;
    std::uint8_t byte = 0;
};

class SerialChannel {
public:
    virtual ~SerialChannel() = default;
    virtual ReadResult ReadByte() = 0;
    // True when every byte was written.
    virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
    virtual void PurgeInput() = 0;
    // The character time at the current settings, for bounds on waits.
    virtual double CharacterMicros() const = 0;
    // True once the device went away (the link is lost until reopened).
    virtual bool LinkLost() const = 0;
};

}  // namespace velmora
