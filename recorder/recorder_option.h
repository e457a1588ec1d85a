#pragma once
// The --recorder option of the headless run:
//   emulated:PAPER.png[,model=9800|1086|850][,stall=N]  the emulated recorder; its
//       paper is saved to PAPER.png at exit; stall=N makes it stop answering after
//       N bytes (to try the time-out)
//   /dev/parportN[,model=...]  a real recorder on a ppdev port
// The model defaults to the EPC 9800.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct RecorderOption {
    bool emulated = false;
    std::string paper;   // emulated: where the paper goes
    std::string device;  // real: the ppdev device
    int unitType = 1;
    std::optional<std::uint64_t> stallAfter;
};

// nullopt with `error` set when the text is not one of the forms above.
std::optional<RecorderOption> ParseRecorderOption(std::string_view text, std::string& error);

}  // namespace velmora
