/*
 * Tests the binary ping record: a builder that serializes PingRecordFields into bytes, and
 * PingRecordView, which reads fields and channel blocks out of a byte span. Per the tests, a
 * record is a 52-byte header whose byte 51 is the event length N, then N event bytes, then one or
 * two 1624-byte channel blocks. ComputePingLayout places the blocks from the channel count at byte
 * 5, from N, and from bit 7 of the first block's channel byte. Tests check every accessor against
 * a record with distinct field values, then probe truncated spans, random bytes and refused
 * builder inputs. They require that the view never reads past its span and that a refused build
 * writes nothing.
 */
#include "common/ping_record.h"
#include "common/record_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Fills one channel block from a base byte so the HF and LF blocks of a record hold different
// values.
void SetBlock(ChannelBlockFields& b, std::uint8_t channelBits, std::uint8_t base, float depth, std::int8_t echo,
              std::span<const std::uint8_t> envelope) {
    b.channelBits = channelBits;
    b.transmitPower = static_cast<std::uint8_t>(base + 4);
    b.receiveGain = static_cast<std::uint8_t>(base + 5);
    b.pulseType = static_cast<std::uint8_t>(base + 6);
    b.filterType = static_cast<std::uint8_t>(base + 7);
    // Sixteen-bit fields carry base in the high byte and a different low byte, so a byte-swapped
    // read yields a different number.
    b.draft = static_cast<std::uint16_t>(base << 8 | (base + 8));
    b.depth = depth;
    b.multiplexerChannel = static_cast<std::uint8_t>(base + 14);
    b.echoStrength = echo;
    b.processingGain = static_cast<std::uint8_t>(base + 16);
    b.sensitivity = static_cast<std::uint8_t>(base + 17);
    b.transmitBlanking = static_cast<std::uint16_t>(base << 8 | (base + 18));
    b.echoThreshold = static_cast<std::uint16_t>(base << 8 | (base + 20));
    // The envelope is a non-owning span; it stays valid only while the caller's sample array
    // lives.
    b.envelope = envelope;
}

// A record with a distinct value in every field, so a field read from the wrong
// offset or with the wrong width shows.
struct FullRecord {
    // The two channels use different sample patterns, wrapped to a byte: HF sample i is i * 7 + 1,
    // so sample 1599 is 11194 mod 256 = 186, and LF sample 0 is 255.
    std::array<std::uint8_t, kEnvelopeSamples> hfSamples{};
    std::array<std::uint8_t, kEnvelopeSamples> lfSamples{};
    // Holds spans into the arrays above, so a FullRecord must not be copied or moved while its
    // fields are in use.
    PingRecordFields fields;

    FullRecord() {
        for (std::size_t i = 0; i < kEnvelopeSamples; ++i) {
            hfSamples[i] = static_cast<std::uint8_t>(i * 7 + 1);
            lfSamples[i] = static_cast<std::uint8_t>(255 - i * 3);
        }
        PingHeaderFields& h = fields.header;
        h.recordNumber = 0xBEEF;
        h.hour = 23;
        h.minute = 59;
        h.second = 58;
        h.milliseconds = 999;
        h.units = 1;
        h.soundSpeed = 4921;
        h.windowStart = 0x0102;
        h.windowEnd = 0x0304;
        h.heave = -1234;
        h.heaveLatency = 0x0506;
        h.tide = 0xFEDC;
        h.tideLatency = 0x77;
        h.latitude = -33.8567844;
        h.longitude = 151.2152967;
        h.positionLatency = 0x0708;
        h.pingLatency = 0x090A;
        h.pingerMode = 1;
        h.primaryChannel = 3;
        fields.event.source = 2;
        fields.event.number = 0xA55A;
        fields.event.text = "LINE 7 START";
        // Each block field gets base + its offset, so a swapped field shows.
        SetBlock(fields.hf, 0x05, 0x10, 12.34f, -17, hfSamples);
        SetBlock(fields.lf, 0x7F, 0x30, 345.6f, 127, lfSamples);
        // Replaces the 0x3044 that SetBlock gives the LF threshold with the largest positive
        // 16-bit value.
        fields.lf.echoThreshold = 0x7FFF;
    }
};

void ExpectBlock(const ChannelBlockView& b, const ChannelBlockFields& f, bool lf) {
    EXPECT_EQ(b.IsLf(), lf);
    // Bit 7 of the channel byte holds the LF flag that IsLf reports, so only the low seven bits
    // are compared with channelBits.
    EXPECT_EQ(b.ChannelByte() & 0x7F, f.channelBits);
    EXPECT_EQ(b.TransmitPower(), f.transmitPower);
    EXPECT_EQ(b.ReceiveGain(), f.receiveGain);
    EXPECT_EQ(b.PulseType(), f.pulseType);
    EXPECT_EQ(b.FilterType(), f.filterType);
    EXPECT_EQ(b.Draft(), f.draft);
    EXPECT_EQ(b.Depth(), f.depth);
    EXPECT_EQ(b.MultiplexerChannel(), f.multiplexerChannel);
    EXPECT_EQ(b.EchoStrength(), f.echoStrength);
    EXPECT_EQ(b.ProcessingGain(), f.processingGain);
    EXPECT_EQ(b.Sensitivity(), f.sensitivity);
    EXPECT_EQ(b.TransmitBlanking(), f.transmitBlanking);
    EXPECT_EQ(b.EchoThreshold(), f.echoThreshold);
    EXPECT_TRUE(std::equal(b.Envelope().begin(), b.Envelope().end(), f.envelope.begin(), f.envelope.end()));
}

TEST(PingRecordBuilder, EveryFieldRoundTripsThroughTheView) {
    const FullRecord full;
    const std::vector<std::uint8_t> bytes = MakePingRecord(full.fields);
    // N = 2 number bytes + 12 text bytes + terminator.
    ASSERT_EQ(bytes.size(), 52u + 15u + 2 * 1624u);

    const PingRecordView r(bytes);
    const PingHeaderFields& h = full.fields.header;
    EXPECT_EQ(r.RecordType(), 0xB2);
    EXPECT_EQ(r.RecordLength(), bytes.size());
    EXPECT_EQ(r.RecordNumber(), h.recordNumber);
    EXPECT_EQ(r.ChannelCount(), 2);
    EXPECT_EQ(r.Hour(), h.hour);
    EXPECT_EQ(r.Minute(), h.minute);
    EXPECT_EQ(r.Second(), h.second);
    EXPECT_EQ(r.Milliseconds(), h.milliseconds);
    EXPECT_EQ(r.Units(), h.units);
    EXPECT_EQ(r.SoundSpeed(), h.soundSpeed);
    EXPECT_EQ(r.WindowStart(), h.windowStart);
    EXPECT_EQ(r.WindowEnd(), h.windowEnd);
    EXPECT_EQ(r.Heave(), h.heave);
    EXPECT_EQ(r.HeaveLatency(), h.heaveLatency);
    EXPECT_EQ(r.Tide(), h.tide);
    EXPECT_EQ(r.TideLatency(), h.tideLatency);
    EXPECT_EQ(r.Latitude(), h.latitude);
    EXPECT_EQ(r.Longitude(), h.longitude);
    EXPECT_EQ(r.PositionLatency(), h.positionLatency);
    EXPECT_EQ(r.PingLatency(), h.pingLatency);
    EXPECT_EQ(r.PingerMode(), h.pingerMode);
    EXPECT_EQ(r.PrimaryChannel(), h.primaryChannel);
    EXPECT_EQ(r.EventSource(), 2);
    EXPECT_EQ(r.EventLength(), 15);
    EXPECT_EQ(r.EventNumber(), 0xA55A);
    EXPECT_EQ(r.EventText(), "LINE 7 START");
    // EventBytes starts at offset 50, two bytes before the N event bytes, giving 2 + 15.
    EXPECT_EQ(r.EventBytes().size(), 2u + 15u);
    EXPECT_TRUE(r.BlocksFit());

    ASSERT_TRUE(r.HfBlock() && r.LfBlock());
    ExpectBlock(*r.HfBlock(), full.fields.hf, false);
    ExpectBlock(*r.LfBlock(), full.fields.lf, true);
    // Block(0) is the HF block and Block(1) the LF block; Block(2) is empty even for a two-block
    // record.
    EXPECT_EQ(r.Block(0)->Bytes().data(), r.HfBlock()->Bytes().data());
    EXPECT_EQ(r.Block(1)->Bytes().data(), r.LfBlock()->Bytes().data());
    EXPECT_FALSE(r.Block(2));
}

TEST(PingRecordBuilder, KnownBytesAtTheirOffsets) {
    FullRecord full;
    full.fields.event = EventFields();
    full.fields.event.length = 0;
    const std::vector<std::uint8_t> bytes = MakePingRecord(full.fields);
    ASSERT_EQ(bytes.size(), 52u + 2 * 1624u);
    // With N = 0 the record is 52 + 2 * 1624 = 3300 bytes, stored little-endian in bytes 1 and 2.
    EXPECT_EQ(bytes[1] | bytes[2] << 8, 3300);
    EXPECT_EQ(bytes[18], 0x2E);  // heave -1234 = 0xFB2E, little-endian
    EXPECT_EQ(bytes[19], 0xFB);
    EXPECT_EQ(bytes[51], 0);     // N
    EXPECT_EQ(bytes[52], 0x05);  // HF block channel byte, bit 7 clear
    // The LF block's channel byte is its 0x7F bits with bit 7 set, giving 0xFF.
    EXPECT_EQ(bytes[52 + 1624], 0xFF);  // LF block: bit 7 set over bits 0x7F
    // With N = 0 the HF samples start at record offset 76 and the LF samples at 1700.
    EXPECT_EQ(bytes[76], full.hfSamples[0]);
    EXPECT_EQ(bytes[76 + 1599], full.hfSamples[1599]);
    EXPECT_EQ(bytes[1700], full.lfSamples[0]);
    EXPECT_EQ(bytes[1700 + 1599], full.lfSamples[1599]);
    // Offsets 47 to 49 are in the header; 53 to 55 and 74 to 75 are bytes 1 to 3 and 22 to 23 of
    // the HF block.
    for (std::size_t reserved : {47u, 48u, 49u, 53u, 54u, 55u, 74u, 75u}) {
        EXPECT_EQ(bytes[reserved], 0) << "offset " << reserved;
    }
}

TEST(PingRecordBuilder, OneChannelRecordsCarryTheirChannelBit) {
    FullRecord full;
    full.fields.channels = ChannelLayout::LfOnly;
    std::vector<std::uint8_t> bytes = MakePingRecord(full.fields);
    ASSERT_EQ(bytes.size(), 52u + 15u + 1624u);
    PingRecordView lf(bytes);
    EXPECT_EQ(lf.ChannelCount(), 1);
    EXPECT_EQ(lf.Layout().channels, ChannelLayout::LfOnly);
    ExpectBlock(*lf.LfBlock(), full.fields.lf, true);
    // In a one-block record HfBlock and LfBlock both return that single block.
    EXPECT_EQ(lf.HfBlock()->Bytes().data(), lf.LfBlock()->Bytes().data());

    full.fields.channels = ChannelLayout::HfOnly;
    bytes = MakePingRecord(full.fields);
    PingRecordView hf(bytes);
    EXPECT_EQ(hf.Layout().channels, ChannelLayout::HfOnly);
    ExpectBlock(*hf.HfBlock(), full.fields.hf, false);
}

TEST(PingLayout, FollowsChannelCountEventLengthAndChannelBit) {
    struct Case {
        std::uint8_t channelCount;
        std::uint8_t eventLength;
        std::uint8_t firstBlockByte;
        ChannelLayout channels;
        std::size_t blocks;
    };
    const Case cases[] = {
        {2, 0, 0x00, ChannelLayout::Both, 2},    {0, 2, 0x80, ChannelLayout::Both, 2},
        {3, 255, 0x00, ChannelLayout::Both, 2},  {255, 9, 0x00, ChannelLayout::Both, 2},
        {1, 0, 0x00, ChannelLayout::HfOnly, 1},  {1, 2, 0x7F, ChannelLayout::HfOnly, 1},
        {1, 2, 0x80, ChannelLayout::LfOnly, 1},  {1, 255, 0xC3, ChannelLayout::LfOnly, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(kMaxPingRecordSize, 0);
        bytes[5] = c.channelCount;
        bytes[51] = c.eventLength;
        // The first block starts at 52 + N, so its channel byte is written there.
        bytes[52 + c.eventLength] = c.firstBlockByte;
        const PingLayout layout = ComputePingLayout(bytes);
        SCOPED_TRACE(testing::Message() << "count " << int(c.channelCount) << " N " << int(c.eventLength));
        EXPECT_EQ(layout.eventLength, c.eventLength);
        // N counts the event number's two bytes: the first block is at 52 + N.
        EXPECT_EQ(layout.firstBlockOffset, 52u + c.eventLength);
        EXPECT_EQ(layout.channels, c.channels);
        EXPECT_EQ(layout.blockCount, c.blocks);
        EXPECT_EQ(layout.hfBlockOffset, 52u + c.eventLength);
        // For one block the LF offset equals the HF offset. For N = 9 with two blocks the offsets
        // are 61 and 1685, and the required length is 61 + 3248 = 3309.
        EXPECT_EQ(layout.lfBlockOffset, 52u + c.eventLength + (c.blocks == 2 ? 1624u : 0u));
        EXPECT_EQ(layout.requiredLength, 52u + c.eventLength + c.blocks * 1624u);
    }
}

TEST(PingRecordView, EventSubBlockIsBoundedByN) {
    std::vector<std::uint8_t> bytes(kMaxPingRecordSize, 0);
    bytes[50] = 5;
    bytes[52] = 0x34;
    bytes[53] = 0x12;
    const std::string text = "ABCDEFGH";
    std::copy(text.begin(), text.end(), bytes.begin() + 54);

    bytes[51] = 6;  // room for four text bytes and no terminator
    // N = 6 leaves 6 - 2 = 4 text bytes; the text stops at N even without a terminator.
    EXPECT_EQ(PingRecordView(bytes).EventText(), "ABCD");
    EXPECT_EQ(PingRecordView(bytes).EventNumber(), 0x1234);
    bytes[51] = 2;  // the number only
    EXPECT_EQ(PingRecordView(bytes).EventText(), "");
    EXPECT_EQ(PingRecordView(bytes).EventNumber(), 0x1234);
    bytes[51] = 1;  // too short for a number: the bytes at 52 belong to the first block
    // N = 1 cannot hold the two-byte number, so it reads 0, and EventBytes covers offsets 50 to
    // 52, three bytes.
    EXPECT_EQ(PingRecordView(bytes).EventNumber(), 0);
    EXPECT_EQ(PingRecordView(bytes).EventBytes().size(), 3u);
    bytes[51] = 200;  // N beyond the span's end: the text stops at the span
    // With a 58-byte span the text runs from 54 to 58, four bytes, and EventBytes from 50 to 58,
    // eight bytes.
    EXPECT_EQ(PingRecordView(std::span(bytes).first(58)).EventText(), "ABCD");
    EXPECT_EQ(PingRecordView(std::span(bytes).first(58)).EventBytes().size(), 8u);
}

TEST(PingRecordView, ShortSpansReadZeroFieldsAndNoBlocks) {
    const FullRecord full;
    const std::vector<std::uint8_t> bytes = MakePingRecord(full.fields);
    const std::size_t full_length = bytes.size();
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{30}, std::size_t{51},
                               std::size_t{52}, std::size_t{60}, full_length - 1624 - 1, full_length - 1624,
                               full_length - 1}) {
        SCOPED_TRACE(length);
        // An exactly sized copy, so that a read past it is caught by the address sanitizer.
        const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        const PingRecordView r(prefix);
        // Each field reads 0 unless its bytes lie inside the span: the record length needs 3 bytes
        // and the latitude 33.
        EXPECT_EQ(r.RecordLength(), length >= 3 ? full_length : 0u);
        EXPECT_EQ(r.Latitude(), length >= 33 ? full.fields.header.latitude : 0.0);
        // No prefix shorter than the whole record has all its blocks fit.
        EXPECT_FALSE(r.BlocksFit());
        // The LF block ends at the record's last byte, so no shorter prefix contains it.
        EXPECT_FALSE(r.LfBlock());
        // A block is returned once its own bytes fit, even when the record as a whole is cut
        // short: the HF block needs 52 + 15 + 1624 bytes.
        EXPECT_EQ(r.HfBlock().has_value(), length >= 52 + 15 + 1624);
        // The text is cut at the span's end, so it never exceeds the 12 text bytes the record
        // holds.
        EXPECT_LE(r.EventText().size(), 12u);
    }
}

TEST(PingRecordView, GarbageIsReadWithinBounds) {
    std::mt19937 random(740);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 63 bytes past the largest record, so both short and oversized
        // spans occur.
        std::vector<std::uint8_t> bytes(random() % (kMaxPingRecordSize + 64));
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        if (bytes.size() > 51 && round % 2 == 0) {
            bytes[51] = static_cast<std::uint8_t>(random() % 8);  // often a plausible N
        }
        const PingRecordView r(bytes);
        // The sum forces every read to happen, so an out-of-bounds read is caught by the
        // sanitizer.
        unsigned sum = r.RecordLength() + r.Heave() + r.EventNumber() + r.PrimaryChannel();
        sum += static_cast<unsigned>(r.EventText().size() + r.EventBytes().size());
        // With N at most 255 and two bytes for the number, the text is at most 253 bytes.
        EXPECT_LE(r.EventText().size(), 253u);
        for (std::size_t i = 0; i < 3; ++i) {
            if (const auto block = r.Block(i)) {
                EXPECT_LE(block->Bytes().data() + block->Bytes().size(), bytes.data() + bytes.size());
                // Every returned block offers 1600 samples, so index 1599 must lie inside the
                // span.
                sum += block->Envelope()[1599] + block->EchoThreshold();
            }
        }
        for (const auto& block : {r.HfBlock(), r.LfBlock()}) {
            if (block) {
                sum += block->Header()[23] + block->Draft();
            }
        }
        // BlocksFit is true exactly when the span covers the layout's required length.
        EXPECT_EQ(r.BlocksFit(), bytes.size() >= r.Layout().requiredLength);
        (void)sum;
    }
}

TEST(PingRecordBuilder, RefusesWhatCannotBeARecord) {
    const std::array<std::uint8_t, kEnvelopeSamples + 1> tooManySamples{};
    // The other case, 253 letters, would need N = 256, which a byte cannot hold.
    const std::string longest(252, 'x');  // N = 2 + 252 + 1 = 255
    const std::string tooLong(253, 'x');
    struct Case {
        const char* what;
        std::function<void(PingRecordFields&)> change;
        bool accepted;
    };
    const Case cases[] = {
        {"longest text", [&](PingRecordFields& f) { f.event.text = longest; }, true},
        {"text past N 255", [&](PingRecordFields& f) { f.event.text = tooLong; }, false},
        {"N shorter than the text",
         [](PingRecordFields& f) {
             f.event.text = "ABC";
             f.event.length = 5;
         },
         false},
        {"N 0 with an event number",
         [](PingRecordFields& f) {
             f.event.number = 1;
             f.event.length = 0;
         },
         false},
        {"N 1 without an event number", [](PingRecordFields& f) { f.event.length = 1; }, true},
        {"N 255 padded",
         [](PingRecordFields& f) {
             f.event.text = "ABC";
             f.event.length = 255;
         },
         true},
        {"1601 HF samples", [&](PingRecordFields& f) { f.hf.envelope = tooManySamples; }, false},
        {"1601 LF samples", [&](PingRecordFields& f) { f.lf.envelope = tooManySamples; }, false},
        {"layout 3", [](PingRecordFields& f) { f.channels = static_cast<ChannelLayout>(3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PingRecordFields fields;
        c.change(fields);
        // The buffer is filled with 0xAA so that any byte written by a refused build shows.
        std::vector<std::uint8_t> out(kPingBufferSize, 0xAA);
        const std::size_t length = BuildPingRecord(fields, out);
        EXPECT_EQ(length != 0, c.accepted);
        // PingRecordSize and MakePingRecord agree with BuildPingRecord, and all three give 0 when
        // the fields are refused.
        EXPECT_EQ(PingRecordSize(fields), length);
        EXPECT_EQ(MakePingRecord(fields).size(), length);
        if (!c.accepted) {
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0xAA; }));
        } else {
            const PingRecordView r{std::span(out).first(length)};
            EXPECT_TRUE(r.BlocksFit());
            EXPECT_EQ(r.EventText(), fields.event.text);
        }
    }
}

TEST(PingRecordBuilder, RefusesABufferOneByteShortAndWritesNothing) {
    PingRecordFields fields;
    fields.event.text = "SHORT";
    const std::size_t length = PingRecordSize(fields);
    std::vector<std::uint8_t> out(length - 1, 0x55);
    // A buffer one byte short is refused before anything is written.
    EXPECT_EQ(BuildPingRecord(fields, out), 0u);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0x55; }));
    out.resize(length);
    EXPECT_EQ(BuildPingRecord(fields, out), length);
}

TEST(PingRecordBuilder, OverridesMakeOddRecords) {
    PingRecordFields fields;
    // Setting recordLength and channelCount in the header writes those values as given instead of
    // the computed ones.
    fields.header.recordLength = 1234;
    fields.header.channelCount = 7;
    fields.event.length = 0;
    const auto bytes = MakePingRecord(fields);
    const PingRecordView r(bytes);
    EXPECT_EQ(r.RecordLength(), 1234);
    EXPECT_EQ(r.ChannelCount(), 7);
    // A count of 7 is not 1, so the layout reads as two blocks.
    EXPECT_EQ(r.Layout().channels, ChannelLayout::Both);
    EXPECT_EQ(r.EventLength(), 0);
    EXPECT_EQ(r.EventNumber(), 0);
}

TEST(EventSourceLetter, NamesTheSixSources) {
    // Sources 1 to 6 map, in order, to the six letters; any other value gives '?'.
    EXPECT_EQ(std::string({EventSourceLetter(1), EventSourceLetter(2), EventSourceLetter(3), EventSourceLetter(4),
                           EventSourceLetter(5), EventSourceLetter(6)}),
              "MSRTEP");
    EXPECT_EQ(EventSourceLetter(0), '?');
    EXPECT_EQ(EventSourceLetter(7), '?');
    EXPECT_EQ(EventSourceLetter(255), '?');
}

}  // namespace
}  // namespace velmora
