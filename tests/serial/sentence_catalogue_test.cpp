// Every sentence of the catalogue against the simulated sounder through a
// pty: set, then query, reads back what was set; an out-of-range set reads
// back the refusal. Plus the sentences with their own rules.

#include "sim_link_fixture.h"

#include "common/byte_order.h"
#include "sernak/app/headless_command.h"
#include "serial/sentence_catalogue.h"
#include "simulator/block_layout.h"
#include "simulator/sounder_target.h"

#include <cstdlib>
#include <ctime>

namespace velmora::test {
namespace {

// fields begins with the two-digit sentence number and a comma. accepted says whether the
// simulated sounder takes the values or refuses them.
struct RoundTrip {
    const char* fields;  // "NN,fields" in reply order
    bool accepted;
};

class CatalogueRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// The default settings are applied first, then the parsed fields go into Desired and are sent. The
// set itself succeeds even for out-of-range values; the refusal only shows on the query that
// follows.
TEST_P(CatalogueRoundTrip, SetThenQuery) {
    const RoundTrip& c = GetParam();
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    const std::string text = c.fields;
    // "12,10000,250" gives number 12 from its first two characters, and substr(3) hands
    // "10000,250" to the parser.
    const int number = std::atoi(text.substr(0, 2).c_str());
    const SentenceSpec* spec = FindSentence(number);
    ASSERT_NE(spec, nullptr);
    std::string error;
    ASSERT_TRUE(FillSetFields(number, text.substr(3), link.Pc().Desired(), error)) << error;
    ASSERT_TRUE(link.Pc().Set(number));
    // A refused set leaves one refusal waiting. The first query consumes it and the second gets a
    // normal reply.
    if (!c.accepted) {
        EXPECT_FALSE(link.Pc().Query(number));
        EXPECT_EQ(link.Pc().LastFailure(), QueryFailure::Refused);
        EXPECT_TRUE(link.Pc().Query(number)) << "the refusal answers one query only";
        return;
    }
    ASSERT_TRUE(link.Pc().Query(number)) << link.Pc().Reply();
    // Both setups are formatted through the same spec, so only the fields the sentence carries are
    // compared. Texts are cut to the same limit on both sides: the 33-character banner case passes
    // because both become 32 characters.
    EXPECT_EQ(FormatSetSentence(*spec, link.Pc().Current()), FormatSetSentence(*spec, link.Pc().Desired()))
        << "reply: " << link.Pc().Reply();
}

// Test names are "S", the sentence number, "_" and the list index. The index keeps names unique
// where one number appears two or three times, as 29 and 30 do.
INSTANTIATE_TEST_SUITE_P(
    Sentences, CatalogueRoundTrip,
    ::testing::Values(
        RoundTrip{"01,2", true}, RoundTrip{"01,3", false}, RoundTrip{"04,8", true}, RoundTrip{"04,9", false},
        RoundTrip{"05,0,7", true}, RoundTrip{"05,1,8", false}, RoundTrip{"06,0,8", true}, RoundTrip{"06,1,9", false},
        RoundTrip{"07,0,255", true}, RoundTrip{"07,1,256", false}, RoundTrip{"08,3", true}, RoundTrip{"08,4", false},
        RoundTrip{"09,1,1", true}, RoundTrip{"09,1,0", false}, RoundTrip{"10,1,0", true}, RoundTrip{"11,4", true},
        RoundTrip{"11,5", false}, RoundTrip{"12,10000,250", true}, RoundTrip{"12,10001,0", false},
        RoundTrip{"13,1700", true}, RoundTrip{"13,1299", false}, RoundTrip{"14,200", true}, RoundTrip{"14,1", false},
        RoundTrip{"15,3000,0", true}, RoundTrip{"15,0,3001", false}, RoundTrip{"16,1,100,3", true},
        RoundTrip{"16,1,101,3", false}, RoundTrip{"17,10,38400,2,1,1", true}, RoundTrip{"17,13,4800,0,0,0", false},
        RoundTrip{"18,1,300,1,0,0", true}, RoundTrip{"18,1,301,1,0,0", false}, RoundTrip{"19,9600,2,0", true},
        RoundTrip{"19,9600,3,0", false}, RoundTrip{"20,0,2400,0,0,1", true}, RoundTrip{"20,0,2400,0,0,2", false},
        RoundTrip{"21,SURVEY VESSEL ONE", true}, RoundTrip{"21,THIRTY-THREE CHARACTERS LONG!!!! (cut to 32 when sent)", true},
        RoundTrip{"22,0,7", true}, RoundTrip{"22,1,8", false}, RoundTrip{"23,3,16", true}, RoundTrip{"23,3,17", false},
        RoundTrip{"24,1,1,1,-1250,1,1", true}, RoundTrip{"24,2,0,0,0,0,0", false}, RoundTrip{"25,1,2,1", true},
        RoundTrip{"25,1,3,1", false}, RoundTrip{"26,LINE 12 - NORTH HARBOUR, 2026", true},
        RoundTrip{"27,SECOND BANNER", true}, RoundTrip{"28,1,2,99", true}, RoundTrip{"29,1,2096,2,29", true},
        RoundTrip{"29,0,2097,2,28", false}, RoundTrip{"29,0,2026,2,29", false}, RoundTrip{"30,1,1F3,2,$SDDBT", true},
        RoundTrip{"30,12,0,0,", true}, RoundTrip{"30,14,0,0,", false}, RoundTrip{"31,7", true}, RoundTrip{"31,8", false},
        RoundTrip{"32,81,0F", true}, RoundTrip{"32,0,1", false}, RoundTrip{"33,3", true}, RoundTrip{"33,4", false},
        RoundTrip{"34,65534,1,3600,1", true}, RoundTrip{"34,0,0,60,0", false}, RoundTrip{"35,1", true},
        RoundTrip{"35,2", false}, RoundTrip{"36,1", true}, RoundTrip{"36,2", false}, RoundTrip{"40,12000,12000", true}, RoundTrip{"40,0,19", false},
        RoundTrip{"41,1,100", true}, RoundTrip{"41,0,50", false}, RoundTrip{"42,0,8", true},
        RoundTrip{"42,9,0", false}),
    [](const auto& p) { return "S" + std::string(p.param.fields).substr(0, 2) + "_" + std::to_string(p.index); });

// Under the default capability words, sentence 37 is refused. With the words set below it works,
// and flag 1 reads back as 1.
TEST(SentenceCatalogue, PingerModeExistsOnlyWithItsFlag) {
    {
        SimLink link;  // capability 4074: no pinger mode
        ASSERT_TRUE(link.ApplyDefault());
        EXPECT_FALSE(link.Pc().GetPvmr37());
        EXPECT_EQ(link.Pc().LastFailure(), QueryFailure::Refused);
    }
    // The capability words are replaced with values other than the default ones. The test relies
    // only on the sounder's answers to them.
    sim::SounderConfig config = DefaultSerialSounder();
    config.traits.capabilityLow = 0xC074;
    config.traits.capabilityHigh = 0x0008;
    SimLink link(config);
    ASSERT_TRUE(link.ApplyDefault());
    link.Pc().Desired().PingerModeFlag = 1;
    ASSERT_TRUE(link.Pc().SetPvmr37());
    ASSERT_TRUE(link.Pc().GetPvmr37());
    EXPECT_EQ(link.Pc().Current().PingerModeFlag, 1);
    link.Pc().Desired().PingerModeFlag = 2;
    ASSERT_TRUE(link.Pc().SetPvmr37());
    // A pinger mode of 2 is sent without error, but the following query reports the refusal.
    EXPECT_FALSE(link.Pc().GetPvmr37());
    // The Trimble devices with their flag.
    std::string error;
    // These are the same fields the round-trip table expects to be refused under the default
    // capability words. Here they are accepted and read back.
    ASSERT_TRUE(FillSetFields(17, "13,4800,0,0,0", link.Pc().Desired(), error));
    ASSERT_TRUE(link.Pc().SetPvmr17());
    ASSERT_TRUE(link.Pc().GetPvmr17());
    EXPECT_EQ(link.Pc().Current().Com1Device, 13);
}

struct IdentificationCase {
    const char* firmware;
    const char* reply;
};

// The two firmware versions space the frequency fields differently in reply 00: " 210" against
// "210.0" and "33.0" against " 33.0". Parsing must give the same numbers from both. The bare part
// numbers gain the "Q71-" prefix. The flags text "00014074" is split into a high word 0x0001 and a
// low word 0x4074 and shown as "0001 4074h".
TEST(SentenceCatalogue, IdentificationLayoutFollowsTheFirmwareVersion) {
    for (const IdentificationCase c : {IdentificationCase{"1.50", "$PVMR00,50500,1.50,50610,2.10,33.0, 210,00014074"},
                                       IdentificationCase{"4.01", "$PVMR00,50500,4.01,50610,2.10, 33.0,210.0,00014074"}}) {
        sim::SounderConfig config = DefaultSerialSounder();
        config.firmwareVersion = c.firmware;
        SimLink link(config);
        ASSERT_TRUE(link.ApplyDefault());
        ASSERT_TRUE(link.Pc().GetPvmr00()) << c.firmware;
        EXPECT_EQ(link.Pc().Reply(), c.reply);
        const FirmwareIdentification& id = link.Pc().Identification();
        EXPECT_EQ(id.MpmPartNumber, "Q71-50500");
        EXPECT_EQ(id.MpmVersionText, c.firmware);
        EXPECT_EQ(id.PrinterPartNumber, "Q71-50610");
        EXPECT_EQ(id.PrinterVersion, "2.10");
        EXPECT_DOUBLE_EQ(id.LfFrequency, 33.0);
        EXPECT_DOUBLE_EQ(id.HfFrequency, 210.0);
        EXPECT_EQ(id.CompilationFlags, "0001 4074h");
        EXPECT_EQ(id.CapabilityFlagsHigh, 0x0001);
        EXPECT_EQ(id.CapabilityFlagsLow, 0x4074);
        // FirmwareFlag is expected set for the 4.01 firmware and clear for 1.50.
        EXPECT_EQ(id.FirmwareFlag(), c.firmware[0] == '4');
    }
}

// A sounder with only the HF channel reports LF as not fitted. Sentence 9 then counts as
// unavailable, and the LF pulse list (97) fails while the HF list (98) still reads.
TEST(SentenceCatalogue, UnfittedChannelAndItsSentences) {
    sim::SounderConfig config = DefaultSerialSounder();
    config.traits.model = sim::SounderModel::HfOnly;
    SimLink link(config);
    ASSERT_TRUE(link.ApplyDefault());
    ASSERT_TRUE(link.Pc().GetPvmr00());
    EXPECT_FALSE(link.Pc().Identification().LfFitted());
    EXPECT_TRUE(link.Pc().Identification().HfFitted());
    EXPECT_FALSE(SentenceAvailable(9, link.Pc().Identification()));
    EXPECT_FALSE(link.Pc().GetPvmr09());  // the sounder has no such sentence
    EXPECT_FALSE(link.Pc().GetPvmr97());
    EXPECT_TRUE(link.Pc().GetPvmr98());
}

TEST(SentenceCatalogue, PulseTypeListsOfTwentyNamesAndNoMore) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    std::vector<std::string> names;
    // Twenty names, "P0 0.25ms" to "P19 0.25ms", make a sentence-98 reply longer than 200
    // characters.
    for (int i = 0; i < 20; ++i) names.push_back("P" + std::to_string(i) + " 0.25ms");
    link.Com3().SetPulseNames(false, names);
    ASSERT_TRUE(link.Pc().GetPvmr98());
    EXPECT_GT(link.Pc().Reply().size(), 200u);  // past the old 200-character buffer
    ASSERT_EQ(link.Pc().HfPulseTypes().count, 20);
    EXPECT_EQ(link.Pc().HfPulseTypes().Name(19), "P19 0.25ms");
    EXPECT_EQ(link.Pc().HfPulseTypes().Name(20), "");  // an index past the list names nothing
    ASSERT_TRUE(link.Pc().GetPvmr97());
    EXPECT_EQ(link.Pc().LfPulseTypes().count, 5);
    EXPECT_EQ(link.Pc().LfPulseTypes().Name(2), "0.5 ms");

    // A 21st name makes the reply's last index 20, which the reader rejects, leaving the earlier
    // list in place.
    names.push_back("P20");
    link.Com3().SetPulseNames(false, names);
    EXPECT_FALSE(link.Pc().GetPvmr98());  // last index 20: 21 names
    EXPECT_EQ(link.Pc().HfPulseTypes().count, 20);  // the old list stays
    sim::SerialFaults faults;
    // A negative count is rejected by the list reader.
    faults.replies[97] = "$PVMR97,-1\r\n";
    link.Com3().SetFaults(faults);
    EXPECT_FALSE(link.Pc().GetPvmr97());
    faults.replies[97] = "$PVMR97,03,0.1 ms    ,0.2 ms\r\n";  // ends before its last names
    link.Com3().SetFaults(faults);
    EXPECT_FALSE(link.Pc().GetPvmr97());
}

// The pulse sentences read up to two digits, so "13" gives 13. Sentence 01 keeps only one column,
// as the transport tests show.
TEST(SentenceCatalogue, PulseTypeReadBackUpToTwoDigits) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    sim::SerialFaults faults;
    faults.replies[8] = "$PVMR08,13\r\n";
    faults.replies[11] = "$PVMR11,4\r\n";
    link.Com3().SetFaults(faults);
    ASSERT_TRUE(link.Pc().GetPvmr08());
    EXPECT_EQ(link.Pc().Current().HfPulse, 13);
    ASSERT_TRUE(link.Pc().GetPvmr11());
    EXPECT_EQ(link.Pc().Current().LfPulse, 4);
}

// With flag 2, the LSW, MSW and preamble fields go out empty, whatever Desired holds. With flag 1
// they go out as unpadded lowercase hex (0x00AB as "ab") plus the preamble. All three read back.
TEST(SentenceCatalogue, DepthLogFormatTwoSendsItsNumberAlone) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    SounderSetup& d = link.Pc().Desired();
    d.DepthLogFlag = 2;
    d.DepthLogFormatLSW = 0x1234;
    d.DepthLogFormatMSW = 0x00AB;
    SetText(d.PreambleString, "IGNORED");
    ASSERT_TRUE(link.Pc().SetPvmr30());
    EXPECT_EQ(link.Pc().Transmitted(), "$PVMR30,2,,,\r\n");
    ASSERT_TRUE(link.Pc().GetPvmr30());
    EXPECT_EQ(link.Pc().Current().DepthLogFlag, 2);
    d.DepthLogFlag = 1;
    ASSERT_TRUE(link.Pc().SetPvmr30());
    EXPECT_EQ(link.Pc().Transmitted(), "$PVMR30,1,1234,ab,IGNORED\r\n");
    ASSERT_TRUE(link.Pc().GetPvmr30());
    EXPECT_EQ(link.Pc().Current().DepthLogFormatLSW, 0x1234);
    EXPECT_EQ(link.Pc().Current().DepthLogFormatMSW, 0xAB);
    EXPECT_STREQ(link.Pc().Current().PreambleString.data(), "IGNORED");
}

// Each mask is sent as two lowercase hex digits, zero-padded, so 0x0F goes out as "0f".
TEST(SentenceCatalogue, MultiplexerMasks) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    link.Pc().Desired().HfMuxCode = 0x81;  // channels 1 and 8
    link.Pc().Desired().LfMuxCode = 0x0F;
    ASSERT_TRUE(link.Pc().SetPvmr32());
    EXPECT_EQ(link.Pc().Transmitted(), "$PVMR32,81,0f\r\n");
    ASSERT_TRUE(link.Pc().GetPvmr32());
    EXPECT_EQ(link.Pc().Current().HfMuxCode, 0x81);
    EXPECT_EQ(link.Pc().Current().LfMuxCode, 0x0F);  // channels 1 to 4
}

// Seconds since 1970 of a UTC date and time.
std::int64_t Utc(int year, int month, int day, int hour, int minute, int second) {
    // timegm reads the fields as UTC, unlike mktime. So the epoch values stay fixed while the
    // fixture changes TZ.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<std::int64_t>(::timegm(&t));
}

// Puts the process in a central European zone with daylight saving through a POSIX TZ rule. tzset
// makes the C library reread TZ.
class CentralEuropeanTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        if (tz) m_saved = tz;
        // m_had tells an unset TZ from one that was set, so TearDown can restore either state.
        m_had = tz != nullptr;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    void TearDown() override {
        // The previous zone is restored, so tests that run later in the same process see the TZ
        // they started with.
        if (m_had) ::setenv("TZ", m_saved.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string m_saved;
    bool m_had = false;
};

// Sentence 38 sends milliseconds since local midnight as eight zero-padded digits. 01:30 CET is 90
// × 60000 = 5400000. 03:30 CEST is 210 × 60000 = 12600000, so the local offset must switch at the
// changeover instant. 02:30:00.999 gives 9000999.
TEST_F(CentralEuropeanTime, ClockSentenceAtMidnightAndAcrossDaylightSaving) {
    struct Case {
        std::int64_t epochMs;
        const char* sent;
    };
    // 2026-03-29: clocks go from 02:00 CET to 03:00 CEST at 01:00 UTC.
    const Case cases[] = {
        {Utc(2026, 3, 28, 23, 0, 0) * 1000 + 5, "$PVMR38,00000005\r\n"},   // 00:00:00.005 CET
        {Utc(2026, 3, 29, 0, 30, 0) * 1000, "$PVMR38,05400000\r\n"},        // 01:30 CET
        {Utc(2026, 3, 29, 1, 30, 0) * 1000, "$PVMR38,12600000\r\n"},        // 03:30 CEST, not 02:30 or 04:30
        {Utc(2026, 10, 25, 0, 30, 0) * 1000 + 999, "$PVMR38,09000999\r\n"}, // 02:30:00.999 CEST
        {Utc(2026, 10, 25, 1, 30, 0) * 1000, "$PVMR38,09000000\r\n"},       // 02:30 CET again
    };
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    for (const Case& c : cases) {
        // The clock is a callable returning fixed epoch milliseconds, so each set sends a known
        // time.
        link.Pc().SetClock([ms = c.epochMs] { return ms; });
        ASSERT_TRUE(link.Pc().SetPvmr38());
        EXPECT_EQ(link.Pc().Transmitted(), c.sent);
        ASSERT_TRUE(link.Pc().GetPvmr38());
        // The sounder's clock runs on from what it was given.
        EXPECT_GE(link.Pc().TimeRead(), link.Pc().TimeSent());
        EXPECT_LT(link.Pc().TimeRead(), link.Pc().TimeSent() + 5000);
    }
}

// Sentence 39 goes out with an empty field list after its comma, and nothing is read for it. The
// next query succeeds, so no reply was left pending on the line.
TEST(SentenceCatalogue, PrintSetupCommandHasNoFieldAndNoReply) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    ASSERT_TRUE(link.Pc().SetPvmr39());
    EXPECT_EQ(link.Pc().Transmitted(), "$PVMR39,\r\n");
    EXPECT_TRUE(link.Pc().GetPvmr01());  // nothing was left waiting, nothing refused
}

// A vendor command to the sounder's SCSI target, as the PC's SCSI side sends it.
ScsiResult Vendor(sim::SounderScsiTarget& target, bool receive, sim::BlockType type,
                       std::span<std::uint8_t> data) {
    // A six-byte command block: the first byte picks receive or send, the third holds the block
    // type, the fifth the transfer length. The data direction matches the first byte.
    const auto length = static_cast<std::uint8_t>(data.size());
    const std::array<std::uint8_t, 6> cdb{receive ? std::uint8_t{0x09} : std::uint8_t{0x0B}, 0,
                                          static_cast<std::uint8_t>(type), 0, length, 0};
    ScsiCommand command;
    command.cdb = cdb;
    command.direction = receive ? ScsiDirection::In : ScsiDirection::Out;
    command.data = data;
    return target.Execute(command, {});
}

// The SCSI target is built over the same simulated sounder that answers on COM3, so a change made
// on one side is what the other side reads.
TEST(SentenceCatalogue, ChangesAreSharedWithTheScsiSide) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    sim::SounderScsiTarget target(link.Sounder());
    std::array<std::uint8_t, sim::kBlockASize> blockA{};
    std::array<std::uint8_t, sim::kBlockBSize> blockB{};
    std::array<std::uint8_t, sim::kStatusBlockSize> status{};

    // Over COM3, then read over SCSI; the change raises block A's changed flag.
    ASSERT_EQ(Vendor(target, true, sim::BlockType::ParmsA, blockA).targetStatus, kTargetStatusGood);
    link.Pc().Desired().Range = 6;
    ASSERT_TRUE(link.Pc().SetPvmr04());
    ASSERT_TRUE(link.Pc().GetPvmr04());
    ASSERT_EQ(Vendor(target, true, sim::BlockType::Status, status).targetStatus, kTargetStatusGood);
    EXPECT_NE(status[sim::status_field::kBlockAChanged], 0);
    ASSERT_EQ(Vendor(target, true, sim::BlockType::ParmsA, blockA).targetStatus, kTargetStatusGood);
    EXPECT_EQ(blockA[sim::InfoOf(sim::Field::Range).offset], 6);

    // Over SCSI, then read over COM3.
    blockB.fill(0xFF);
    StoreU16LE(blockB.data() + sim::InfoOf(sim::Field::HfMuxCode).offset, 0x42);
    ASSERT_EQ(Vendor(target, false, sim::BlockType::ParmsB, blockB).targetStatus, kTargetStatusGood);
    ASSERT_TRUE(link.Pc().GetPvmr32());
    EXPECT_EQ(link.Pc().Current().HfMuxCode, 0x42);

    // Units changed over COM3 convert the lengths the SCSI side reads.
    link.Pc().Desired().Units = 1;
    ASSERT_TRUE(link.Pc().SetPvmr01());
    ASSERT_TRUE(link.Pc().GetPvmr13());
    // 1500 m/s divided by 0.3048 m per foot is 4921.26, stored as 4921.
    EXPECT_EQ(link.Pc().Current().SoundSpeed, 4921);  // 1500 m/s in feet per second
    ASSERT_EQ(Vendor(target, true, sim::BlockType::ParmsA, blockA).targetStatus, kTargetStatusGood);
    EXPECT_EQ(LoadU16LE(blockA.data() + sim::InfoOf(sim::Field::SoundSpeed).offset), 4921);

    // Firmware: what COM3 identifies is what the SCSI identification reports.
    std::array<std::uint8_t, sim::kIdentificationSize> id{};
    ASSERT_EQ(Vendor(target, true, sim::BlockType::Identification, id).targetStatus, kTargetStatusGood);
    ASSERT_TRUE(link.Pc().GetPvmr00());
    // The four bytes at the version offset hold the version text, such as "1.50", which compares
    // directly with the COM3 value.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(id.data() + sim::id_field::kMpmVersion), 4),
              link.Pc().Identification().MpmVersionText);
}

// Sentence 19 moves COM3's own settings. The port must switch only after the sentence has left, or
// the sounder would receive it at the new rate.
TEST(SentenceCatalogue, ComThreeMovesAndThePortFollows) {
    SimLink link;
    // From 1200 baud: the sentence's 160 ms on the wire leave the simulator
    // ample time to take it at the old settings before the port moves on.
    ASSERT_EQ(link.Sounder().SetParameter(sim::Field::Com3Baud, 1200), sim::SetOutcome::Accepted);
    ASSERT_TRUE(link.Port().Apply({1200, 8, 0, 0}));
    link.Pc().Desired().Com3Baud = 38400;
    link.Pc().Desired().Com3Parity = 2;
    link.Pc().Desired().Com3DataFormat = 1;
    ASSERT_TRUE(link.Pc().SetPvmr19());
    // ChangeSettingsAfterOutput waits for the output to drain before it applies the new settings.
    // The probe then confirms that both ends agree.
    ASSERT_TRUE(link.Port().ChangeSettingsAfterOutput({38400, 7, 2, 2}));
    ASSERT_TRUE(link.Pc().ProbePrompt());
    ASSERT_TRUE(link.Pc().GetPvmr19());
    EXPECT_EQ(link.Pc().Current().Com3Baud, 38400);
    EXPECT_EQ(link.Pc().Current().Com3DataFormat, 1);
    EXPECT_EQ(link.Sounder().Parameter(sim::Field::Com3Baud), 38400u);
    // A shorter silence bound keeps the expected failed probe at the old settings from waiting
    // long.
    link.Pc().Transport().SetSilenceBoundMs(300);
    ASSERT_TRUE(link.Port().Apply({1200, 8, 0, 0}));  // the old settings no longer answer
    EXPECT_FALSE(link.Pc().ProbePrompt());
}

}  // namespace
}  // namespace velmora::test
