/*
 * Builds pings with PingEngine from default parameter blocks plus chosen settings, then checks
 * them either against the PingOutput the engine reports or by decoding the record with the PC-side
 * CDataSubs decoder, as a poll would. The fixture's Ping numbers every request from one counter,
 * and Decode copies whatever record the engine made last, so each Decode must follow the Ping it
 * checks. Carrier records are read back through CarrierRecordView. Tests that compare two pings
 * reset the engine, and some step the counter back so the record number repeats.
 */
#include "simulator/ping_engine.h"

#include "common/carrier_record.h"
#include "common/data_subs.h"
#include "simulator/parameter_defaults.h"
#include "simulator/working_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

namespace velmora::sim {
namespace {

constexpr std::uint16_t kCapability = 0x4074;

// Every test gets a fresh engine seeded with 7 and the default blocks of an HF-and-LF sounder;
// tests change blocks or traits in place before pinging, and rebuild blocks after changing the
// model.
class PingEngineTest : public ::testing::Test {
protected:
    // The counter is pre-incremented, so the first ping is record 1, and it doubles as the serial.
    // Time of day is noon plus timeMs modulo one hour: 3'601'000 ms gives noon plus 1000 ms. The
    // event number is always 41.
    PingOutput Ping(std::int64_t timeMs, const EventMark* event = nullptr) {
        PingRequest r;
        r.recordNumber = ++record;
        r.serial = record;
        r.timeMs = timeMs;
        r.timeOfDayMs = 12 * 3'600'000 + static_cast<std::uint32_t>(timeMs % 3'600'000);
        r.hfCarrier = r.lfCarrier = carriers;
        r.event = event;
        r.eventNumber = 41;
        return engine.MakePing(blocks, traits, r);
    }
    // Hands the record to the PC-side decoder as the poll would.
    void Decode(CDataSubs& subs) {
        const auto rec = engine.PingRecord();
        // ASSERT_LE stops the copy from overrunning the decoder's buffer; in a void helper it
        // returns only from Decode, so the calling test carries on with whatever the decoder held.
        ASSERT_LE(rec.size(), subs.PingBuffer().size());
        std::memcpy(subs.PingBuffer().data(), rec.data(), rec.size());
        subs.SetAnnouncedPingLength(static_cast<std::uint16_t>(rec.size()));
        // The decoder takes the working units from the blocks, so its depths come out in the same
        // units as the engine's.
        subs.SetWorkingUnits(static_cast<int>(blocks.Get(Field::Units)));
        subs.DecodePingRecord();
    }

    SounderTraits traits{SounderModel::HfAndLf, kCapability, 0};
    ParameterBlocks blocks = DefaultParameterBlocks(traits);
    PingEngine engine{7};
    // Counts every request made through Ping; tests step it back so a later ping reuses a record
    // number.
    std::uint16_t record = 0;
    // Off by default, so most tests make no carrier records.
    bool carriers = false;
};

TEST_F(PingEngineTest, RecordsDecodeToTheDepthsPutInByModelAndChannelSwitches) {
    struct Case {
        const char* what;
        SounderModel model;
        bool hfOn, lfOn;
        ChannelLayout layout;
    };
    const Case cases[] = {
        {"HF and LF, both on", SounderModel::HfAndLf, true, true, ChannelLayout::Both},
        {"HF and LF, LF off", SounderModel::HfAndLf, true, false, ChannelLayout::HfOnly},
        {"HF and LF, HF off", SounderModel::HfAndLf, false, true, ChannelLayout::LfOnly},
        {"HF only", SounderModel::HfOnly, true, false, ChannelLayout::HfOnly},
        {"LF only", SounderModel::LfOnly, false, true, ChannelLayout::LfOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        traits.model = c.model;
        // Rebuilt for each case so the defaults match the model before the channel switches are
        // applied.
        blocks = DefaultParameterBlocks(traits);
        blocks.Put(Field::HfOnFlag, c.hfOn ? 1 : 0);
        blocks.Put(Field::LfOnFlag, c.lfOn ? 1 : 0);
        for (int i = 0; i < 20; ++i) {
            const PingOutput out = Ping(1000 + i * 4000);
            CDataSubs subs;
            Decode(subs);
            EXPECT_EQ(subs.Mismatches().envMissed, 0u);
            EXPECT_TRUE(subs.BlocksComplete());
            EXPECT_EQ(subs.Layout(), c.layout);
            EXPECT_EQ(subs.Record().RecordNumber(), record);
            EXPECT_EQ(subs.Record().RecordLength(), out.pingLength);
            // Exact float equality: the decoder must reproduce the very depth the engine wrote. A
            // channel switched off must decode as 0.
            EXPECT_EQ(subs.HfDepth(), c.hfOn ? out.hfDepth.value_or(0.0f) : 0.0f);
            EXPECT_EQ(subs.LfDepth(), c.lfOn ? out.lfDepth.value_or(0.0f) : 0.0f);
            // The decoder reports window edges as integers, so the engine's edges are truncated
            // before comparing.
            EXPECT_EQ(subs.WindowStart(), static_cast<std::int32_t>(out.windowTop));
            EXPECT_EQ(subs.WindowEnd(), static_cast<std::int32_t>(out.windowBottom));
            EXPECT_EQ(subs.HasHf(), c.hfOn);
            EXPECT_EQ(subs.HasLf(), c.lfOn);
            EXPECT_EQ(subs.LfBlock().IsLf(), c.lfOn);
        }
    }
}

TEST_F(PingEngineTest, BothChannelsOffMakesNoRecord) {
    blocks.Put(Field::HfOnFlag, 0);
    blocks.Put(Field::LfOnFlag, 0);
    const PingOutput out = Ping(1000);
    EXPECT_EQ(out.pingLength, 0u);
    EXPECT_TRUE(engine.PingRecord().empty());
}

// Over a whole cycle of the survey (shelf, sand waves, drop-off, basin, rise)
// the digitised depths follow the bottom each channel sees.
TEST_F(PingEngineTest, DigitisedDepthsFollowTheBottomAlongTheSurvey) {
    // 0 to 2'400'000 ms in 6000 ms steps gives 400 pings.
    int pings = 0;
    int hfGood = 0;
    int lfGood = 0;
    double hfMinusLf = 0;
    for (std::int64_t t = 0; t < 2'400'000; t += 6000) {
        const PingOutput out = Ping(t);
        ++pings;
        // A depth counts as good within 0.3 of the true depth for that channel; a ping with no
        // digitised depth never counts.
        if (out.hfDepth && std::fabs(*out.hfDepth - out.hfTrueDepth) < 0.3) ++hfGood;
        if (out.lfDepth && std::fabs(*out.lfDepth - out.lfTrueDepth) < 0.3) ++lfGood;
        if (out.hfDepth && out.lfDepth) hfMinusLf += *out.lfDepth - *out.hfDepth;
        // Every ping's true LF bottom lies inside the window, which shows the window moving with
        // the bottom.
        EXPECT_GE(out.lfTrueDepth, out.windowTop);
        EXPECT_LE(out.lfTrueDepth, out.windowBottom);
    }
    // With 400 pings, pings * 95 / 100 is 380, so at most 20 pings per channel may miss.
    EXPECT_GE(hfGood, pings * 95 / 100);
    EXPECT_GE(lfGood, pings * 95 / 100);
    // The soft layer lies over the hard bottom: HF reads shallower than LF.
    EXPECT_GT(hfMinusLf / pings, 0.05);
}

TEST_F(PingEngineTest, TheSameSeedAndTimesGiveTheSameBytes) {
    carriers = true;
    PingEngine other(7);
    PingEngine differentSeed(8);
    // All three engines get the same request; r bypasses the Ping helper, so the record counter
    // stays as it was.
    for (std::int64_t t : {500, 90'000, 1'000'000}) {
        PingRequest r;
        r.recordNumber = 3;
        r.serial = 3;
        r.timeMs = t;
        r.hfCarrier = r.lfCarrier = true;
        engine.MakePing(blocks, traits, r);
        other.MakePing(blocks, traits, r);
        differentSeed.MakePing(blocks, traits, r);
        EXPECT_TRUE(std::ranges::equal(engine.PingRecord(), other.PingRecord()));
        EXPECT_TRUE(std::ranges::equal(engine.HfCarrier(), other.HfCarrier()));
        // Only the seed differs here, so the bytes differing shows that the seed reaches the
        // record.
        EXPECT_FALSE(std::ranges::equal(engine.PingRecord(), differentSeed.PingRecord()));
    }
}

// The noise is drawn anew for every ping and channel: two pings at the same
// time and place differ in the noise above the bottom, and so do the
// channels. Manual gain keeps the levels themselves the same.
TEST_F(PingEngineTest, NoiseDiffersFromPingToPingAndBetweenChannels) {
    carriers = true;
    blocks.Put(Field::HfAgc, 0);
    blocks.Put(Field::LfAgc, 0);
    blocks.Put(Field::HfGain, 200);
    blocks.Put(Field::LfGain, 200);
    // The water column between the ringing of the transmit pulse and the bottom.
    const auto noise = [&](const PingOutput& out) {
        CDataSubs subs;
        Decode(subs);
        // 1600 envelope samples span the window. For a 0..100 window the spacing is 0.0625 m, so
        // the slice runs from sample 32 (2 m) to sample 448 when the HF bottom is at 40 m (0.7 ×
        // 40 = 28 m).
        const double spacing = (out.windowBottom - out.windowTop) / 1600.0;
        const auto from = static_cast<std::size_t>((2.0 - out.windowTop) / spacing);
        const auto to = static_cast<std::size_t>((0.7 * out.hfTrueDepth - out.windowTop) / spacing);
        const auto hf = subs.HfBlock().Envelope();
        const auto lf = subs.LfBlock().Envelope();
        return std::pair{std::vector<std::uint8_t>(hf.begin() + from, hf.begin() + to),
                         std::vector<std::uint8_t>(lf.begin() + from, lf.begin() + to)};
    };
    // Counts differing positions over the shorter of the two slices.
    const auto differing = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
        return n;
    };
    // Ping runs before noise, so Decode inside the lambda reads this ping's record.
    const auto first = noise(Ping(1000));
    // Copied now, because the comparison at the end needs the first ping's bytes after the engine
    // has made the second.
    const std::vector<std::uint8_t> firstHfCarrier(engine.HfCarrier().begin(), engine.HfCarrier().end());
    engine.Reset();
    const auto second = noise(Ping(1000));  // the next serial, at the same time
    ASSERT_GT(first.first.size(), 100u);
    EXPECT_GT(differing(first.first, second.first), first.first.size() / 2);
    EXPECT_GT(differing(first.second, second.second), first.second.size() / 2);
    // Within one ping the HF and LF slices must also differ, so each channel draws its own noise.
    EXPECT_GT(differing(first.first, first.second), first.first.size() / 2);
    EXPECT_FALSE(std::ranges::equal(firstHfCarrier, engine.HfCarrier()));
}

TEST_F(PingEngineTest, EventMarkGoesIntoTheRecord) {
    EventMark mark;
    mark.source = 5;
    const std::string text = "LINE 7 START";
    // The text goes into a fixed array with its length set, so no terminator is written.
    std::memcpy(mark.text.data(), text.data(), text.size());
    mark.textLength = static_cast<std::uint8_t>(text.size());
    Ping(1000, &mark);
    CDataSubs subs;
    Decode(subs);
    EXPECT_EQ(subs.EventSource(), 5);
    EXPECT_EQ(subs.Record().EventNumber(), 41);
    EXPECT_EQ(subs.Record().EventText(), text);
    EXPECT_TRUE(subs.BlocksComplete());

    // The second record has no event and is decoded into the same decoder, which must report no
    // source and no text instead of keeping the first record's.
    Ping(2000);
    Decode(subs);
    EXPECT_EQ(subs.EventSource(), 0);
    EXPECT_EQ(subs.Record().EventText(), "");
}

TEST_F(PingEngineTest, MultiplexerStepsThroughTheSelectedTransducers) {
    // 0xA5 has bits 0, 2, 5 and 7 set; with bit n standing for transducer n + 1 that is 1, 3, 6,
    // 8. In the same way LF 0x02 is transducer 2.
    blocks.Put(Field::HfMuxCode, 0xA5);  // 1, 3, 6, 8
    blocks.Put(Field::LfMuxCode, 0x02);  // 2
    std::vector<int> hf;
    for (int i = 0; i < 6; ++i) {
        const PingOutput out = Ping(1000 + i * 100);
        hf.push_back(out.hfTransducer);
        EXPECT_EQ(out.lfTransducer, 2);
        CDataSubs subs;
        Decode(subs);
        EXPECT_EQ(subs.HfMultiplexerChannel(), out.hfTransducer);
    }
    // After four pings the HF selection wraps back to transducer 1.
    EXPECT_EQ(hf, (std::vector<int>{1, 3, 6, 8, 1, 3}));
}

TEST_F(PingEngineTest, DepthsAreInTheWorkingUnitsAndScaleWithTheSoundSpeedSetting) {
    const PingOutput metres = Ping(1000);
    ASSERT_TRUE(metres.lfDepth);
    engine.Reset();
    blocks.Put(Field::Units, kFeet);
    // Drafts are in hundredths of the working unit: 164 is 1.64 ft, about 0.5 m.
    blocks.Put(Field::LfDraft, 164);
    blocks.Put(Field::HfDraft, 164);
    // 4921 ft/s × 0.3048 is about 1500 m/s, and 656 ft is about 200 m, which keeps the feet ping's
    // geometry close to the metres one.
    blocks.Put(Field::SoundSpeed, 4921);
    blocks.Put(Field::MaxDepth, 656);
    // Stepping back, with the reset, makes the feet ping repeat the metres ping's record number
    // and time.
    --record;
    const PingOutput feet = Ping(1000);
    ASSERT_TRUE(feet.lfDepth);
    EXPECT_NEAR(*feet.lfDepth * 0.3048, *metres.lfDepth, 0.15);
    CDataSubs subs;
    Decode(subs);
    EXPECT_EQ(subs.Record().Units(), kFeet);

    // A sound speed setting 10 % high reads every depth below the transducer 10 % deeper.
    engine.Reset();
    // Back to metres defaults before changing only the sound speed.
    blocks = DefaultParameterBlocks(traits);
    blocks.Put(Field::SoundSpeed, 1643);
    --record;
    const PingOutput fast = Ping(1000);
    ASSERT_TRUE(fast.lfDepth);
    // 1643 / 1494 is about 1.10. Measured from the 0.5 m transducer, a metres depth of 40.5 should
    // read about 0.5 + 40 × 1.0997 = 44.49.
    EXPECT_NEAR(*fast.lfDepth - 0.5, (*metres.lfDepth - 0.5) * 1643.0 / 1494.0, 0.2);
}

// Turns a depth into an envelope index (1600 samples over the window, clamped to 0..1599) and
// returns the highest sample in the next 40. In a 0..100 window a depth of 42.3 gives index 676,
// searched over 676..715.
int BottomPeak(const ChannelBlockView& block, double top, double bottom, double depth) {
    const auto env = block.Envelope();
    const double spacing = (bottom - top) / 1600.0;
    const auto at = static_cast<std::size_t>(std::clamp((depth - top) / spacing, 0.0, 1599.0));
    return *std::max_element(env.begin() + static_cast<std::ptrdiff_t>(at),
                             env.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(at + 40, 1600)));
}

TEST_F(PingEngineTest, EchoStrengthFollowsPowerGainTvgAndAgc) {
    blocks.Put(Field::LfAgc, 0);
    blocks.Put(Field::LfProcessingGain, 0);
    // LF AGC and processing gain are off, so only power, gain and TVG set the level.
    blocks.Put(Field::Range, 3);  // 100 m: the bottom of the shelf is well inside
    // Each call resets the engine but keeps the record counter running. Each pair below changes
    // one setting and expects a stronger bottom echo.
    const auto peak = [&](std::uint32_t power, std::uint32_t gain, std::uint32_t tvg) {
        engine.Reset();
        blocks.Put(Field::LfPower, power);
        blocks.Put(Field::LfGain, gain);
        blocks.Put(Field::TVG, tvg);
        const PingOutput out = Ping(1000);
        CDataSubs subs;
        Decode(subs);
        return BottomPeak(subs.LfBlock(), out.windowTop, out.windowBottom, out.lfTrueDepth);
    };
    EXPECT_LT(peak(2, 80, 1), peak(8, 80, 1));
    EXPECT_LT(peak(5, 40, 1), peak(5, 120, 1));
    EXPECT_LT(peak(5, 100, 0), peak(5, 100, 1));
    EXPECT_LT(peak(5, 60, 1), peak(5, 60, 2));

    // Automatic gain brings the bottom near three quarters of full scale, and
    // the gain it used goes into the record.
    engine.Reset();
    blocks.Put(Field::LfAgc, 1);
    blocks.Put(Field::LfProcessingGain, 2);
    const PingOutput out = Ping(1000);
    CDataSubs subs;
    Decode(subs);
    const int agcPeak = BottomPeak(subs.LfBlock(), out.windowTop, out.windowBottom, out.lfTrueDepth);
    // With AGC on, the bottom peak must land between 150 and 255 and the record must carry a
    // nonzero receive gain.
    EXPECT_GE(agcPeak, 150);
    EXPECT_LE(agcPeak, 255);
    EXPECT_NE(subs.LfBlock().ReceiveGain(), 0);
}

TEST_F(PingEngineTest, SecondMultipleAppearsAtTwiceTheDepth) {
    // Auto phase is off, so the window stays at 0..100 m, which the BottomPeak calls below take as
    // fixed.
    blocks.Put(Field::AutoPhase, 0);
    blocks.Put(Field::Range, 3);  // 0..100 m
    const PingOutput out = Ping(1000);
    // The second multiple plus the 40-sample search (2.5 m here) must still fit inside the window.
    ASSERT_LT(out.lfTrueDepth * 2, 95.0);
    CDataSubs subs;
    Decode(subs);
    const int first = BottomPeak(subs.LfBlock(), 0, 100, out.lfTrueDepth);
    // Starting 0.5 m above twice the depth keeps the echo inside the 40-sample search.
    const int second = BottomPeak(subs.LfBlock(), 0, 100, 2 * out.lfTrueDepth - 0.5);
    // Halfway between the two echoes lies water, which must be weaker than the second multiple.
    const int between = BottomPeak(subs.LfBlock(), 0, 100, 1.5 * out.lfTrueDepth);
    EXPECT_GT(second, between);
    EXPECT_LT(second, first);
}

TEST_F(PingEngineTest, BarCheckDigitisesTheBar) {
    blocks.Put(Field::BarCheckFlag, 1);
    // With bar check on, both channels must digitise the bar at 6 units, not the bottom.
    blocks.Put(Field::BarCheckDepth, 6);
    const PingOutput out = Ping(1000);
    ASSERT_TRUE(out.hfDepth);
    ASSERT_TRUE(out.lfDepth);
    EXPECT_NEAR(*out.hfDepth, 6.0, 0.2);
    EXPECT_NEAR(*out.lfDepth, 6.0, 0.2);
}

TEST_F(PingEngineTest, PingerModeListensAndTheSlewMovesThePulse) {
    // The extra capability bit is set along with the pinger mode flag.
    traits.capabilityLow |= 0x8000;
    blocks.Put(Field::PingerModeFlag, 1);
    const auto pulseAt = [&](double slewMs) {
        PingRequest r;
        r.recordNumber = ++record;
        r.serial = 1;  // the same noise each time
        r.timeMs = 1000;
        r.pingerSlewMs = slewMs;
        engine.MakePing(blocks, traits, r);
        CDataSubs subs;
        Decode(subs);
        EXPECT_NE(subs.PingerMode(), 0);
        EXPECT_EQ(subs.LfDepth(), 0.0f);  // no bottom is digitised while listening
        const auto env = subs.LfBlock().Envelope();
        // Returns the index of the first largest envelope sample, taken as the received pulse.
        return std::distance(env.begin(), std::max_element(env.begin(), env.end()));
    };
    const auto before = pulseAt(0);
    const auto after = pulseAt(100);  // 100 ms of the 1000 ms window: 160 samples
    // Adding 1600 before the modulo handles a pulse that wraps past the end of the window: before
    // 1500 and after 60 give (60 − 1500 + 1600) % 1600 = 160.
    EXPECT_NEAR(static_cast<double>((after - before + 1600) % 1600), 160.0, 3.0);
}

TEST_F(PingEngineTest, CarrierRecordsFitTheirBufferAndFollowTheWindow) {
    carriers = true;
    // Starts high so the first range always passes the never-rising data rate check.
    double lastRate = 1e12;
    for (std::uint32_t range = 0; range < 9; ++range) {
        SCOPED_TRACE(range);
        engine.Reset();
        blocks.Put(Field::Range, range);
        const PingOutput out = Ping(1000);
        for (const auto bytes : {engine.HfCarrier(), engine.LfCarrier()}) {
            const CarrierRecordView view(bytes);
            ASSERT_TRUE(view.IsCarrierData());
            ASSERT_TRUE(view.Fits());
            // The poll's status block announces lengths in 16 bits, so a carrier record must stay
            // within 65535 bytes.
            EXPECT_LE(bytes.size(), 65535u);
            EXPECT_EQ(view.RecordLength(), bytes.size());
            EXPECT_EQ(view.RecordNumber(), record);
            EXPECT_GE(view.RecordingDelay(), 0);
            // The samples cover the window below the transducer.
            const double start = std::max(out.windowTop, 0.5);
            const double seconds = 2.0 * (out.windowBottom - start) / 1500.0;
            EXPECT_NEAR(view.AnnouncedSampleCount(), seconds * view.DataRate(), 2.0);
            EXPECT_NEAR(view.RecordingDelay(), 2.0 * (start - 0.5) / 1500.0 * view.DataRate(), 1.0);
        }
        const CarrierRecordView lf(engine.LfCarrier());
        // The LF record carries channel identifier 0x80 and HF carries 0. The LF data rate may
        // only fall as the range grows.
        EXPECT_EQ(lf.ChannelIdentifier(), 0x80);
        EXPECT_LE(lf.DataRate(), lastRate);
        lastRate = lf.DataRate();
        EXPECT_EQ(CarrierRecordView(engine.HfCarrier()).ChannelIdentifier(), 0);
    }
}

// Carrier records for geometries at the edges of the settings: the
// transducer deep in or below a small window, deep phases, the extreme
// sound speeds, other units. Every record fits and holds the samples its
// header announces, and the samples stay within the full scale.
TEST_F(PingEngineTest, CarrierRecordsFitAtTheEdgesOfTheSettings) {
    carriers = true;
    traits.capabilityLow |= 0x2000;  // phases up to 254
    struct Case {
        const char* what;
        std::uint32_t units, range, phase, draft, soundSpeed;
        // False only where the whole window lies above the transducer, so no carrier record is
        // made at all.
        bool recorded;  // some of the window lies below the transducer
    };
    const Case cases[] = {
        {"10 m window, transducer 9.5 m deep", kMetres, 0, 1, 950, 1500, true},
        {"10 m window, transducer below it", kMetres, 0, 1, 10000, 1500, false},
        {"20 m window far down, slow sound", kMetres, 1, 254, 50, 1300, true},
        {"5000 m window, fast sound, deep transducer", kMetres, 8, 1, 10000, 1700, true},
        {"2000 m window, second phase", kMetres, 7, 2, 50, 1500, true},
        {"feet, 10 ft window", kFeet, 0, 1, 164, 4921, true},
        {"fathoms, 5000 fm window", kFathoms, 8, 1, 27, 820, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.Reset();
        blocks = DefaultParameterBlocks(traits);
        blocks.Put(Field::Units, c.units);
        // Auto phase is off so the chosen phase applies. Drafts are in hundredths of the unit: 950
        // is 9.5 m, and 27 is 0.27 fm, about 0.5 m.
        blocks.Put(Field::AutoPhase, 0);
        blocks.Put(Field::Range, c.range);
        blocks.Put(Field::Phase, c.phase);
        blocks.Put(Field::HfDraft, c.draft);
        blocks.Put(Field::LfDraft, c.draft);
        blocks.Put(Field::SoundSpeed, c.soundSpeed);
        for (int i = 0; i < 3; ++i) {
            Ping(1000 + i * 1000);
            EXPECT_EQ(!engine.HfCarrier().empty(), c.recorded);
            EXPECT_EQ(!engine.LfCarrier().empty(), c.recorded);
            for (const auto bytes : {engine.HfCarrier(), engine.LfCarrier()}) {
                if (bytes.empty()) continue;
                const CarrierRecordView view(bytes);
                ASSERT_TRUE(view.Fits());
                EXPECT_EQ(view.RecordLength(), bytes.size());
                EXPECT_EQ(view.SampleCount(), view.AnnouncedSampleCount());
                int largest = 0;
                for (std::size_t k = 0; k < view.SampleCount(); ++k) largest = std::max(largest, std::abs(view.Sample(k)));
                // Samples must stay below 32000, leaving a margin under the 16-bit peak of 32767.
                EXPECT_LT(largest, 32000);
            }
        }
    }
}

TEST_F(PingEngineTest, CarrierIsStrongWhereTheEnvelopeIs) {
    carriers = true;
    blocks.Put(Field::Range, 2);
    const PingOutput out = Ping(1000);
    const CarrierRecordView view(engine.LfCarrier());
    // One-way metres per sample at 1500 m/s: at a rate of 10000 samples per second that is 0.075
    // m, so the 200-sample search below spans 15 m.
    const double metresPerSample = 1500.0 / (2.0 * view.DataRate());
    const auto around = [&](double depth) {
        const double first = 0.5 + view.RecordingDelay() * metresPerSample;
        const auto at = static_cast<std::size_t>((depth - first) / metresPerSample);
        int peak = 0;
        for (std::size_t i = at; i < at + 200 && i < view.SampleCount(); ++i)
            peak = std::max(peak, std::abs(view.Sample(i)));
        return peak;
    };
    // The carrier near the bottom must be more than eight times stronger than 1 m below the middle
    // of the water column.
    EXPECT_GT(around(out.lfTrueDepth), 8 * around((out.windowTop + out.lfTrueDepth) / 2 + 1.0));
}

}  // namespace
}  // namespace velmora::sim
