#pragma once
// The binary parts of a SEG-Y file: the 400-byte reel header after the card
// image, and the 240-byte header before each trace. Every field is written
// big-endian; fields not named here stay 0.

#include "platform/host/host.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora {

inline constexpr std::size_t kSegYReelHeaderSize = 400;
inline constexpr std::size_t kSegYFileHeaderSize = 3600;  // card image and reel header
inline constexpr std::size_t kSegYTraceHeaderSize = 240;
inline constexpr std::int16_t kSegYFormatInt16 = 3;       // 2-byte two's complement samples

// Reel header offsets, from the start of the file.
namespace segy_reel_field {
inline constexpr std::size_t kLineNumber = 3204;
inline constexpr std::size_t kReelNumber = 3208;
inline constexpr std::size_t kDataTraces = 3212;
inline constexpr std::size_t kAuxiliaryTraces = 3214;
inline constexpr std::size_t kSampleInterval = 3216;
inline constexpr std::size_t kSamplesPerTrace = 3220;
inline constexpr std::size_t kSampleFormat = 3224;
inline constexpr std::size_t kCdpFold = 3226;
inline constexpr std::size_t kMeasurementSystem = 3254;
}  // namespace segy_reel_field

// Trace header offsets.
namespace segy_trace_field {
inline constexpr std::size_t kSequenceInLine = 0;
inline constexpr std::size_t kFieldRecord = 8;
inline constexpr std::size_t kTraceInRecord = 12;
inline constexpr std::size_t kTraceId = 28;
inline constexpr std::size_t kDelay = 108;
inline constexpr std::size_t kSampleCount = 114;
inline constexpr std::size_t kSampleInterval = 116;
inline constexpr std::size_t kYear = 156;
inline constexpr std::size_t kDayOfYear = 158;
inline constexpr std::size_t kHour = 160;
inline constexpr std::size_t kMinute = 162;
inline constexpr std::size_t kSecond = 164;
}  // namespace segy_trace_field

// Header values are two's complement: a 2-byte field holds at most 32767.
inline constexpr std::uint32_t kSegYMaxShortField = 32767;

// The sample interval and the delay of a carrier block's trace.
struct SegYTiming {
    std::uint16_t intervalUs = 0;  // 1000000 / DataRate, truncated
    std::uint16_t delayMs = 0;     // RecordingDelay x 1000 / DataRate, truncated
};

// None when the block cannot be described: a DataRate that is 0, negative or
// not a finite number, or an interval or a delay that does not fit its 2-byte
// field. Computed in single precision, as the files have always been.
std::optional<SegYTiming> CarrierTiming(float dataRate, std::uint32_t recordingDelay);

struct SegYReelValues {
    std::uint32_t lineNumber = 0;
    std::uint32_t reelNumber = 0;
    std::uint16_t intervalUs = 0;
    std::uint16_t samplesPerTrace = 0;
    int workingUnits = 0;  // 0 metres, 1 feet
};

// The 400 bytes from offset 3200 of the file.
void FillReelHeader(const SegYReelValues& values, std::span<std::uint8_t, kSegYReelHeaderSize> out);

struct SegYTraceValues {
    std::uint32_t recordNumber = 0;  // the ping's
    SegYTiming timing;
    std::uint16_t samples = 0;
    LocalDateTime written;           // PC local time when the trace is written
};

void FillTraceHeader(const SegYTraceValues& values, std::span<std::uint8_t, kSegYTraceHeaderSize> out);

}  // namespace velmora
