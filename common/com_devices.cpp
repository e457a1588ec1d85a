/*
 * Maps device codes to display names and baud rates to button indexes through fixed tables.
 * Out-of-range inputs get an empty name, a default rate or a sentinel index.
 */
#include "common/com_devices.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, kComDeviceCount> kDevices = {
    "None",           "VMR: Remote",    "NMEA: $GPGLL", "NMEA: $GPGGA",  "TSS: 3xx",
    "TSS DMS: TSS1",  "Innerspace 443", "Seatex: MRU",  "Generic #1",    "Generic #2",
    "Generic #3",     "Trimble: TANS",  "Trimble: Pathfinder", "Trimble: 4000SSE",
};
constexpr std::array<std::uint32_t, kBaudButtonCount> kBauds = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
constexpr std::array<std::string_view, kBaudButtonCount> kBaudTexts = {"300",  "600",  "1200",  "2400",
                                                                      "4800", "9600", "19200", "38400"};
constexpr std::uint32_t kUnselectedBaud = 19200;

}  // namespace

std::string_view ComDeviceName(std::size_t code) { return code < kDevices.size() ? kDevices[code] : ""; }
std::string_view BaudButtonText(std::size_t index) { return index < kBaudTexts.size() ? kBaudTexts[index] : ""; }

int BaudIndex(std::uint32_t baud) {
    // The loop stops before the last entry, so both 38400 and any unlisted rate map to index 7,
    // the last button.
    for (std::size_t i = 0; i + 1 < kBauds.size(); ++i) {
        if (kBauds[i] == baud) return static_cast<int>(i);
    }
    return 7;
}

std::uint32_t BaudFromIndex(int index) {
    // An index outside 0-7 gives 19200.
    return index >= 0 && index < static_cast<int>(kBauds.size()) ? kBauds[static_cast<std::size_t>(index)]
                                                                  : kUnselectedBaud;
}

int BaudButtonOf(std::uint32_t baud) {
    // Unlike BaudIndex, this checks all eight rates and returns -1 for a rate not in the table.
    for (std::size_t i = 0; i < kBauds.size(); ++i) {
        if (kBauds[i] == baud) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace velmora
