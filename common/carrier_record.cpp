/*
 * Reads carrier-record header fields and samples at fixed offsets, checking each against the span
 * so a short record yields zeros instead of a read past its end. Sample access is bounded by
 * SampleCount, the smaller of what the length field announces and what the span holds.
 */
#include "common/carrier_record.h"

#include "common/byte_order.h"

#include <algorithm>

namespace velmora {

std::uint8_t CarrierRecordView::RecordId() const {
    return m_record.size() > carrier_field::kRecordId ? m_record[carrier_field::kRecordId] : 0;
}

std::uint8_t CarrierRecordView::ChannelIdentifier() const {
    return m_record.size() > carrier_field::kChannelIdentifier ? m_record[carrier_field::kChannelIdentifier] : 0;
}

std::uint16_t CarrierRecordView::RecordLength() const {
    // A two-byte field needs bytes at offset and offset + 1, hence the size >= offset + 2 test
    // rather than size > offset.
    return m_record.size() >= carrier_field::kRecordLength + 2 ? LoadU16LE(&m_record[carrier_field::kRecordLength])
                                                               : 0;
}

std::uint16_t CarrierRecordView::RecordNumber() const {
    return m_record.size() >= carrier_field::kRecordNumber + 2 ? LoadU16LE(&m_record[carrier_field::kRecordNumber])
                                                               : 0;
}

float CarrierRecordView::DataRate() const {
    return m_record.size() >= carrier_field::kDataRate + 4 ? LoadF32LE(&m_record[carrier_field::kDataRate]) : 0.0f;
}

std::int32_t CarrierRecordView::RecordingDelay() const {
    return m_record.size() >= carrier_field::kRecordingDelay + 4
               ? LoadI32LE(&m_record[carrier_field::kRecordingDelay])
               : 0;
}

std::size_t CarrierRecordView::AnnouncedSampleCount() const {
    const std::size_t length = RecordLength();
    // Example: length 20 gives (20 - 14) / 2 = 3 samples; an odd leftover byte is dropped, so 21
    // also gives 3.
    return length < kCarrierHeaderSize ? 0 : (length - kCarrierHeaderSize) / 2;
}

std::size_t CarrierRecordView::SampleCount() const {
    const std::size_t inSpan = m_record.size() < kCarrierHeaderSize ? 0 : (m_record.size() - kCarrierHeaderSize) / 2;
    // Example: the length announces 100 samples but the span holds 14 + 50 bytes, so 25 samples
    // can be read.
    return std::min(AnnouncedSampleCount(), inSpan);
}

bool CarrierRecordView::Fits() const {
    const std::size_t length = RecordLength();
    // Fits can be false while SampleCount is nonzero, when the length runs past the span.
    return length >= kCarrierHeaderSize && length <= m_record.size();
}

std::int16_t CarrierRecordView::Sample(std::size_t i) const {
    // Sample i lies at byte 14 + 2i, and the check against SampleCount keeps both of its bytes
    // inside the span.
    return i < SampleCount() ? LoadI16LE(&m_record[carrier_field::kSamples + 2 * i]) : 0;
}

std::span<const std::uint8_t> CarrierRecordView::SampleBytes() const {
    const std::size_t count = SampleCount();
    return count == 0 ? std::span<const std::uint8_t>() : m_record.subspan(carrier_field::kSamples, 2 * count);
}

}  // namespace velmora
