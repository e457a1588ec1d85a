/*
 * Builds the list of line settings a serial link search tries, the "Testing ..." text for each
 * attempt, and the PC settings that match a COM3 setup. TestingText describes any entry that
 * SearchOrder produces.
 */
#include "serial/link_search.h"

namespace velmora {

std::vector<LineSettings> SearchOrder(int passes) {
    static constexpr int kRates[] = {38400, 19200, 9600, 4800, 2400, 1200, 600, 300};
    static constexpr int kParities[] = {2, 1, 0};
    std::vector<LineSettings> order;
    // Passes above three are ignored, so 5 passes gives the same 72 entries as 3, and zero or a
    // negative count gives an empty list. Each pass adds 8 rates × 3 parities = 24 entries.
    for (int pass = 0; pass < passes && pass < 3; ++pass) {
        for (int baud : kRates) {
            for (int parity : kParities) order.push_back({baud, pass == 0 ? 8 : 7, parity, pass});
        }
    }
    return order;
}

std::string TestingText(const LineSettings& settings) {
    std::string text = "Testing ";
    // A rate the sounder does not use prints as "unknown" rather than its number.
    text += IsSounderBaudRate(settings.baud) ? std::to_string(settings.baud) + ", " : std::string("unknown, ");
    switch (settings.parity) {
    case 1: text += "odd, "; break;
    case 2: text += "even, "; break;
    default: text += "none, "; break;
    }
    text += settings.dataBits == 8 ? "8 data, " : "7 data, ";
    // Any nonzero stop code prints as two stop bits, so passes 1 and 2 both read "2 stop".
    text += settings.stopCode == 0 ? "1 stop" : "2 stop";
    return text + "...";
}

LineSettings Com3LineSettings(int baud, int parity, int dataFormat) {
    if (dataFormat == 0) return {baud, 8, parity, 0};
    // Any nonzero data format, not just 1, selects 7 data bits with stop code 2.
    return {baud, 7, parity, 2};
}

}  // namespace velmora
