#pragma once
// The serial devices this host really has, from sysfs: the entries of
// /sys/class/tty with a device behind them (virtual consoles and
// pseudo-terminals have none), leaving out 8250 ports without a UART (type 0).
// On-board ports first, then USB serial and USB modem-class adapters, then any
// other, each group in the order of its numbers: ttyS0, ttyS1, ttyS10,
// ttyUSB0, ttyACM0, ttyAMA0.

#include <string>
#include <vector>

namespace velmora {

// Device paths (`devRoot` + "/" + name). The roots are parameters so a test
// can give a tree of its own.
std::vector<std::string> ListSerialDevices(const std::string& sysClassTty = "/sys/class/tty",
                                           const std::string& devRoot = "/dev");

}  // namespace velmora
