/*
 * Computes the timing of a carrier block's trace and writes the SEG-Y reel and trace headers into
 * fixed-size buffers. Each fill clears its buffer first, then stores the named fields big-endian.
 * The reel header's offsets count from the start of the file and are shifted back by the 3200-byte
 * card image.
 */
#include "bathyra/recording/segy_headers.h"

#include "common/byte_order.h"

#include <algorithm>
#include <cmath>

namespace velmora {

std::optional<SegYTiming> CarrierTiming(float dataRate, std::uint32_t recordingDelay) {
    if (!std::isfinite(dataRate) || dataRate <= 0.0f) return std::nullopt;
    // For example, a data rate of 40000 gives an interval of 25 µs, and a recording delay of 2000
    // gives 2000 × 1000 / 40000 = 50 ms. The delay product is formed in 64 bits before it becomes
    // a float.
    const float interval = 1000000.0f / dataRate;
    const float delay = static_cast<float>(std::uint64_t{recordingDelay} * 1000) / dataRate;
    // The tests are written as negated less-than, so a NaN or infinite result fails them too.
    // Values up to just under 32768 pass, and the casts truncate them to at most 32767.
    if (!(interval < kSegYMaxShortField + 1.0f) || !(delay < kSegYMaxShortField + 1.0f)) return std::nullopt;
    return SegYTiming{static_cast<std::uint16_t>(interval), static_cast<std::uint16_t>(delay)};
}

void FillReelHeader(const SegYReelValues& values, std::span<std::uint8_t, kSegYReelHeaderSize> out) {
    using namespace segy_reel_field;
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    // The offsets count from the start of the file; the reel header begins at 3200.
    const auto at = [&out](std::size_t offset) { return out.data() + (offset - 3200); };
    StoreU32BE(at(kLineNumber), values.lineNumber);
    StoreU32BE(at(kReelNumber), values.reelNumber);
    // One data trace, no auxiliary traces and a fold of 1 are fixed; only line, reel, timing,
    // sample count and units vary.
    StoreU16BE(at(kDataTraces), 1);
    StoreU16BE(at(kAuxiliaryTraces), 0);
    StoreU16BE(at(kSampleInterval), values.intervalUs);
    StoreU16BE(at(kSamplesPerTrace), values.samplesPerTrace);
    StoreU16BE(at(kSampleFormat), kSegYFormatInt16);
    StoreU16BE(at(kCdpFold), 1);
    // Working units 0 (metres) and 1 (feet) are stored as 1 and 2.
    StoreU16BE(at(kMeasurementSystem), static_cast<std::uint16_t>(values.workingUnits + 1));
}

void FillTraceHeader(const SegYTraceValues& values, std::span<std::uint8_t, kSegYTraceHeaderSize> out) {
    using namespace segy_trace_field;
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    std::uint8_t* p = out.data();
    // The ping's record number fills both the sequence-in-line and the field-record numbers, with
    // a single trace in each record.
    StoreU32BE(p + kSequenceInLine, values.recordNumber);
    StoreU32BE(p + kFieldRecord, values.recordNumber);
    StoreU32BE(p + kTraceInRecord, 1);
    StoreU16BE(p + kTraceId, 1);
    StoreU16BE(p + kDelay, values.timing.delayMs);
    StoreU16BE(p + kSampleCount, values.samples);
    StoreU16BE(p + kSampleInterval, values.timing.intervalUs);
    // Each date and time part is narrowed to 16 bits.
    StoreU16BE(p + kYear, static_cast<std::uint16_t>(values.written.year));
    StoreU16BE(p + kDayOfYear, static_cast<std::uint16_t>(values.written.dayOfYear));
    StoreU16BE(p + kHour, static_cast<std::uint16_t>(values.written.hour));
    StoreU16BE(p + kMinute, static_cast<std::uint16_t>(values.written.minute));
    StoreU16BE(p + kSecond, static_cast<std::uint16_t>(values.written.second));
}

}  // namespace velmora
