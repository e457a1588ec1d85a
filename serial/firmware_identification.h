#pragma once
// The identification reply of sentence 00: firmware part numbers and
// versions, the channel frequencies and the setup compilation flags. Two
// layouts: MPM firmware below 2.0 has 4-character frequencies at columns 30
// and 35 and the flag groups at 40 and 44; from 2.0 on the frequencies are 5
// characters at 30 and 36 and the flag groups at 42 and 46.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

struct FirmwareIdentification {
    std::string MpmPartNumber;      // "Q71-" + 5 characters
    std::string MpmVersionText;     // 4 characters
    double MpmVersion = 0;
    std::string PrinterPartNumber;  // "Q71-" + 5 characters
    std::string PrinterVersion;     // 4 characters
    std::string LfFrequencyText, HfFrequencyText;
    double LfFrequency = 0, HfFrequency = 0;  // 0: the channel is not fitted
    std::string CompilationFlags;   // "%.4s %.4sh" of the two groups
    std::int32_t CapabilityFlagsHigh = 0;
    std::int32_t CapabilityFlagsLow = 0;

    bool LfFitted() const { return LfFrequency != 0; }
    bool HfFitted() const { return HfFrequency != 0; }
    // Firmware 4.0 or later.
    bool FirmwareFlag() const { return MpmVersion >= 4.0; }
};

FirmwareIdentification ParseIdentification(std::string_view line);

// Setup compilation flag bits.
namespace setup_flag {
inline constexpr std::int32_t kHighSerialToBcd = 0x0001;
inline constexpr std::int32_t kHighTrimble = 0x0008;
inline constexpr std::int32_t kLowNoCom4 = 0x0001;
inline constexpr std::int32_t kLowSoundingSetup = 0x0004;
inline constexpr std::int32_t kLowPrinter = 0x0010;
inline constexpr std::int32_t kLowHfMultiplexer = 0x0020;
inline constexpr std::int32_t kLowLfMultiplexer = 0x0040;
inline constexpr std::int32_t kLowPhaseStep08 = 0x1000;
inline constexpr std::int32_t kLowPhase254 = 0x2000;
inline constexpr std::int32_t kLowPingerMode = 0x8000;
}  // namespace setup_flag

// Whether a setup sentence exists on a sounder with this identification:
// decided by the flag words and the fitted channels.
bool SentenceAvailable(int number, const FirmwareIdentification& id);

}  // namespace velmora
