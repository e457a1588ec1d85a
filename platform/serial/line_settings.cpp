/*
 * Checks baud rates against the sounder's list, and derives text and timing from a LineSettings.
 */
#include "platform/serial/line_settings.h"

#include <algorithm>

namespace velmora {

bool IsSounderBaudRate(int baud) {
    return std::find(std::begin(kSerialBaudRates), std::end(kSerialBaudRates), baud) != std::end(kSerialBaudRates);
}

std::string DescribeLineSettings(const LineSettings& s) {
    static constexpr const char* kParity[] = {"none", "odd", "even"};
    std::string text = std::to_string(s.baud) + ", ";
    text += (s.parity >= 0 && s.parity <= 2) ? kParity[s.parity] : "unknown";
    // Any data-bit count other than 8 reads as 7, and any nonzero stop code reads as two stop
    // bits.
    text += s.dataBits == 8 ? ", 8 data, " : ", 7 data, ";
    text += s.stopCode == 0 ? "1 stop" : "2 stop";
    return text;
}

double CharacterMicroseconds(const LineSettings& s) {
    if (s.baud <= 0) return 0;
    const int bits = 1 + (s.dataBits == 7 ? 7 : 8) + (s.parity != 0 ? 1 : 0) + (s.stopCode == 0 ? 1 : 2);
    // Example: 8N1 at 9600 baud is 10 bits, about 1041.7 microseconds. A baud of zero or less
    // gives 0 rather than dividing.
    return bits * 1e6 / s.baud;
}

}  // namespace velmora
