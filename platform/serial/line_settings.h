#pragma once
// The four line settings a serial link is run at, with the sounder's codes:
// parity 0 none, 1 odd, 2 even; stop code 0 one stop bit, 1 one and a half
// (two on this host, which has no 1.5), 2 two stop bits.

#include <string>

namespace velmora {

struct LineSettings {
    int baud = 19200;
    int dataBits = 8;  // 8 or 7
    int parity = 0;
    int stopCode = 0;
    bool operator==(const LineSettings&) const = default;
};

// The rates the sounder's ports run at.
inline constexpr int kSerialBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

bool IsSounderBaudRate(int baud);
// "38400, even, 8 data, 1 stop": for messages and logs.
std::string DescribeLineSettings(const LineSettings& settings);
// Microseconds one character takes on the wire: start bit, data bits, parity
// and stop bits. The sounder's 8N1 and 7E2 frames are both 10 bits.
double CharacterMicroseconds(const LineSettings& settings);

}  // namespace velmora
