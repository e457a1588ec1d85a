/*
 * Tests CarrierRecordView's decoding of a carrier record, a 14-byte header followed by
 * little-endian 16-bit samples, using records built by MakeCarrierRecord and BuildCarrierRecord.
 * The view is bounded both by the record's own length field and by the span it is given. Any
 * header field or sample lying outside either bound reads as zero. The builder refuses sample
 * counts above kMaxCarrierSamples and output buffers that are too small.
 */
#include "common/carrier_record.h"
#include "common/record_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmora {
namespace {

TEST(CarrierRecord, EveryFieldRoundTripsThroughTheView) {
    const std::array<std::int16_t, 5> samples = {0, 1, -1, std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()};
    CarrierRecordFields fields;
    fields.channelIdentifier = 0x81;
    fields.recordNumber = 0x1234;
    fields.dataRate = 25000.5f;
    fields.recordingDelay = -250;
    fields.samples = samples;
    const std::vector<std::uint8_t> bytes = MakeCarrierRecord(fields);
    // 14 header bytes plus 5 samples of 2 bytes each.
    ASSERT_EQ(bytes.size(), 14u + 10u);

    const CarrierRecordView r(bytes);
    // The builder writes 0xC1 as the record identifier without being told, and the view's
    // IsCarrierData accepts it.
    EXPECT_EQ(r.RecordId(), 0xC1);
    EXPECT_TRUE(r.IsCarrierData());
    EXPECT_EQ(r.ChannelIdentifier(), 0x81);
    // No record length was set, so the builder fills in the built size, 24.
    EXPECT_EQ(r.RecordLength(), 24);
    EXPECT_EQ(r.RecordNumber(), 0x1234);
    EXPECT_EQ(r.DataRate(), 25000.5f);
    EXPECT_EQ(r.RecordingDelay(), -250);
    EXPECT_TRUE(r.Fits());
    ASSERT_EQ(r.SampleCount(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(r.Sample(i), samples[i]) << i;
    }
    // Index 5 is one past the five samples and reads as 0 rather than failing.
    EXPECT_EQ(r.Sample(5), 0);
    // Samples are little-endian: -1 is FF FF, the minimum 00 80.
    EXPECT_EQ(bytes[14 + 4], 0xFF);
    // The minimum, -32768, is 0x8000, so the fourth sample's bytes are 00 then 80 at offsets 14 +
    // 6 and 14 + 7.
    EXPECT_EQ(bytes[14 + 7], 0x80);
    // The sample span points into the record's own bytes, at offset 14.
    EXPECT_EQ(r.SampleBytes().data(), bytes.data() + 14);
    EXPECT_EQ(r.SampleBytes().size(), 10u);
}

// Announced is (length field - 14) / 2, rounded down, or 0 below 14. Readable is the smaller of
// that and (span - 14) / 2. Fits holds only when the length field is at least 14 and no longer
// than the span. Example: a field of 0xFFFF announces (65535 - 14) / 2 = 32760, but a span of 214
// leaves 100 readable.
TEST(CarrierRecord, SamplesAreBoundedByTheLengthFieldAndTheSpan) {
    struct Case {
        std::size_t spanLength;
        std::uint16_t lengthField;
        std::size_t announced;
        std::size_t readable;
        bool fits;
    };
    const Case cases[] = {
        {14 + 200, 14 + 200, 100, 100, true},   // as built
        {14 + 200, 14 + 100, 50, 50, true},     // length field shorter than the span
        {14 + 200, 14 + 101, 50, 50, true},     // an odd byte is no sample
        {14 + 200, 14 + 400, 200, 100, false},  // length field past the span
        {14 + 200, 0xFFFF, 32760, 100, false},
        {14 + 200, 13, 0, 0, false},            // shorter than the header
        {14 + 200, 0, 0, 0, false},
        {15, 14 + 200, 100, 0, false},          // span cut inside the first sample
    };
    std::vector<std::int16_t> samples(100);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(i * 300 - 15000);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "span " << c.spanLength << " length field " << c.lengthField);
        CarrierRecordFields fields;
        fields.samples = samples;
        // Overrides the length field the builder would otherwise compute, so the header can
        // disagree with the real size.
        fields.recordLength = c.lengthField;
        std::vector<std::uint8_t> bytes = MakeCarrierRecord(fields);
        bytes.resize(c.spanLength);  // exactly sized, so a read past it is caught
        const CarrierRecordView r(bytes);
        EXPECT_EQ(r.AnnouncedSampleCount(), c.announced);
        EXPECT_EQ(r.SampleCount(), c.readable);
        EXPECT_EQ(r.Fits(), c.fits);
        EXPECT_EQ(r.SampleBytes().size(), 2 * c.readable);
        // Reads two past the announced count, so indices beyond either bound are checked to return
        // 0.
        for (std::size_t i = 0; i < c.announced + 2; ++i) {
            EXPECT_EQ(r.Sample(i), i < c.readable ? samples[i] : 0);
        }
    }
}

// Each prefix from 0 to 13 bytes shows where each header field ends: the identifier needs 1 byte,
// the length 4, the record number 6 and the data rate 10. With no samples the built record is
// exactly 14 bytes, which is the length the field reports.
TEST(CarrierRecord, ShortSpansReadZeroHeaderFields) {
    CarrierRecordFields fields;
    fields.recordNumber = 9;
    fields.dataRate = 1000.0f;
    fields.recordingDelay = 250;
    const std::vector<std::uint8_t> bytes = MakeCarrierRecord(fields);
    for (std::size_t length = 0; length < 14; ++length) {
        const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        const CarrierRecordView r(prefix);
        EXPECT_EQ(r.RecordId(), length >= 1 ? 0xC1 : 0);
        EXPECT_EQ(r.RecordLength(), length >= 4 ? 14 : 0);
        EXPECT_EQ(r.RecordNumber(), length >= 6 ? 9 : 0);
        EXPECT_EQ(r.DataRate(), length >= 10 ? 1000.0f : 0.0f);
        EXPECT_EQ(r.RecordingDelay(), 0);  // needs all 14 bytes
        EXPECT_EQ(r.SampleCount(), 0u);
        // No prefix shorter than the 14-byte header ever fits.
        EXPECT_FALSE(r.Fits());
    }
}

TEST(CarrierRecordBuilder, RefusesTooManySamplesOrTooSmallABuffer) {
    std::vector<std::int16_t> samples(kMaxCarrierSamples + 1, 7);
    CarrierRecordFields fields;
    fields.samples = samples;
    // One sample over the limit makes the size 0, and the vector form returns an empty record
    // instead of a truncated one.
    EXPECT_EQ(CarrierRecordSize(fields), 0u);
    EXPECT_TRUE(MakeCarrierRecord(fields).empty());

    fields.samples = std::span(samples).first(kMaxCarrierSamples);
    std::vector<std::uint8_t> buffer(kCarrierBufferSize, 0x11);
    // A buffer of kCarrierBufferSize takes the largest allowed record, 14 + 2 * kMaxCarrierSamples
    // bytes.
    const std::size_t length = BuildCarrierRecord(fields, buffer);
    EXPECT_EQ(length, 14u + 2 * kMaxCarrierSamples);
    const CarrierRecordView r(std::span<const std::uint8_t>(buffer).first(length));
    EXPECT_EQ(r.SampleCount(), kMaxCarrierSamples);
    EXPECT_EQ(r.Sample(kMaxCarrierSamples - 1), 7);

    // 19 bytes, one short of the 20 that three samples need.
    std::vector<std::uint8_t> small(14 + 2 * 3 - 1, 0x22);
    const std::array<std::int16_t, 3> three = {1, 2, 3};
    fields.samples = three;
    EXPECT_EQ(BuildCarrierRecord(fields, small), 0u);
    // The refused build leaves every byte of the buffer untouched, so the size is checked before
    // anything is written.
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](std::uint8_t b) { return b == 0x22; }));
}

}  // namespace
}  // namespace velmora
