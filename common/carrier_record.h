#pragma once
// The carrier data record: the raw receiver samples of one channel for one ping,
// a 14-byte header and signed 16-bit little-endian samples.
//
// CarrierRecordView reads it from a byte span and never reads past that span:
// header fields beyond the end read as 0, and only the samples that lie wholly
// inside both the record length and the span can be read.

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

inline constexpr std::uint8_t kCarrierRecordId = 0xC1;
inline constexpr std::size_t kCarrierHeaderSize = 14;
// The receive buffer for one channel's carrier record.
inline constexpr std::size_t kCarrierBufferSize = 65536;
// The most samples a 16-bit record length can describe.
inline constexpr std::size_t kMaxCarrierSamples = (0xFFFF - kCarrierHeaderSize) / 2;

namespace carrier_field {
inline constexpr std::size_t kRecordId = 0;
inline constexpr std::size_t kChannelIdentifier = 1;
inline constexpr std::size_t kRecordLength = 2;
inline constexpr std::size_t kRecordNumber = 4;
inline constexpr std::size_t kDataRate = 6;
inline constexpr std::size_t kRecordingDelay = 10;
inline constexpr std::size_t kSamples = 14;
}  // namespace carrier_field

class CarrierRecordView {
public:
    explicit CarrierRecordView(std::span<const std::uint8_t> record) : m_record(record) {}

    std::span<const std::uint8_t> Bytes() const { return m_record; }

    std::uint8_t RecordId() const;
    bool IsCarrierData() const { return RecordId() == kCarrierRecordId; }
    std::uint8_t ChannelIdentifier() const;
    std::uint16_t RecordLength() const;  // total bytes, header included
    std::uint16_t RecordNumber() const;
    float DataRate() const;              // samples per second
    std::int32_t RecordingDelay() const;  // delay of the first sample, in samples

    // (RecordLength - 14) / 2, or 0 when the length is below the header's.
    std::size_t AnnouncedSampleCount() const;
    // The samples that can be read: the announced ones that lie inside the span.
    std::size_t SampleCount() const;
    // True when the record length covers the header and lies inside the span.
    bool Fits() const;
    // Sample i, or 0 when i is not below SampleCount().
    std::int16_t Sample(std::size_t i) const;
    // The readable samples as raw little-endian bytes (2 x SampleCount()).
    std::span<const std::uint8_t> SampleBytes() const;

private:
    std::span<const std::uint8_t> m_record;
};

}  // namespace velmora
