/*
 * Exercises SimulatedSounder directly through its block reads and writes, its front-panel setters,
 * and its trigger, tag and power calls, decoding ping records with CDataSubs as the PC side would.
 * The fixture creates the sounder lazily from config, so a test can change config first;
 * sounder.reset() forces a rebuild after a later change. Most tests run in fast mode, where a
 * status read already finds a ping ready. RealTimeSounderTest turns fast mode off, so pings come
 * only as the manual clock advances.
 */
#include "simulator/simulated_sounder.h"

#include "common/byte_order.h"
#include "common/data_subs.h"
#include "simulator/block_layout.h"
#include "simulator/parameter_defaults.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace velmora::sim {
namespace {

// The sounder seen through its block types, as the PC's poll uses them.
class SounderTest : public ::testing::Test {
protected:
    // Seed 3 fixes the generated data so repeated runs decode the same records.
    explicit SounderTest(bool fast = true) {
        config.fast = fast;
        config.seed = 3;
    }
    SimulatedSounder& Sounder() {
        // Built on first use, so any config change must come before the first call here; the
        // command log is passed by address.
        if (!sounder) sounder = std::make_unique<SimulatedSounder>(config, clock, &log);
        return *sounder;
    }
    std::array<std::uint8_t, kStatusBlockSize> Status() {
        std::array<std::uint8_t, kStatusBlockSize> s{};
        Sounder().ReadStatus(s);
        return s;
    }
    // Reads the ping record with the announced length and decodes it.
    bool Poll(CDataSubs& subs) {
        const auto s = Status();
        if (s[status_field::kPingReady] != 1) return false;
        // The length comes from the status block, so a faulty announcement limits how much is
        // read, and the decoder is then told the count actually copied.
        const std::uint16_t length = LoadU16LE(&s[status_field::kPingLength]);
        const RecordRead read = Sounder().ReadPingRecord(subs.PingBuffer().first(length));
        subs.SetAnnouncedPingLength(static_cast<std::uint16_t>(read.copied));
        subs.DecodePingRecord();
        return true;
    }
    std::vector<std::uint8_t> BlockA() {
        std::vector<std::uint8_t> a(kBlockASize);
        Sounder().ReadParameters(Block::A, a);
        return a;
    }
    // Every byte starts as 0xFF, so only fields written with Put differ from it.
    static std::vector<std::uint8_t> Outgoing(Block b) { return std::vector<std::uint8_t>(BlockSize(b), 0xFF); }
    // Writes v little-endian at the field's offset with its width of 1, 2 or 4 bytes; any other
    // width leaves the block unchanged.
    static void Put(std::vector<std::uint8_t>& block, Field f, std::uint32_t v) {
        const FieldInfo& info = InfoOf(f);
        if (info.width == 1) block[info.offset] = static_cast<std::uint8_t>(v);
        if (info.width == 2) StoreU16LE(&block[info.offset], static_cast<std::uint16_t>(v));
        if (info.width == 4) StoreU32LE(&block[info.offset], v);
    }
    std::array<std::uint8_t, kIdentificationSize> Identification() {
        std::array<std::uint8_t, kIdentificationSize> id{};
        Sounder().ReadIdentification(id);
        return id;
    }
    static std::string Text(const std::array<std::uint8_t, kIdentificationSize>& id, std::size_t offset) {
        // Reads the NUL-terminated text that starts at offset.
        return std::string(reinterpret_cast<const char*>(&id[offset]));
    }

    SounderConfig config;
    ManualSimClock clock;
    CommandLog log;
    std::unique_ptr<SimulatedSounder> sounder;
};

// Same fixture with fast mode off, so pings follow the manual clock.
class RealTimeSounderTest : public SounderTest {
protected:
    RealTimeSounderTest() : SounderTest(false) {}
};

TEST_F(SounderTest, FastModeHasAPingReadyAtEveryPoll) {
    CDataSubs subs;
    // Record numbers run 1 to 5 with no gaps and no missed blocks.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(Poll(subs));
        EXPECT_EQ(subs.Record().RecordNumber(), i);
        EXPECT_EQ(subs.Mismatches().envMissed, 0u);
    }
    EXPECT_EQ(Sounder().Counters().pingsLost, 0u);
    // The sounder's time runs one ping interval per ping.
    EXPECT_NEAR(static_cast<double>(Sounder().Counters().timeMs), 5 * Sounder().Counters().pingIntervalMs, 5.0);
}

TEST_F(SounderTest, StatusAnnouncesTheRecordAndCarrierLengths) {
    const auto s = Status();
    EXPECT_EQ(s[status_field::kPingReady], 1);
    EXPECT_EQ(s[status_field::kHfCarrierReady], 1);
    EXPECT_EQ(s[status_field::kLfCarrierReady], 1);
    // 52 + 2 + 2 * 1624 = 3302 bytes.
    EXPECT_EQ(LoadU16LE(&s[status_field::kPingLength]), 52 + 2 + 2 * 1624);
    std::vector<std::uint8_t> carrier(65536);
    // Each carrier's own length also sits in bytes 2 and 3 of the carrier it reads, and must match
    // the status block.
    for (const bool lf : {false, true}) {
        const std::uint16_t announced =
            LoadU16LE(&s[lf ? status_field::kLfCarrierLength : status_field::kHfCarrierLength]);
        const RecordRead read = Sounder().ReadCarrier(lf, carrier);
        EXPECT_EQ(read.copied, announced);
        EXPECT_EQ(LoadU16LE(&carrier[2]), announced);
    }
    // Reading the ping record takes the ping, carriers and all.
    std::vector<std::uint8_t> record(6625);
    Sounder().ReadPingRecord(record);
    EXPECT_FALSE(Sounder().Counters().pingReady);
}

// A zero-length read (ReceiveVMR with length 0 reaches the sounder with no
// buffer at all) copies nothing and still reports the record.
TEST_F(SounderTest, RecordReadsIntoNoBuffer) {
    (void)Status();
    // The status read just before makes a ping ready in fast mode, so both carriers report as
    // available even though no buffer is given.
    for (const bool lf : {false, true}) {
        const RecordRead read = Sounder().ReadCarrier(lf, {});
        EXPECT_TRUE(read.available);
        EXPECT_EQ(read.copied, 0u);
        EXPECT_GT(read.length, 0u);
    }
    const RecordRead read = Sounder().ReadPingRecord({});
    EXPECT_EQ(read.copied, 0u);
    EXPECT_EQ(read.length, 52u + 2 + 2 * 1624);
}

TEST_F(SounderTest, CarrierFlagsFollowTheCapabilityAndTheChannels) {
    struct Case {
        const char* what;
        SounderModel model;
        bool carrierData;
        bool lfOff;
        bool hfReady, lfReady;
    };
    const Case cases[] = {
        {"both channels", SounderModel::HfAndLf, true, false, true, true},
        {"carrier data off", SounderModel::HfAndLf, false, false, false, false},
        {"LF switched off", SounderModel::HfAndLf, true, true, true, false},
        {"LF only", SounderModel::LfOnly, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config.traits.model = c.model;
        config.identity.carrierData = c.carrierData;
        // Rebuilds the sounder for each case so the new model and carrier setting take effect.
        sounder.reset();
        // LF is switched off after construction through the front-panel setter.
        if (c.lfOff) Sounder().SetParameter(Field::LfOnFlag, 0);
        const auto s = Status();
        EXPECT_EQ(s[status_field::kHfCarrierReady], c.hfReady ? 1 : 0);
        EXPECT_EQ(s[status_field::kLfCarrierReady], c.lfReady ? 1 : 0);
        // A channel that is not ready also announces a zero length.
        EXPECT_EQ(LoadU16LE(&s[status_field::kLfCarrierLength]) > 0, c.lfReady);
    }
}

TEST_F(SounderTest, BothChannelsOffMeansNoPings) {
    Sounder().SetParameter(Field::HfOnFlag, 0);
    Sounder().SetParameter(Field::LfOnFlag, 0);
    // Neither status reads nor a trigger produce a ping while both channels are off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Status()[status_field::kPingReady], 0);
    Sounder().PingTrigger();
    EXPECT_EQ(Status()[status_field::kPingReady], 0);
    EXPECT_EQ(Sounder().Counters().pingsMade, 0u);
}

TEST_F(SounderTest, FixMarkRequestMarksTheNextPingWithSourceSix) {
    CDataSubs subs;
    ASSERT_TRUE(Poll(subs));
    EXPECT_EQ(subs.EventSource(), 0);
    auto a = Outgoing(Block::A);
    // Sending 0 requests the mark, yet block A reads back 0xFF in that field rather than the 0
    // that was sent.
    Put(a, Field::FixMarkRequest, 0);
    Sounder().SendParameters(Block::A, a);
    EXPECT_EQ(BlockA()[InfoOf(Field::FixMarkRequest).offset], 0xFF);
    ASSERT_TRUE(Poll(subs));
    // The ping after the request carries source 6 and event number 1.
    EXPECT_EQ(subs.EventSource(), 6);
    EXPECT_EQ(subs.Record().EventNumber(), 1);
    // The event number moved on, and block A says so.
    EXPECT_EQ(Status()[status_field::kBlockAChanged], 1);
    // Block A now holds 2, the number the next event will take, and its changed flag is raised.
    EXPECT_EQ(LoadU16LE(&BlockA()[InfoOf(Field::EventNumber).offset]), 2);
    ASSERT_TRUE(Poll(subs));
    // The mark applies to one ping only.
    EXPECT_EQ(subs.EventSource(), 0);
}

TEST_F(SounderTest, InjectedEventWithTextReachesTheNextRecord) {
    CDataSubs subs;
    ASSERT_TRUE(Poll(subs));
    ASSERT_TRUE(Sounder().InjectEvent(2, "FIX 12 \"north\" end"));
    // Injected events queue and each poll takes one, in order.
    ASSERT_TRUE(Sounder().InjectEvent(1, "text that source 1 does not carry"));
    ASSERT_TRUE(Poll(subs));
    EXPECT_EQ(subs.EventSource(), 2);
    EXPECT_EQ(subs.Record().EventText(), "FIX 12 \"north\" end");
    EXPECT_TRUE(subs.BlocksComplete());
    ASSERT_TRUE(Poll(subs));
    EXPECT_EQ(subs.EventSource(), 1);
    // Source 1 carries no text, so its text is dropped, but it still takes the next event number,
    // 2.
    EXPECT_EQ(subs.Record().EventText(), "");
    EXPECT_EQ(subs.Record().EventNumber(), 2);
}

TEST_F(SounderTest, TimedEventMarksComeEveryIntervalOnTheClocksGrid) {
    config.startTimeOfDayMs = 10 * 3'600'000 + 500;  // half a second past a whole second
    auto a = Outgoing(Block::A);
    // Timed marks every 2 seconds; the marked records carry source 4.
    Put(a, Field::TimedEventMarks, 1);
    Put(a, Field::EventMarkInterval, 2);
    Sounder().SendParameters(Block::A, a);
    CDataSubs subs;
    std::vector<std::uint32_t> markTimes;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(Poll(subs));
        if (subs.EventSource() == 4) {
            const auto r = subs.Record();
            // Only seconds and milliseconds are kept, so each gap is taken modulo a minute: marks
            // at 58,000 and 0 give (0 + 60,000 - 58,000) % 60,000 = 2000.
            markTimes.push_back(r.Second() * 1000u + r.Milliseconds());
        }
    }
    ASSERT_GE(markTimes.size(), 5u);
    const double interval = Sounder().Counters().pingIntervalMs;
    for (std::size_t i = 1; i < markTimes.size(); ++i) {
        const std::uint32_t gap = (markTimes[i] + 60000 - markTimes[i - 1]) % 60000;
        // A mark can land up to one ping interval after its point on the 2-second grid, so the
        // gaps vary by that much.
        EXPECT_NEAR(gap, 2000.0, interval + 1);
        // Each falls within one ping after an even second.
        EXPECT_LE(markTimes[i] % 2000, interval + 1);
    }
}

TEST_F(SounderTest, InitializeNvmRestoresDefaultsAndFlagsBothBlocks) {
    auto a = Outgoing(Block::A);
    Put(a, Field::Range, 7);
    Put(a, Field::HfGain, 9);
    Sounder().SendParameters(Block::A, a);
    auto b = Outgoing(Block::B);
    Put(b, Field::Com2Baud, 300);
    Sounder().SendParameters(Block::B, b);
    auto s = Status();
    // Blocks sent by the PC do not raise the changed flags.
    EXPECT_EQ(s[status_field::kBlockAChanged], 0);
    EXPECT_EQ(s[status_field::kBlockBChanged], 0);

    // Both flags go up and both blocks return to DefaultParameterBlocks for the same traits.
    Sounder().InitializeNvm();
    s = Status();
    EXPECT_EQ(s[status_field::kBlockAChanged], 1);
    EXPECT_EQ(s[status_field::kBlockBChanged], 1);
    const ParameterBlocks defaults = DefaultParameterBlocks(config.traits);
    const auto readA = BlockA();
    EXPECT_TRUE(std::equal(readA.begin(), readA.end(), defaults.Bytes(Block::A).begin()));
    EXPECT_EQ(Sounder().Parameter(Field::Com2Baud), defaults.Get(Field::Com2Baud));
    std::vector<std::uint8_t> readB(kBlockBSize);
    Sounder().ReadParameters(Block::B, readB);
    // Reading each block clears its own flag.
    s = Status();
    EXPECT_EQ(s[status_field::kBlockAChanged], 0);
    EXPECT_EQ(s[status_field::kBlockBChanged], 0);
}

TEST_F(SounderTest, FrontPanelChangesRaiseTheChangedFlagUntilTheBlockIsRead) {
    EXPECT_EQ(Sounder().SetParameter(Field::Range, 5), SetOutcome::Accepted);
    EXPECT_EQ(Status()[status_field::kBlockAChanged], 1);
    EXPECT_EQ(BlockA()[InfoOf(Field::Range).offset], 5);
    EXPECT_EQ(Status()[status_field::kBlockAChanged], 0);

    // A refused value leaves the flag down, and an accepted value equal to the stored one does not
    // raise it either.
    EXPECT_EQ(Sounder().SetParameter(Field::Range, 9), SetOutcome::Refused);
    EXPECT_EQ(Status()[status_field::kBlockAChanged], 0);
    EXPECT_EQ(Sounder().SetParameter(Field::Range, 5), SetOutcome::Accepted);  // the same value
    EXPECT_EQ(Status()[status_field::kBlockAChanged], 0);

    // HfMuxCode belongs to block B, so only that block's flag rises.
    EXPECT_EQ(Sounder().SetParameter(Field::HfMuxCode, 3), SetOutcome::Accepted);
    const auto s = Status();
    EXPECT_EQ(s[status_field::kBlockAChanged], 0);
    EXPECT_EQ(s[status_field::kBlockBChanged], 1);
}

TEST_F(SounderTest, AutomaticPhaseReportsThePhaseInUse) {
    auto a = Outgoing(Block::A);
    Put(a, Field::Range, 0);  // a 10 m window: the bottom is deeper than phase 1
    Sounder().SendParameters(Block::A, a);
    CDataSubs subs;
    ASSERT_TRUE(Poll(subs));
    EXPECT_EQ(Status()[status_field::kBlockAChanged], 1);
    // The sounder changed block A to report the phase it picked. The window starts at 5 * (phase -
    // 1) m, so phase 3 starts at 10 m.
    const std::uint32_t phase = BlockA()[InfoOf(Field::Phase).offset];
    EXPECT_GT(phase, 1u);
    EXPECT_EQ(subs.WindowStart(), static_cast<std::int32_t>(5 * (phase - 1)));
    EXPECT_GE(subs.LfDepth(), static_cast<float>(subs.WindowStart()));
    EXPECT_LE(subs.LfDepth(), static_cast<float>(subs.WindowEnd()));
}

TEST_F(SounderTest, ClockRunsFromTheTimeOfDaySet) {
    // Set before the first Sounder() call, so this sounder runs in real time and its clock follows
    // the manual clock.
    config.fast = false;
    std::vector<std::uint8_t> b(kBlockBSize);
    Sounder().ReadParameters(Block::B, b);
    EXPECT_EQ(LoadU32LE(&b[InfoOf(Field::TimeOfDay).offset]), config.startTimeOfDayMs);

    auto out = Outgoing(Block::B);
    Put(out, Field::TimeOfDay, 86'399'000);  // one second before midnight
    Sounder().SendParameters(Block::B, out);
    clock.Advance(1500);
    Sounder().ReadParameters(Block::B, b);
    // 86,399,000 + 1500 = 86,400,500, which wraps past 86,400,000 ms to 500.
    EXPECT_EQ(LoadU32LE(&b[InfoOf(Field::TimeOfDay).offset]), 500u);
    // ... and the date moved on to the next day.
    EXPECT_EQ(LoadU16LE(&b[InfoOf(Field::Year).offset]), 2000);
    EXPECT_EQ(b[InfoOf(Field::Month).offset], 6);
    EXPECT_EQ(b[InfoOf(Field::Day).offset], 16);
}

TEST_F(SounderTest, PingRecordsCarryTheSoundersTime) {
    config.startTimeOfDayMs = 8 * 3'600'000 + 15 * 60'000;
    CDataSubs subs;
    ASSERT_TRUE(Poll(subs));
    const auto r = subs.Record();
    const double interval = Sounder().Counters().pingIntervalMs;
    // 8:15:00 is 29,700,000 ms. In fast mode the first ping is stamped one interval after the
    // start, within 2 ms.
    const std::uint32_t ms = ((r.Hour() * 60u + r.Minute()) * 60u + r.Second()) * 1000u + r.Milliseconds();
    EXPECT_NEAR(ms, config.startTimeOfDayMs + interval, 2.0);
}

TEST_F(SounderTest, IdentificationInvalidForTheFirstReadsWhenAsked) {
    // The first two identification reads report the block as not valid; the third carries the
    // default texts and capability.
    config.faults.idInvalidReads = 2;
    EXPECT_EQ(Identification()[id_field::kIdValid], 0);
    EXPECT_EQ(Identification()[id_field::kIdValid], 0);
    const auto id = Identification();
    EXPECT_EQ(id[id_field::kIdValid], 1);
    EXPECT_EQ(Text(id, id_field::kMpmVersion), "4.20");
    EXPECT_EQ(Text(id, id_field::kLfFrequency), "33.0");
    EXPECT_EQ(Text(id, id_field::kHfFrequency), "210.0");
    EXPECT_EQ(LoadU16LE(&id[id_field::kCapabilityLow]), config.traits.capabilityLow);
    EXPECT_EQ(id[id_field::kLfCarrierAvailable], 1);
}

TEST_F(SounderTest, IdentificationOfAOneChannelModel) {
    config.traits.model = SounderModel::HfOnly;
    const auto id = Identification();
    // A missing LF frequency reads as five spaces followed by a NUL.
    EXPECT_EQ(Text(id, id_field::kLfFrequency), "     ");
    EXPECT_EQ(id[id_field::kLfFrequency + 5], 0);
    EXPECT_EQ(Text(id, id_field::kHfFrequency), "210.0");
    EXPECT_EQ(id[id_field::kLfCarrierAvailable], 0);
    EXPECT_EQ(id[id_field::kHfCarrierAvailable], 1);
}

void SendTag(SimulatedSounder& s, const std::string& file) {
    // As the PC sends it: chunks of at most 99 characters, each ending at a line end.
    s.TagStart();
    std::size_t i = 0;
    // The 150-character line plus its \r\n is 152 characters and splits into chunks of 99 and 53.
    while (i < file.size()) {
        std::size_t n = 0;
        while (i + n < file.size() && n < 99) {
            ++n;
            if (file[i + n - 1] == '\n') break;
        }
        s.TagLine({reinterpret_cast<const std::uint8_t*>(file.data() + i), n});
        i += n;
    }
    s.TagEnd();
}

TEST_F(SounderTest, TagDownloadChangesTheVersionAtTheNextIdentification) {
    const std::string longLine(150, 'S');
    // Both ;version and ;VERSION are recognised, a ;PART line sets the part number, and a line
    // split across chunks does no harm.
    SendTag(Sounder(), ";Q71-50500 main processor firmware\r\n" + longLine +
                           "\r\n;version 4.31\r\n;PART Q71-50501\r\nS9030000FC\r\n");
    auto id = Identification();
    EXPECT_EQ(Text(id, id_field::kMpmVersion), "4.31");
    EXPECT_EQ(Text(id, id_field::kMpmPartNumber), "Q71-50501");
    // Not programmed: a power cycle brings back the old firmware.
    Sounder().PowerCycle();
    EXPECT_EQ(Text(Identification(), id_field::kMpmVersion), "4.20");

    // After ProgramPs, the downloaded version survives the power cycle.
    SendTag(Sounder(), ";VERSION 3.90\n");
    Sounder().ProgramPs();
    Sounder().PowerCycle();
    EXPECT_EQ(Text(Identification(), id_field::kMpmVersion), "3.90");
}

TEST_F(SounderTest, TagFilesWithoutAUsableVersionLeaveItAlone) {
    // Each file has no version line, a version too long, one with three parts, one with no value,
    // or one under a longer keyword.
    const std::string cases[] = {
        "S00600004844521B\r\n",
        ";VERSION 12345\r\n",       // too long for the field
        ";VERSION 4.2.1\r\n",
        ";VERSION\r\n",
        ";VERSIONS 5.00\r\n",
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file);
        SendTag(Sounder(), file);
        EXPECT_EQ(Text(Identification(), id_field::kMpmVersion), "4.20");
    }
    // Lines outside a download are ignored.
    Sounder().TagLine({reinterpret_cast<const std::uint8_t*>(";VERSION 9.99\n"), 14});
    EXPECT_EQ(Text(Identification(), id_field::kMpmVersion), "4.20");
}

TEST_F(SounderTest, ProgrammingAndRestoreControlAreLogged) {
    Sounder().ProgramPs();
    Sounder().ProgramTx();
    Sounder().RestoreControl();
    const auto notes = log.Notes();
    // One note per call, in call order.
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NE(notes[0].find("Program PS"), std::string::npos);
    EXPECT_NE(notes[1].find("Program Tx"), std::string::npos);
    EXPECT_NE(notes[2].find("restore control"), std::string::npos);
    EXPECT_TRUE(Sounder().Counters().controlRestored);
}

TEST_F(SounderTest, AnnouncedLengthFault) {
    // Status then announces 10 bytes less than the record, 3292.
    config.faults.announceDelta = -10;
    CDataSubs subs;
    const auto s = Status();
    const std::uint16_t announced = LoadU16LE(&s[status_field::kPingLength]);
    EXPECT_EQ(announced, 52 + 2 + 2 * 1624 - 10);
    std::vector<std::uint8_t> record(6625);
    const RecordRead read = Sounder().ReadPingRecord(std::span(record).first(announced));
    EXPECT_EQ(read.copied, announced);
    subs.SetAnnouncedPingLength(announced);
    std::memcpy(subs.PingBuffer().data(), record.data(), announced);
    // The decoder counts the short record as one envMissed mismatch.
    subs.DecodePingRecord();
    EXPECT_EQ(subs.Mismatches().envMissed, 1u);
}

TEST_F(RealTimeSounderTest, PingsAtItsOwnRateAndCountsThoseNotRead) {
    const double interval = Sounder().Counters().pingIntervalMs;
    EXPECT_EQ(Status()[status_field::kPingReady], 0);
    // The interval here is about 106.7 ms, so just past it one ping is waiting.
    clock.Advance(static_cast<std::int64_t>(interval) + 1);
    EXPECT_EQ(Status()[status_field::kPingReady], 1);
    // Not read, and three more intervals go by.
    clock.Advance(static_cast<std::int64_t>(3 * interval));
    EXPECT_EQ(Status()[status_field::kPingReady], 1);
    const SounderCounters c = Sounder().Counters();
    // By about 427 ms four pings have been made. Each new one replaced an unread one, so three are
    // lost and only record 4 remains.
    EXPECT_EQ(c.pingsMade, 4u);
    EXPECT_EQ(c.pingsLost, 3u);
    EXPECT_EQ(c.recordNumber, 4);
    CDataSubs subs;
    ASSERT_TRUE(Poll(subs));
    EXPECT_EQ(subs.Record().RecordNumber(), 4);
    EXPECT_EQ(Status()[status_field::kPingReady], 0);
}

TEST_F(RealTimeSounderTest, PingTriggerPingsAtOnceInInternalSync) {
    EXPECT_EQ(Status()[status_field::kPingReady], 0);
    // In internal sync a trigger pings at once, without waiting for the interval.
    Sounder().PingTrigger();
    EXPECT_EQ(Status()[status_field::kPingReady], 1);
    EXPECT_EQ(Sounder().Counters().triggers, 1u);
}

TEST_F(RealTimeSounderTest, ExternalSyncPingsOnlyOnTheStrobe) {
    auto b = Outgoing(Block::B);
    Put(b, Field::SyncModeFlag, 1);
    Sounder().SendParameters(Block::B, b);
    // With sync mode on, neither ten seconds of time nor a trigger makes a ping; only Strobe does.
    clock.Advance(10'000);
    Sounder().PingTrigger();
    EXPECT_EQ(Status()[status_field::kPingReady], 0);
    Sounder().Strobe();
    EXPECT_EQ(Status()[status_field::kPingReady], 1);
    EXPECT_EQ(Sounder().Counters().pingsMade, 1u);
}

TEST_F(RealTimeSounderTest, PingRateFollowsTheWindowOrTheGivenRate) {
    const double shallow = Sounder().Counters().pingIntervalMs;
    Sounder().SetParameter(Field::AutoPhase, 0);
    Sounder().SetParameter(Field::Range, 6);  // 1000 m
    const double deep = Sounder().Counters().pingIntervalMs;
    // The interval is 2000 * range / 1500 + 40 ms: 50 m gives about 106.7 ms and 1000 m gives
    // about 1373.3 ms.
    EXPECT_NEAR(shallow, 2000.0 * 50 / 1500 + 40, 1.0);
    EXPECT_NEAR(deep, 2000.0 * 1000 / 1500 + 40, 1.0);

    config.pingRateHz = 20.0;
    sounder.reset();
    // A given rate overrides the window: 20 Hz gives 1000 / 20 = 50 ms.
    EXPECT_DOUBLE_EQ(Sounder().Counters().pingIntervalMs, 50.0);
}

TEST_F(SounderTest, SameSeedAndRequestsGiveTheSameRecords) {
    // Two sounders with the same config and clock, stepped in lockstep with the same injected
    // event, must give byte-for-byte equal records.
    SimulatedSounder other(config, clock);
    std::vector<std::uint8_t> mine(6625), theirs(6625);
    std::array<std::uint8_t, kStatusBlockSize> s{};
    for (int i = 0; i < 5; ++i) {
        Sounder().ReadStatus(s);
        other.ReadStatus(s);
        if (i == 2) {
            Sounder().InjectEvent(5, "same");
            other.InjectEvent(5, "same");
        }
        const RecordRead a = Sounder().ReadPingRecord(mine);
        const RecordRead b = other.ReadPingRecord(theirs);
        ASSERT_EQ(a.copied, b.copied);
        EXPECT_EQ(mine, theirs);
    }
}

TEST_F(SounderTest, PowerCycleDropsWaitingPingsAndMarks) {
    ASSERT_EQ(Status()[status_field::kPingReady], 1);
    // PowerCycle discards both the waiting ping and the injected mark, so the next poll's ping
    // carries no event.
    Sounder().InjectEvent(3);
    Sounder().PowerCycle();
    std::vector<std::uint8_t> record(6625);
    EXPECT_FALSE(Sounder().ReadPingRecord(record).available);
    CDataSubs subs;
    ASSERT_TRUE(Poll(subs));
    EXPECT_EQ(subs.EventSource(), 0);
}

}  // namespace
}  // namespace velmora::sim
