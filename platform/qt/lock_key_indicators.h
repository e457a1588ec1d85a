#pragma once
// The lock-key indicators at the right end of a main window's status bar:
// "CAP", "NUM" and "SCRL", shown disabled, since a portable program cannot
// read the lock keys' states.

class QStatusBar;

namespace velmora {

void AddLockKeyIndicators(QStatusBar& bar);

}  // namespace velmora
