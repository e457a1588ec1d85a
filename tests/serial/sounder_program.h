#pragma once
// soundersim with its bus on `socket` and COM3 on a pseudo-terminal linked at
// `link`, for the tests that run the serial programs against it. Include
// where SOUNDERSIM_PROGRAM names the simulator.

#include "program_run.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

// Starts it with `extra` after the fixed options and waits (bounded) for the
// link; nullptr when the program or its link did not come up.
inline std::unique_ptr<BackgroundProgram> StartSerialSounder(const std::string& socket, const std::string& link,
                                                             const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {SOUNDERSIM_PROGRAM, "--socket=" + socket, "--serial-link=" + link,
                                     "--start-time=10:00:00"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto sounder = std::make_unique<BackgroundProgram>(args);
    if (!sounder->Started() || !WaitForPath(link, std::chrono::seconds(10))) return nullptr;
    return sounder;
}

}  // namespace velmora::test
