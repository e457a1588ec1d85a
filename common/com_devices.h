#pragma once
// The sounder's serial ports as every COM port dialog shows them: the device
// list (the code is the position), the baud-rate buttons (300 x 2^k) and the
// data/stop and parity choices.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

inline constexpr std::size_t kComDeviceCount = 14;
inline constexpr std::size_t kBaudButtonCount = 8;
inline constexpr int kFirstTrimbleDevice = 11;
inline constexpr int kLastGenericDevice = 10;

std::string_view ComDeviceName(std::size_t code);    // "None" ... "Trimble: 4000SSE"
std::string_view BaudButtonText(std::size_t index);  // "300" ... "38400"
inline constexpr std::array<std::string_view, 2> kDataFormatTexts = {"8 data, 1 stop", "7 data, 2 stop"};
inline constexpr std::array<std::string_view, 3> kParityTexts = {"None", "Odd", "Even"};

// 300 ... 19200 give 0 to 6; any other rate gives 7 (38400).
int BaudIndex(std::uint32_t baud);
// 0 to 7 give 300 ... 38400; any other index gives 19200.
std::uint32_t BaudFromIndex(int index);
// The button of exactly this rate, -1 when no button stands for it.
int BaudButtonOf(std::uint32_t baud);

}  // namespace velmora
