#pragma once
// The pieces of the serial link search that Sernak and Flashor share: the
// order in which line settings are tried, the text shown for each attempt,
// and the PC settings that match a COM3 setup.

#include "platform/serial/line_settings.h"

#include <string>
#include <vector>

namespace velmora {

// The attempts of a search: for pass p (stop code p; 8 data bits in pass 0,
// 7 in passes 1 and 2), the rates from 38400 down to 300, parity even, odd,
// none. Three passes make Sernak's 72 attempts, one pass Flashor's 24.
std::vector<LineSettings> SearchOrder(int passes);

// "Testing 38400, even, 8 data, 1 stop..."
std::string TestingText(const LineSettings& settings);

// The PC settings for COM3 at a rate, parity code and data format: 8 data
// bits and one stop bit for format 0, 7 data bits and two stop bits otherwise.
LineSettings Com3LineSettings(int baud, int parity, int dataFormat);

}  // namespace velmora
