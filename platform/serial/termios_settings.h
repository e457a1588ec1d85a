#pragma once
// Pure termios arithmetic for the sounder's link: the raw mode every reply
// depends on, the speed constants, and the check of what a device kept after
// the settings were applied.

#include "platform/serial/line_settings.h"

#include <optional>
#include <termios.h>

namespace velmora {

// The termios speed constant of a sounder rate; nullopt for any other rate
// (never B0, which would hang the line up).
std::optional<speed_t> SpeedConstant(int baud);
// The rate of a speed constant, 0 when it is not one of the sounder's.
int BaudOfSpeed(speed_t speed);

// `base` turned into the link's mode: raw (no echo, no canonical lines, no CR
// to LF), receiver on, modem lines ignored, no hardware or software flow
// control, one byte per read with a 200 ms read time-out (VMIN 0, VTIME 2),
// and the four line settings. Stop code 1 (one and a half) becomes two stop
// bits. False when the rate is not one of the sounder's.
bool MakeLinkTermios(const LineSettings& settings, termios& base);

// Whether `got` (read back after applying `wanted`) runs the link as asked.
// A pseudo-terminal keeps the rate, the stop bits and the raw mode but forces
// 8 data bits and clears parity on every change, so for one those two are not
// judged; a real port must keep them too.
bool SettingsKept(const termios& wanted, const termios& got, bool pseudoTerminal);

}  // namespace velmora
