/*
 * Recognises COM names and maps them onto this host's serial device paths.
 */
#include "platform/serial/com_port_names.h"

#include <cctype>

namespace velmora {

std::optional<int> ComPortNumber(std::string_view name) {
    // Four or five characters allow only one or two digits, so the number cannot overflow.
    if (name.size() < 4 || name.size() > 5) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[static_cast<std::size_t>(i)])) != "COM"[i]) {
            return std::nullopt;
        }
    }
    int number = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    // A leading zero is refused, so "COM01" and "COM0" are not COM names.
    if (name[3] == '0' || number < 1 || number > kComPortCount) return std::nullopt;
    return number;
}

std::string SerialDevicePath(std::string_view name) {
    const auto number = ComPortNumber(name);
    if (!number) return std::string(name);
    // Example: COM3 gives /dev/ttyS2, COM7 gives /dev/ttyUSB2 and COM11 gives /dev/ttyACM0.
    if (*number <= 4) return "/dev/ttyS" + std::to_string(*number - 1);
    if (*number <= 10) return "/dev/ttyUSB" + std::to_string(*number - 5);
    return "/dev/ttyACM" + std::to_string(*number - 11);
}

}  // namespace velmora
