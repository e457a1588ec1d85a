/*
 * Tests CDataSubs, which decodes ping records, and bounds carrier records, in its own fixed
 * buffers. Each ping record is built into the ping buffer with an announced length, then decoded
 * into channel block views and derived values such as depths, depth texts and a new-ping flag. A
 * record is a 52-byte header, an event sub-block of N bytes, then one or two 1624-byte channel
 * blocks. Length disagreements are counted in MismatchCounters rather than rejected. Blocks that
 * the delivered bytes do not cover read as zeros, and every view stays inside its buffer.
 */
#include "common/data_subs.h"
#include "common/record_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace velmora {
namespace {

// Holds one record description and one fresh CDataSubs for each test. Tests change m_fields and
// call Receive or ReceiveAndDecode to see the effect.
class DataSubsTest : public testing::Test {
protected:
    DataSubsTest() {
        // The HF envelope counts up from 0 and the LF one from 100, both wrapping at 256, so the
        // two blocks' samples can be told apart.
        for (std::size_t i = 0; i < kEnvelopeSamples; ++i) {
            m_hfSamples[i] = static_cast<std::uint8_t>(i);
            m_lfSamples[i] = static_cast<std::uint8_t>(i + 100);
        }
        m_fields.header.recordNumber = 41;
        m_fields.header.windowStart = 5;
        m_fields.header.windowEnd = 55;
        m_fields.header.heave = -321;
        m_fields.header.pingerMode = 1;
        m_fields.event.source = 3;
        m_fields.event.number = 12;
        SetBlock(m_fields.hf, 12.345f, 2, -100, 1000, m_hfSamples);
        SetBlock(m_fields.lf, 23.5f, 7, 90, 32767, m_lfSamples);
    }

    static void SetBlock(ChannelBlockFields& block, float depth, std::uint8_t multiplexer, std::int8_t echo,
                         std::uint16_t threshold, std::span<const std::uint8_t> envelope) {
        block.depth = depth;
        block.multiplexerChannel = multiplexer;
        block.echoStrength = echo;
        block.echoThreshold = threshold;
        block.envelope = envelope;
    }

    // Puts the record in the ping buffer as a transfer would, announcing its length.
    void Receive(const PingRecordFields& fields) {
        const std::size_t length = BuildPingRecord(fields, m_data->PingBuffer());
        // A zero length means the record was not built. As a failed ASSERT in a helper, this ends
        // only Receive, not the calling test.
        ASSERT_NE(length, 0u);
        m_data->SetAnnouncedPingLength(static_cast<std::uint16_t>(length));
    }
    void ReceiveAndDecode(const PingRecordFields& fields) {
        Receive(fields);
        m_data->DecodePingRecord();
    }
    std::size_t BufferOffset(const ChannelBlockView& block) {
        // Gives a block's byte offset within the ping buffer, so its placement can be compared
        // with the record layout.
        return static_cast<std::size_t>(block.Bytes().data() - m_data->PingBuffer().data());
    }

    std::array<std::uint8_t, kEnvelopeSamples> m_hfSamples{};
    std::array<std::uint8_t, kEnvelopeSamples> m_lfSamples{};
    PingRecordFields m_fields;
    std::unique_ptr<CDataSubs> m_data = std::make_unique<CDataSubs>();
};

TEST_F(DataSubsTest, StartsWithZeroFilledBuffersAndWindowEndTen) {
    ASSERT_TRUE(m_data->IsDataMemoryAssigned());
    EXPECT_TRUE(m_data->AssignDataMemory());  // a second call keeps the buffers
    // Ping buffer 6625 bytes; each carrier buffer 65536 bytes.
    EXPECT_EQ(m_data->PingBuffer().size(), 6625u);
    EXPECT_EQ(m_data->LfCarrierBuffer().size(), 65536u);
    EXPECT_EQ(m_data->HfCarrierBuffer().size(), 65536u);
    for (auto buffer : {m_data->PingBuffer(), m_data->LfCarrierBuffer(), m_data->HfCarrierBuffer()}) {
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(m_data->WindowStart(), 0);
    // WindowEnd starts at 10 while every other value starts at zero or empty.
    EXPECT_EQ(m_data->WindowEnd(), 10);
    EXPECT_EQ(m_data->NewPing(), 0);
    EXPECT_EQ(m_data->HfDepth(), 0.0f);
    EXPECT_EQ(m_data->HfDepthText(), "");
    EXPECT_EQ(m_data->HfBlock().Depth(), 0.0f);
    EXPECT_EQ(m_data->Record().Bytes().size(), 0u);
    EXPECT_EQ(m_data->Mismatches().envMissed, 0u);
}

TEST_F(DataSubsTest, TwoChannelRecordGivesEveryDerivedValue) {
    m_fields.event.number = 0;
    m_fields.event.length = 0;  // N = 0: no event number
    ReceiveAndDecode(m_fields);
    EXPECT_EQ(m_data->Layout(), ChannelLayout::Both);
    EXPECT_TRUE(m_data->BlocksComplete());
    // With N = 0 the HF block starts right after the 52-byte header, and LF follows one 1624-byte
    // block later, at 1676.
    EXPECT_EQ(BufferOffset(m_data->HfBlock()), 52u);
    EXPECT_EQ(BufferOffset(m_data->LfBlock()), 52u + 1624u);
    // HF samples start at record offset 76, LF samples at 1700.
    EXPECT_EQ(m_data->HfBlock().Envelope().data(), m_data->PingBuffer().data() + 76);
    EXPECT_EQ(m_data->LfBlock().Envelope().data(), m_data->PingBuffer().data() + 1700);
    EXPECT_EQ(m_data->LfBlock().Envelope()[0], 100);
    EXPECT_EQ(m_data->HfDepth(), 12.345f);
    EXPECT_EQ(m_data->LfDepth(), 23.5f);
    // Texts carry two decimals here: 12.345 rounds to "12.35" and 23.5 pads to "23.50".
    EXPECT_EQ(m_data->HfDepthText(), "12.35");
    EXPECT_EQ(m_data->LfDepthText(), "23.50");
    EXPECT_EQ(m_data->Heave(), -321.0f);
    EXPECT_EQ(m_data->NewPing(), 1);
    EXPECT_EQ(m_data->PreviousRecordNumber(), 41);
    EXPECT_EQ(m_data->WindowStart(), 5);
    EXPECT_EQ(m_data->WindowEnd(), 55);
    EXPECT_EQ(m_data->PingerMode(), 1);
    EXPECT_EQ(m_data->EventSource(), 3);
    EXPECT_EQ(m_data->HfMultiplexerChannel(), 2);
    EXPECT_EQ(m_data->LfMultiplexerChannel(), 7);
    EXPECT_EQ(m_data->HfEchoStrength(), -100);  // sign-extended
    EXPECT_EQ(m_data->LfEchoStrength(), 90);
    EXPECT_EQ(m_data->HfEchoThreshold(), 1000);
    EXPECT_EQ(m_data->LfEchoThreshold(), 32767);
    // The record view covers the header plus two blocks, 52 + 3248 = 3300 bytes, with no event
    // bytes.
    EXPECT_EQ(m_data->Record().Bytes().size(), 52u + 2 * 1624u);
    EXPECT_EQ(m_data->Mismatches().envMissed, 0u);
}

TEST_F(DataSubsTest, FirstBlockFollowsTheEventSubBlock) {
    m_fields.event.source = 2;
    m_fields.event.number = 9;
    m_fields.event.text = "MARK";  // N = 2 + 4 + 1
    ReceiveAndDecode(m_fields);
    EXPECT_EQ(m_data->Record().EventLength(), 7);
    // Both blocks shift by the 7 event bytes.
    EXPECT_EQ(BufferOffset(m_data->HfBlock()), 52u + 7u);
    EXPECT_EQ(BufferOffset(m_data->LfBlock()), 52u + 7u + 1624u);
    EXPECT_EQ(m_data->Record().EventText(), "MARK");
    EXPECT_EQ(m_data->Record().EventNumber(), 9);
    EXPECT_EQ(m_data->HfDepth(), 12.345f);
}

// A one-channel record has a single block, and both the HF and LF views point at it. Depth goes
// only to the channel present, while multiplexer, echo strength and threshold are read from that
// one block for both.
TEST_F(DataSubsTest, OneChannelRecordsUseTheOneBlockForBoth) {
    struct Case {
        ChannelLayout channels;
        float hfDepth;
        float lfDepth;
        std::int32_t echoStrength;
    };
    const Case cases[] = {
        {ChannelLayout::LfOnly, 0.0f, 23.5f, 90},
        {ChannelLayout::HfOnly, 12.345f, 0.0f, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channels));
        m_fields.channels = c.channels;
        ReceiveAndDecode(m_fields);
        EXPECT_EQ(m_data->Layout(), c.channels);
        EXPECT_EQ(m_data->HfBlock().Bytes().data(), m_data->LfBlock().Bytes().data());
        // The fixture's event, with number 12 and no text, takes N = 2, so the single block starts
        // at 54.
        EXPECT_EQ(BufferOffset(m_data->HfBlock()), 52u + 2u);
        EXPECT_EQ(m_data->HfDepth(), c.hfDepth);
        EXPECT_EQ(m_data->LfDepth(), c.lfDepth);
        EXPECT_EQ(m_data->HfEchoStrength(), c.echoStrength);
        EXPECT_EQ(m_data->LfEchoStrength(), c.echoStrength);
        EXPECT_EQ(m_data->HfMultiplexerChannel(), m_data->LfMultiplexerChannel());
        EXPECT_EQ(m_data->HfEchoThreshold(), m_data->LfEchoThreshold());
        EXPECT_TRUE(m_data->BlocksComplete());
    }
}

// For one-channel records only bit 7 of the block's first byte decides the channel. With the
// builder's LF output the layout stays LfOnly whatever the lower bits are.
TEST_F(DataSubsTest, OneChannelLfIsToldByBitSevenOfTheBlock) {
    m_fields.channels = ChannelLayout::LfOnly;
    for (std::uint8_t bits : {0x00, 0x01, 0x7F}) {
        m_fields.lf.channelBits = bits;
        ReceiveAndDecode(m_fields);
        EXPECT_EQ(m_data->Layout(), ChannelLayout::LfOnly) << int(bits);
    }
    // The same block with bit 7 cleared is an HF block.
    m_data->PingBuffer()[52 + 2] = 0x7F;
    m_data->DecodePingRecord();
    EXPECT_EQ(m_data->Layout(), ChannelLayout::HfOnly);
    // The same block's depth, 23.5, now goes to HF, and LF reads 0.
    EXPECT_EQ(m_data->HfDepth(), 23.5f);
    EXPECT_EQ(m_data->LfDepth(), 0.0f);
}

TEST_F(DataSubsTest, NewPingFlagFollowsTheRecordNumber) {
    const std::uint16_t numbers[] = {41, 41, 42, 42, 42, 0, 65535, 41};
    // The flag is 1 whenever the record number differs from the one decoded before it, including
    // wraps such as 42 to 0 and 65535 to 41, and 0 for a repeat.
    const std::int32_t flags[] = {1, 0, 1, 0, 0, 1, 1, 1};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        m_fields.header.recordNumber = numbers[i];
        ReceiveAndDecode(m_fields);
        EXPECT_EQ(m_data->NewPing(), flags[i]) << "record " << i;
        EXPECT_EQ(m_data->PreviousRecordNumber(), numbers[i]);
    }
}

TEST_F(DataSubsTest, DepthTextsFollowTheWorkingUnitsNotTheRecordUnits) {
    // The record claims units 1, but the texts below change only with SetWorkingUnits.
    m_fields.header.units = 1;
    m_fields.hf.depth = 99.99f;
    m_fields.lf.depth = 1000.0f;
    const struct {
        int units;
        const char* hf;
        const char* lf;
    } cases[] = {{0, "99.99", " 1000"}, {1, "100.0", " 1000"}, {2, "100.0", " 1000"}};
    for (const auto& c : cases) {
        m_data->SetWorkingUnits(c.units);
        ReceiveAndDecode(m_fields);
        EXPECT_EQ(m_data->HfDepthText(), c.hf) << c.units;
        EXPECT_EQ(m_data->LfDepthText(), c.lf) << c.units;
    }
    m_data->SetWorkingUnits(0);
    m_fields.channels = ChannelLayout::HfOnly;
    ReceiveAndDecode(m_fields);
    EXPECT_EQ(m_data->LfDepthText(), " 0.00");  // an absent channel has depth 0
}

TEST_F(DataSubsTest, NonFiniteAndHugeDepthsGiveBoundedTexts) {
    m_fields.hf.depth = std::numeric_limits<float>::quiet_NaN();
    m_fields.lf.depth = std::numeric_limits<float>::max();
    ReceiveAndDecode(m_fields);
    // NaN, the largest float and negative infinity all print as five asterisks instead of an
    // unbounded number.
    EXPECT_EQ(m_data->HfDepthText(), "*****");
    EXPECT_EQ(m_data->LfDepthText(), "*****");
    EXPECT_TRUE(std::isnan(m_data->HfDepth()));  // the depth itself is passed on as recorded
    m_fields.lf.depth = -std::numeric_limits<float>::infinity();
    ReceiveAndDecode(m_fields);
    EXPECT_EQ(m_data->LfDepthText(), "*****");
}

TEST_F(DataSubsTest, LengthMismatchIsCountedAndTheRecordStillDecoded) {
    ReceiveAndDecode(m_fields);
    EXPECT_EQ(m_data->Mismatches().envMissed, 0u);

    // The record's own field disagrees with the announced length.
    m_fields.header.recordLength = 1234;  // the record's own field disagrees
    ReceiveAndDecode(m_fields);
    EXPECT_EQ(m_data->Mismatches().envMissed, 1u);
    EXPECT_EQ(m_data->HfDepth(), 12.345f);

    // Clearing the override lets the builder write the true length again, so the next mismatch
    // comes only from the announcement.
    m_fields.header.recordLength.reset();
    Receive(m_fields);
    m_data->SetAnnouncedPingLength(static_cast<std::uint16_t>(m_data->AnnouncedPingLength() + 10));
    m_data->DecodePingRecord();  // longer announcement: stale bytes follow, the record still decodes
    EXPECT_EQ(m_data->Mismatches().envMissed, 2u);
    EXPECT_EQ(m_data->LfDepth(), 23.5f);

    // Announcements of 0, 1 and 2 bytes, far shorter than any record, each add one mismatch,
    // bringing the count from 2 to 5.
    for (std::uint16_t tooShort : {0, 1, 2}) {
        m_data->SetAnnouncedPingLength(tooShort);
        m_data->DecodePingRecord();
    }
    EXPECT_EQ(m_data->Mismatches().envMissed, 5u);
}

TEST_F(DataSubsTest, CarrierLengthMismatchesAreCountedForSupportedChannels) {
    const std::array<std::int16_t, 4> samples = {1, -2, 3, -4};
    CarrierRecordFields carrier;
    carrier.samples = samples;
    // The LF record carries its true length, 22. The HF one claims 99 while only 22 bytes are
    // announced.
    BuildCarrierRecord(carrier, m_data->LfCarrierBuffer());
    carrier.recordLength = 99;
    BuildCarrierRecord(carrier, m_data->HfCarrierBuffer());
    m_data->SetAnnouncedLfCarrierLength(14 + 8);
    m_data->SetAnnouncedHfCarrierLength(14 + 8);

    EXPECT_TRUE(m_data->CheckLfCarrierLength(true));
    // Not supported: not counted.
    EXPECT_FALSE(m_data->CheckHfCarrierLength(false));  // not supported: not counted
    EXPECT_EQ(m_data->Mismatches().hfCarrierMissed, 0u);
    EXPECT_FALSE(m_data->CheckHfCarrierLength(true));
    EXPECT_EQ(m_data->Mismatches().lfCarrierMissed, 0u);
    // Only the supported HF check counts. The LF check matched, so it added nothing.
    EXPECT_EQ(m_data->Mismatches().hfCarrierMissed, 1u);

    EXPECT_EQ(m_data->LfCarrier().SampleCount(), 4u);
    EXPECT_EQ(m_data->LfCarrier().Sample(3), -4);
    // The HF view is bounded by the announced 22 bytes, not by the record's 99.
    EXPECT_EQ(m_data->HfCarrier().SampleCount(), 4u);
    // The record claims 99 bytes inside a 22-byte view, so it does not fit.
    EXPECT_FALSE(m_data->HfCarrier().Fits());

    // Announced past the 65536-byte buffer: still bounded.
    m_data->SetAnnouncedLfCarrierLength(0xFFFF);  // announced past the 65536-byte buffer: still bounded
    EXPECT_FALSE(m_data->CheckLfCarrierLength(true));
    // 65535 bytes lie within the 65536-byte buffer, so the view takes the whole announcement.
    EXPECT_EQ(m_data->LfCarrier().Bytes().size(), 0xFFFFu);
    EXPECT_EQ(m_data->Mismatches().lfCarrierMissed, 1u);
}

TEST(MismatchCounters, CarryTheirDisplayNames) {
    EXPECT_EQ(MismatchCounters::kEnvMissedName, "#Env missed");
    EXPECT_EQ(MismatchCounters::kLfCarrierMissedName, "#LFc missed");
    EXPECT_EQ(MismatchCounters::kHfCarrierMissedName, "#HFc missed");
}

TEST_F(DataSubsTest, BlocksBeyondTheDeliveredLengthAreAbsent) {
    m_fields.event.text = "A LONG EVENT TEXT";
    // Forcing N to 255 puts the blocks at 307 and 1931, so the cut points below fall at known
    // offsets.
    m_fields.event.length = 255;
    const std::size_t full = PingRecordSize(m_fields);
    // 52 + 255 + 3248 = 3555.
    ASSERT_EQ(full, 52u + 255u + 2 * 1624u);
    struct Case {
        std::size_t announced;
        float hfDepth;
        float lfDepth;
        bool complete;
    };
    const Case cases[] = {
        {full, 12.345f, 23.5f, true},
        {full - 1, 12.345f, 0.0f, false},      // LF block cut by one byte
        {52 + 255 + 1624, 12.345f, 0.0f, false},
        {52 + 255 + 1623, 0.0f, 0.0f, false},  // HF block cut too
        {100, 0.0f, 0.0f, false},
        {20, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced);
        Receive(m_fields);
        m_data->SetAnnouncedPingLength(static_cast<std::uint16_t>(c.announced));
        m_data->DecodePingRecord();
        EXPECT_EQ(m_data->BlocksComplete(), c.complete);
        // The layout still reads Both, since it is taken from the record and not from how many
        // bytes arrived.
        EXPECT_EQ(m_data->Layout(), ChannelLayout::Both);
        EXPECT_EQ(m_data->HfDepth(), c.hfDepth);
        EXPECT_EQ(m_data->LfDepth(), c.lfDepth);
        // Absent blocks read as zeros wherever they are used.
        if (c.lfDepth == 0.0f) {
            EXPECT_EQ(m_data->LfBlock().Envelope()[1599], 0);
            EXPECT_EQ(m_data->LfEchoThreshold(), 0);
        }
        // The record view is always exactly as long as announced, even when that cuts a block.
        EXPECT_EQ(m_data->Record().Bytes().size(), c.announced);
    }
}

TEST_F(DataSubsTest, AnnouncementPastTheBufferIsBoundedByIt) {
    // Whatever is announced, the record seen is at most the buffer.
    std::memset(m_data->PingBuffer().data(), 0, kPingBufferSize);
    m_data->PingBuffer()[5] = 1;
    m_data->PingBuffer()[51] = 255;
    m_data->SetAnnouncedPingLength(0xFFFF);
    m_data->DecodePingRecord();
    EXPECT_EQ(m_data->Record().Bytes().size(), kPingBufferSize);
    // The existing comment's 255 is the event length written at byte 51, putting both blocks
    // within the buffer.
    EXPECT_TRUE(m_data->BlocksComplete());  // 52 + 255 + 1624 fits in 6625
    // The 0xFFFF announcement is counted as one mismatch while decoding still goes ahead.
    EXPECT_EQ(m_data->Mismatches().envMissed, 1u);
}

TEST_F(DataSubsTest, GarbageRecordsNeverReadOutsideTheBuffer) {
    // A fixed seed makes every run use the same 500 random buffers, units from 0 to 3 and
    // announced lengths.
    std::mt19937 random(7400);
    for (int round = 0; round < 500; ++round) {
        for (auto& b : m_data->PingBuffer()) {
            b = static_cast<std::uint8_t>(random());
        }
        m_data->SetWorkingUnits(static_cast<int>(random() % 4));
        m_data->SetAnnouncedPingLength(static_cast<std::uint16_t>(random()));
        m_data->DecodePingRecord();
        const auto begin = m_data->PingBuffer().data();
        for (const ChannelBlockView& block : {m_data->HfBlock(), m_data->LfBlock()}) {
            const bool inBuffer = block.Bytes().data() >= begin &&
                                  block.Bytes().data() + kChannelBlockSize <= begin + kPingBufferSize;
            // A block view either lies wholly inside the ping buffer or reads as depth 0.
            EXPECT_TRUE(inBuffer || block.Depth() == 0.0f);
        }
        EXPECT_LE(m_data->HfDepthText().size(), kDepthTextMax);
        EXPECT_LE(m_data->LfDepthText().size(), kDepthTextMax);
        // Every depth text, whatever the input, is at least five characters and at most
        // kDepthTextMax.
        EXPECT_GE(m_data->LfDepthText().size(), 5u);
    }
}

}  // namespace
}  // namespace velmora
