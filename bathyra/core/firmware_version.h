#pragma once
// The sounder's firmware version check: the identification block's MPM
// version text as a number, and the warning for firmware that is too old.

#include <string>
#include <string_view>

namespace velmora {

inline constexpr double kMinimumFirmwareVersion = 4.0;

// The decimal number at the start of the text, after leading blanks, as the C
// library's atof reads it; 0 when the text does not start with a number.
double FirmwareVersionNumber(std::string_view text);
bool IsSupportedFirmwareVersion(std::string_view text);
// "Warning: The version of firmware detected ... V4.00 or higher."
std::string UnsupportedFirmwareWarning();

}  // namespace velmora
