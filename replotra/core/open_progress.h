#pragma once
// Progress of a long reading (opening a line reads a buffer of pings): the
// window shows a progress window with Cancel, dispatching pending messages at
// every step so that Cancel works; tests script it.

namespace velmora {

class OpenProgress {
public:
    virtual ~OpenProgress() = default;
    virtual void Begin(int total) = 0;
    // `done` of the total are read; false when the user cancelled.
    virtual bool Step(int done) = 0;
    virtual void End() = 0;
};

// Pings read between two progress steps.
inline constexpr int kPingsPerProgressStep = 64;

}  // namespace velmora
