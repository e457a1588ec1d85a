#pragma once
// `replotra --headless send LINE.vmb --recorder SPEC`: the Send Data job
// without a window. SPEC is emulated:PAPER.png[,model=9800|1086|850][,stall=N]
// (the paper is saved at the end) or a ppdev device /dev/parportN[,model=...].
// The display mode, contrast and event annotation come from Replotra's
// profile. Progress and messages go to stderr.

#include <span>
#include <string>
#include <string_view>

namespace velmora {

// True when the arguments ask for the send command (--headless and the operand "send").
bool IsHeadlessSend(std::span<const std::string_view> args);
// Parses and runs it; returns the exit status (2 for wrong usage).
int RunHeadlessSend(std::span<const std::string_view> args);

}  // namespace velmora
