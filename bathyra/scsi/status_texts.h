#pragma once
// The texts shown for the SCSI manager's status codes, the host adapter and
// target status, and the sense data of a failed command.

#include <cstdint>
#include <string_view>

namespace velmora {

std::string_view AspiStatusText(std::uint32_t status);
std::string_view HostAdapterStatusText(std::uint32_t status);
// Only the low 8 bits of the code count.
std::string_view TargetStatusText(std::uint32_t status);
std::string_view SenseKeyText(std::uint32_t senseKey);
std::string_view AdditionalSenseCodeText(std::uint32_t code);

}  // namespace velmora
