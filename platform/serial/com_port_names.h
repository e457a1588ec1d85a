#pragma once
// The sounder programs name ports "COM1".."COM15". On this host they stand for
// the serial devices: COM1..COM4 the on-board ports /dev/ttyS0..3, COM5..COM10
// USB serial adapters /dev/ttyUSB0..5, COM11..COM15 USB modem-class adapters
// /dev/ttyACM0..4. Any other name is taken as a device path as it stands, so a
// pseudo-terminal (or a symlink to one) can be named directly.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr int kComPortCount = 15;

// 1..15 for "COM1".."COM15" (any letter case), nullopt for other names.
std::optional<int> ComPortNumber(std::string_view name);
// The device path for a COM name, or the name itself when it is not one.
std::string SerialDevicePath(std::string_view name);

}  // namespace velmora
