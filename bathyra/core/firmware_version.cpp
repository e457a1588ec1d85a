/*
 * Reads the number at the start of the firmware's version text and compares it with the 4.0
 * minimum. It also builds the warning text shown for older firmware.
 */
#include "bathyra/core/firmware_version.h"

#include <charconv>
#include <cstdio>

namespace velmora {

double FirmwareVersionNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // std::from_chars accepts no leading plus sign, so the sign is read here and applied to the
    // parsed magnitude.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0.0;
    const char* first = text.data() + i;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // No digits or a parse error give 0, which fails the minimum check.
    if (error != std::errc() || end == first) return 0.0;
    return negative ? -value : value;
}

bool IsSupportedFirmwareVersion(std::string_view text) {
    return FirmwareVersionNumber(text) >= kMinimumFirmwareVersion;
}

std::string UnsupportedFirmwareWarning() {
    char text[256];
    // Formats into a 256-byte buffer; %4.2f prints the minimum as "4.00".
    std::snprintf(text, sizeof text,
                  "Warning: The version of firmware detected in the Echosounder is unsupport by this application.  "
                  "Please upgrade the firmware to Q71-50500 V%4.2f or higher.",
                  kMinimumFirmwareVersion);
    return text;
}

}  // namespace velmora
