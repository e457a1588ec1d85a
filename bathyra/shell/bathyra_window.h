#pragma once
// `bathyra` with its window: a QApplication, the program, the event loop.

#include "bathyra/app/command_line.h"

namespace velmora {

// Returns the exit status: 0 after a normal run, 1 when no sounder was found
// or the bus could not be opened, 2 when there is no display for the window.
int RunBathyraWindow(int& argc, char** argv, const BathyraOptions& options, const char* scsiEnvironment);

}  // namespace velmora
