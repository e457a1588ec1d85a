#pragma once
// What a test of Sernak's window starts from: the simulated sounder with its
// COM3 on a pty (started), a temporary folder for the profile and the files,
// and Sernak's window host answering message boxes, questions and file
// choosers from a script.

#include "platform/host/scripted_host.h"
#include "sernak/shell/sernak_host.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"
#include "support/temp_dir.h"

#include <string>

namespace velmora::test {

struct SernakWindowRig {
    SernakWindowRig() {
        started = com3.Start(error);
        host.SetAnswers(&answers);
    }
    ~SernakWindowRig() { host.SetAnswers(nullptr); }
    SernakWindowRig(const SernakWindowRig&) = delete;
    SernakWindowRig& operator=(const SernakWindowRig&) = delete;

    std::string ProfilePath() const { return dir.file("Sernak.ini"); }

    sim::SteadySimClock clock;
    sim::SimulatedSounder sounder{sim::SounderConfig{}, clock};
    sim::PtyCom3 com3{sounder, {}};
    bool started = false;  // COM3's pty is up; `error` says why not
    std::string error;
    TempDir dir;
    ScriptedHost answers;
    SernakHost host;
};

}  // namespace velmora::test
