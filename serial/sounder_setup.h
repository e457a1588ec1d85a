#pragma once
// The sounder's setup as the serial sentences carry it: one 32-bit signed
// integer per numeric reply field and a character array per text field, in
// sentence order. Two instances live in CSerialSounder: current (as last read)
// and desired (to be sent).

#include <array>
#include <cstdint>

namespace velmora {

// Text fields hold their longest text plus a terminating 0.
inline constexpr std::size_t kVanityBannerSize = 37;   // up to 32 characters sent, 36 kept
inline constexpr std::size_t kUpperBannerSize = 81;    // up to 72 characters sent, 80 kept
inline constexpr std::size_t kPreambleSize = 21;       // up to 16 characters sent, 20 kept

struct SounderSetup {
    std::int32_t Units = 0;                                   // 01
    std::int32_t Range = 0;                                   // 04
    std::int32_t AutoPhase = 0, Phase = 0;                    // 05
    std::int32_t HfOnFlag = 0, HfPower = 0;                   // 06
    std::int32_t HfAgc = 0, HfGain = 0;                       // 07
    std::int32_t HfPulse = 0;                                 // 08
    std::int32_t LfOnFlag = 0, LfPower = 0;                   // 09
    std::int32_t LfAgc = 0, LfGain = 0;                       // 10
    std::int32_t LfPulse = 0;                                 // 11
    std::int32_t HfDraft = 0, LfDraft = 0;                    // 12
    std::int32_t SoundSpeed = 0;                              // 13
    std::int32_t GateWidth = 0;                               // 14
    std::int32_t HfTxBlank = 0, LfTxBlank = 0;                // 15
    std::int32_t AlarmTrigger = 0, AlarmDepth = 0, AlarmSound = 0;  // 16
    std::int32_t Com1Device = 0, Com1Baud = 0, Com1Parity = 0, Com1DataFormat = 0, Com1Loopthru = 0;  // 17
    std::int32_t Com2Device = 0, Com2Baud = 0, Com2Parity = 0, Com2DataFormat = 0, Com2Loopthru = 0;  // 18
    std::int32_t Com3Baud = 0, Com3Parity = 0, Com3DataFormat = 0;                                     // 19
    std::int32_t Com4Device = 0, Com4Baud = 0, Com4Parity = 0, Com4DataFormat = 0, Com4Loopthru = 0;  // 20
    std::array<char, kVanityBannerSize> VanityBanner{};       // 21
    std::int32_t PrintingOn = 0, PaperSpeed = 0;              // 22
    std::int32_t ContrastMode = 0, ManualContrast = 0;        // 23
    std::int32_t GateOverlay = 0, HeaveOverlay = 0, CorrectedOverlay = 0, CorrectedOffset = 0,
                 TxBlankOverlay = 0, TxBlanking = 0;          // 24
    std::int32_t GraphFormat = 0, GridFormat = 0, FontSize = 0;  // 25
    std::array<char, kUpperBannerSize> UpperBanner1{};        // 26
    std::array<char, kUpperBannerSize> UpperBanner2{};        // 27
    std::int32_t Value28a = 0, Value28b = 0, Value28c = 0;    // 28
    std::int32_t JulianDate = 0, Day = 0, Month = 0, Year = 0;  // 29 (sent as Julian, year, month, day)
    std::int32_t DepthLogFlag = 0, DepthLogFormatLSW = 0, DepthLogFormatMSW = 0;  // 30
    std::array<char, kPreambleSize> PreambleString{};         // 30
    std::int32_t LogRate = 0;                                 // 31
    std::int32_t HfMuxCode = 0, LfMuxCode = 0;                // 32
    std::int32_t TVG = 0;                                     // 33
    std::int32_t EventNumber = 0, TimedEventMarks = 0, EventMarkInterval = 0, FixFormat = 0;  // 34
    std::int32_t SyncModeFlag = 0;                            // 35
    std::int32_t PrimaryChannel = 0;                          // 36
    std::int32_t PingerModeFlag = 0;                          // 37
    std::int32_t MinDepth = 0, MaxDepth = 0;                  // 40
    std::int32_t HfSensitivity = 0, LfSensitivity = 0;        // 41
    std::int32_t HfProcessingGain = 0, LfProcessingGain = 0;  // 42
};

// Copies a text into a field: at most `size - 1` bytes, always 0-terminated.
template <std::size_t N>
void SetText(std::array<char, N>& field, const char* text) {
    std::size_t i = 0;
    for (; text && text[i] != '\0' && i + 1 < N; ++i) field[i] = text[i];
    for (; i < N; ++i) field[i] = '\0';
}

}  // namespace velmora
