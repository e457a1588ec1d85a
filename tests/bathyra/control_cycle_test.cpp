// The control cycle against the simulated sounder: search, identification,
// version check, polling, parameter exchange, ping triggers and shutdown.

#include "bathyra/core/command_ids.h"
#include "bathyra/core/parameter_blocks.h"
#include "sim_cycle_fixture.h"
#include "simulator/event_marks.h"
#include "simulator/field_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace velmora {
namespace {

using test::SimCycleFixture;
using Strings = std::vector<std::string>;

// Builds a bus plan with two adapters by default. A sounderAt of std::nullopt puts no sounder on
// the bus, and others lists the extra devices.
sim::BusPlan PlanWith(std::optional<sim::BusAddress> sounderAt, std::vector<sim::OtherDevice> others,
                      std::uint8_t adapters = 2) {
    sim::BusPlan plan;
    plan.adapters = adapters;
    plan.sounderAt = sounderAt;
    plan.others = std::move(others);
    return plan;
}

// --- Search and identification ---

TEST(ControlCycleSearch, FindsTheSounderPastLookAlikesOnTheSecondAdapter) {
    // The device at 0:1 has type 0, while the look-alikes at 0:3 and 1:2 have type 3 like the
    // sounder. The sent list below shows that only the type-3 devices are inquired before the
    // sounder at 1:5.
    SimCycleFixture f(SimCycleFixture::FastConfig(),
                      PlanWith(sim::BusAddress{1, 5}, {{{0, 1}, 0, "Simdisk ", "Virtual disk"},
                                                       {{0, 3}, 3, "VelmoraX", "740 ECHOSOUNDER"},
                                                       {{1, 2}, 3, "velmora ", "740 ECHOSOUNDER"}}));
    f.View().OnCreate();
    // The first pass: only processor devices are asked, in adapter and target order.
    EXPECT_EQ(f.Sent(), (Strings{"I0:3", "I1:2", "I1:5", "T", "R12", "R10", "R11"}));
    EXPECT_TRUE(f.View().EchoScsi().SounderFound());
    EXPECT_EQ(f.View().AspiSubs().CurrentAdapter(), 1);
    EXPECT_EQ(f.View().AspiSubs().CurrentTarget(), 5);
    // The search entered at most one nested wait, and none is still open after OnCreate returns.
    EXPECT_EQ(f.Host().MaxWaitDepth(), 1);
    EXPECT_EQ(f.Host().WaitDepth(), 0);

    // Result 7, then the identification (8), then both exchanges.
    f.Host().DrainAll();
    // Draining the posted results gives one more identification read (R12), then a send and a
    // read-back of block A and of block B.
    EXPECT_EQ(f.Sent(), (Strings{"R12", "S10", "R10", "S11", "R11"}));
    EXPECT_TRUE(f.View().Running());
    EXPECT_TRUE(f.View().ParametersValid());
    EXPECT_TRUE(f.Host().Messages().empty());
}

struct NotFoundCase {
    const char* name;
    sim::BusPlan plan;
};

class ControlCycleNotFound : public ::testing::TestWithParam<NotFoundCase> {};

// Each plan leaves the search without a sounder. The result is NotFound, no message is left
// pending, and Forget clears the traffic before the idle checks.
TEST_P(ControlCycleNotFound, SaysSoAndEndsTheChain) {
    SimCycleFixture f(SimCycleFixture::FastConfig(), GetParam().plan);
    f.Create();
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"No echosounder found"});
    EXPECT_EQ(f.View().LastResult(), SounderResult::NotFound);
    EXPECT_FALSE(f.View().EchoScsi().SounderFound());
    EXPECT_TRUE(f.Host().Pending().empty());
    f.Forget();

    // Result 2 ends the chain: ticks do nothing until a command runs the dispatcher.
    f.PollTick();
    // Neither the poll tick nor the ping trigger sends anything once the chain has ended.
    f.Host().FireTimer(view_timer::kPingTrigger);
    EXPECT_TRUE(f.Sent().empty());
    EXPECT_TRUE(f.View().StateOf(command_id::kCheckForSounder)->enabled);

    // Other sounder commands only say that there is no sounder.
    EXPECT_TRUE(f.View().OnCommand(command_id::kFixMark));
    EXPECT_EQ(f.Host().MessageTexts().back(), "No echosounder detected!");

    // "Check for Sounder" searches again.
    f.Host().ClearMessages();
    // Check for Sounder runs the search again, so the same not-found message returns.
    EXPECT_TRUE(f.View().OnCommand(command_id::kCheckForSounder));
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"No echosounder found"});
}

INSTANTIATE_TEST_SUITE_P(
    Buses, ControlCycleNotFound,
    ::testing::Values(NotFoundCase{"empty", PlanWith(std::nullopt, {})},
                      NotFoundCase{"no adapters", PlanWith(std::nullopt, {}, 0)},
                      NotFoundCase{"look-alikes only",
                                   PlanWith(std::nullopt, {{{0, 3}, 3, "Velmora_", "740 ECHOSOUNDER"},
                                                           {{1, 0}, 0, "Velmora ", "DISK"}})}),
    [](const auto& p) {
        // Test names may hold only letters, digits and '_', so "look-alikes only" becomes
        // "look_alikes_only".
        std::string name = p.param.name;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(ControlCycleIdentify, RetriesUpToTenReads) {
    sim::SounderConfig config = SimCycleFixture::FastConfig();
    // Nine invalid identification reads, then a valid one: the tenth R12 succeeds, and no message
    // is raised.
    config.faults.idInvalidReads = 9;
    SimCycleFixture f(config);
    f.View().OnCreate();
    const Strings sent = f.Sent();
    EXPECT_EQ(f.Count(sent, "R12"), 10);
    EXPECT_TRUE(f.View().EchoScsi().SounderFound());
    EXPECT_TRUE(f.Host().Messages().empty());
}

TEST(ControlCycleIdentify, TenInvalidReadsAreNoSounder) {
    sim::SounderConfig config = SimCycleFixture::FastConfig();
    // With ten invalid reads the retries run out at exactly ten R12 commands, and the sounder
    // counts as not found.
    config.faults.idInvalidReads = 10;
    SimCycleFixture f(config);
    f.Create();
    EXPECT_EQ(f.Count(f.Sent(), "R12"), 10);
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"Echosounder detected: failed to respond to ID request"});
    EXPECT_FALSE(f.View().EchoScsi().SounderFound());
    EXPECT_FALSE(f.View().Running());
    EXPECT_EQ(f.View().LastResult(), SounderResult::NotFound);
}

TEST(ControlCycleVersion, OldFirmwareWarnsDisablesTheMenusAndKeepsPolling) {
    sim::SounderConfig config = SimCycleFixture::FastConfig();
    // "3.9" fails the version check. There is one error-icon warning, the view keeps running with
    // parameters marked invalid, and parameter commands are shown off and refused.
    config.firmwareVersion = "3.9";
    SimCycleFixture f(config);
    f.Create();
    ASSERT_EQ(f.Host().Messages().size(), 1u);
    EXPECT_EQ(f.Host().Messages()[0].text,
              "Warning: The version of firmware detected in the Echosounder is unsupport by this application.  "
              "Please upgrade the firmware to Q71-50500 V4.00 or higher.");
    EXPECT_EQ(f.Host().Messages()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(f.View().Running());
    EXPECT_FALSE(f.View().ParametersValid());
    EXPECT_FALSE(f.View().StateOf(command_id::kUnitsFeet)->enabled);
    EXPECT_FALSE(f.View().OnCommand(command_id::kUnitsFeet));

    // Polling continues under old firmware: one tick still processes one ping.
    f.PollTick();
    EXPECT_EQ(f.View().PingsProcessed(), 1u);
    // Carrier data is not fetched from firmware that failed the check.
    EXPECT_FALSE(f.View().Flags().m_LfCarrierSupported);
}

TEST(ControlCycleVersion, CarrierSupportFollowsCapabilityAndAvailability) {
    struct Case {
        std::uint16_t capabilityLow;
        bool carrierData;
        sim::SounderModel model;
        bool lf;
        bool hf;
    };
    // The first two cases differ only in the 0x4000 bit, and clearing it turns off both carriers.
    // The third case lacks carrier data. An HF-only model supports only the HF carrier.
    for (const Case c : {Case{0x4074, true, sim::SounderModel::HfAndLf, true, true},
                         Case{0x0074, true, sim::SounderModel::HfAndLf, false, false},
                         Case{0x4074, false, sim::SounderModel::HfAndLf, false, false},
                         Case{0x4074, true, sim::SounderModel::HfOnly, false, true}}) {
        sim::SounderConfig config = SimCycleFixture::FastConfig();
        config.traits.capabilityLow = c.capabilityLow;
        config.traits.model = c.model;
        config.identity.carrierData = c.carrierData;
        SimCycleFixture f(config);
        f.Create();
        EXPECT_EQ(f.View().Flags().m_LfCarrierSupported, c.lf) << std::hex << c.capabilityLow;
        EXPECT_EQ(f.View().Flags().m_HfCarrierSupported, c.hf) << std::hex << c.capabilityLow;
        EXPECT_EQ(f.View().Flags().m_BothCarrierSupported, c.lf && c.hf);
        f.Forget();
        f.PollTick();
        // Expected polling order: status (R2), then a carrier read for each supported carrier, LF
        // (R14) before HF (R15), then the ping record (R1).
        Strings expected{"R2"};
        if (c.lf) expected.push_back("R14");
        if (c.hf) expected.push_back("R15");
        expected.push_back("R1");
        EXPECT_EQ(f.Sent(), expected);
        EXPECT_EQ(f.View().Sounder().Mismatches().lfCarrierMissed, 0u);
        EXPECT_EQ(f.View().Sounder().Mismatches().hfCarrierMissed, 0u);
    }
}

// --- The running cycle ---

class ControlCycleRunning : public ::testing::Test {
protected:
    // Forget after Create, so every running test sees only the traffic it causes itself.
    ControlCycleRunning() {
        f.Create();
        f.Forget();
    }
    SimCycleFixture f;
};

TEST_F(ControlCycleRunning, APingAndAChangedBlockAFetchThePingFirst) {
    // A change made on the sounder side marks block A as changed, so the poll fetches the ping and
    // also raises an exchange request for block A.
    ASSERT_EQ(f.Sounder().SetParameter(sim::Field::Range, 3), sim::SetOutcome::Accepted);
    f.Host().FireTimer(view_timer::kPoll);
    EXPECT_EQ(f.Sent(), (Strings{"R2", "R14", "R15", "R1"}));
    ASSERT_EQ(f.Host().Pending().size(), 1u);
    EXPECT_EQ(f.Host().Pending().front().wParam, static_cast<int>(SounderResult::NewPing));
    EXPECT_TRUE(f.View().EchoScsi().Requests().exchangeA);

    // The ping is processed, then the next pass exchanges block A.
    f.Host().DrainOne();
    // The exchange runs only after the ping is processed. Afterwards every outgoing byte is back
    // to 0xFF, so nothing goes out again.
    EXPECT_EQ(f.View().PingsProcessed(), 1u);
    EXPECT_EQ(f.Sent(), (Strings{"S10", "R10"}));
    EXPECT_EQ(f.View().Sounder().InA(parms_a::Range), 3u);
    const auto out = f.View().Sounder().OutgoingA();
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0xFF; }));
    f.Host().DrainAll();
    EXPECT_TRUE(f.Sent().empty());
}

TEST_F(ControlCycleRunning, TwoChangesBeforeAnExchangeTravelInOneBlock) {
    CSounder& s = f.View().Sounder();
    const std::uint32_t soundSpeed = s.InA(parms_a::SoundSpeed);
    // Both changes go into the outgoing block before the exchange is posted, so one S10 carries
    // both of them.
    s.SetOutA(parms_a::TVG, 2);
    s.SetOutA(parms_a::PrimaryChannel, 1);
    f.Host().PostMessage({view_message::kExchangeA, 0, 0});
    f.Host().DrainAll();
    EXPECT_EQ(f.Sent(), (Strings{"S10", "R10"}));
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::TVG), 2u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::PrimaryChannel), 1u);
    EXPECT_EQ(s.InA(parms_a::TVG), 2u);
    EXPECT_EQ(s.InA(parms_a::PrimaryChannel), 1u);
    // A 16-bit field left alone went out as 0xFFFF and kept its value.
    EXPECT_EQ(s.InA(parms_a::SoundSpeed), soundSpeed);
    const auto out = s.OutgoingA();
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0xFF; }));

    // A later exchange the sounder asks for does not resend the change.
    ASSERT_EQ(f.Sounder().SetParameter(sim::Field::TVG, 1), sim::SetOutcome::Accepted);
    // The sounder-side TVG of 1 is read back and not overwritten, because the earlier TVG of 2 was
    // cleared from the outgoing block after it was sent.
    f.PollTick();
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::TVG), 1u);
    EXPECT_EQ(s.InA(parms_a::TVG), 1u);
}

struct MenuCase {
    // send and read are the expected command strings. Block-A fields use S10/R10, and the block-B
    // sync flag uses S11/R11.
    int command;
    sim::Field field;
    std::uint32_t value;
    const char* send;
    const char* read;
};

class ControlCycleMenu : public ControlCycleRunning, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ControlCycleMenu, CommandSendsItsFieldAndIsCheckedAfterTheReadBack) {
    const MenuCase& c = GetParam();
    ASSERT_FALSE(f.View().StateOf(c.command)->checked);
    // The send and read-back happen inside OnCommand, but the check mark appears only after
    // DrainAll handles the read-back result.
    EXPECT_TRUE(f.View().OnCommand(c.command));
    EXPECT_EQ(f.Sent(), (Strings{c.send, c.read}));
    EXPECT_EQ(f.Sounder().Parameter(c.field), c.value);
    f.Host().DrainAll();
    EXPECT_TRUE(f.View().StateOf(c.command)->checked);

    // Choosing it again sends nothing.
    f.Forget();
    // Once the value is in force, choosing the same command again queues no exchange.
    EXPECT_TRUE(f.View().OnCommand(c.command));
    f.Host().DrainAll();
    EXPECT_TRUE(f.Sent().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ControlCycleMenu,
    ::testing::Values(MenuCase{command_id::kUnitsFeet, sim::Field::Units, 1, "S10", "R10"},
                      MenuCase{command_id::kUnitsFathoms, sim::Field::Units, 2, "S10", "R10"},
                      MenuCase{command_id::kTvgBottomReferenced, sim::Field::TVG, 3, "S10", "R10"},
                      MenuCase{command_id::kPrimaryLf, sim::Field::PrimaryChannel, 1, "S10", "R10"},
                      MenuCase{command_id::kSyncExternal, sim::Field::SyncModeFlag, 1, "S11", "R11"}));

TEST_F(ControlCycleRunning, TheUnitInForceSendsNothing) {
    const std::uint32_t units = f.View().Sounder().InA(parms_a::Units);
    // The command is found by offsetting kUnitsMetres by the current unit code, as in the menu
    // cases where feet is 1 and fathoms is 2. The ASSERT confirms that this command is the checked
    // one.
    const int command = command_id::kUnitsMetres + static_cast<int>(units);
    ASSERT_TRUE(f.View().StateOf(command)->checked);
    EXPECT_TRUE(f.View().OnCommand(command));
    f.Host().DrainAll();
    EXPECT_TRUE(f.Sent().empty());
    EXPECT_FALSE(f.View().EchoScsi().Requests().exchangeA);
}

TEST_F(ControlCycleRunning, UnitsChangeRelabelsAndRepaints) {
    const int repaints = f.Host().Repaints();
    f.View().OnCommand(command_id::kUnitsFeet);
    f.Host().DrainAll();
    EXPECT_EQ(f.View().CurrentUnits(), 1u);
    // Exactly one repaint follows the units change.
    EXPECT_EQ(f.Host().Repaints(), repaints + 1);
    // The depth texts follow the units of block A.
    f.PollTick();
    // The '.' is second from the end, so the HF depth text has one digit after the point once it
    // follows the new units.
    EXPECT_EQ(f.View().Sounder().HfDepthText().find('.'), f.View().Sounder().HfDepthText().size() - 2);
}

TEST_F(ControlCycleRunning, DepthLogSelectionAndTheFixMark) {
    EXPECT_TRUE(f.View().OnCommand(command_id::kDepthLogFirstFormat + 8));  // NMEA: SDDBT (HF), code 10
    f.Host().DrainAll();
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::DepthLogFlag), 10u);
    EXPECT_EQ(f.View().DepthLogSelection(), 10u);
    EXPECT_TRUE(f.View().StateOf(command_id::kDepthLogFirstFormat + 8)->checked);

    // The preamble is cut to its first 16 characters, "$PREAMBLE-TOO-LO". The format 0x00030005 is
    // split into its low word 5 and high word 3, and DepthLogFlag becomes 1.
    f.View().ConfigureDepthLog("$PREAMBLE-TOO-LONG-FOR-IT", 0x00030005);
    f.Host().DrainAll();
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::DepthLogFlag), 1u);
    EXPECT_EQ(f.Sounder().ParameterText(sim::Field::PreambleString), "$PREAMBLE-TOO-LO");
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::DepthLogFormatLSW), 5u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::DepthLogFormatMSW), 3u);
    f.Forget();

    // The fix mark is a command: sent every time, and the sounder marks the next ping.
    EXPECT_TRUE(f.View().OnCommand(command_id::kFixMark));
    f.Host().DrainAll();
    EXPECT_EQ(f.Sent(), (Strings{"S10", "R10"}));
    f.PollTick();
    // The ping polled after the fix mark carries event source 6.
    EXPECT_EQ(f.View().Sounder().EventSource(), 6);
}

TEST_F(ControlCycleRunning, PingTriggersOnlyAfterAFetchedPing) {
    // Identification counts as a fetched ping, so one trigger may go.
    f.Host().FireTimer(view_timer::kPingTrigger);
    // Two triggers with no poll between them send only one S9. A second trigger waits for a newly
    // fetched ping.
    f.Host().DrainAll();
    f.Host().FireTimer(view_timer::kPingTrigger);
    f.Host().DrainAll();
    EXPECT_EQ(f.Sent(), Strings{"S9"});

    // After a poll fetches a ping, exactly one trigger is allowed again.
    f.PollTick();
    f.Forget();
    f.Host().FireTimer(view_timer::kPingTrigger);
    f.Host().DrainAll();
    f.Host().FireTimer(view_timer::kPingTrigger);
    f.Host().DrainAll();
    EXPECT_EQ(f.Sent(), Strings{"S9"});
}

TEST_F(ControlCycleRunning, NoTriggerWithBothChannelsOff) {
    f.Sounder().SetParameter(sim::Field::HfOnFlag, 0);
    f.Sounder().SetParameter(sim::Field::LfOnFlag, 0);
    // Only after the poll has read the changed block A does the view know that both channels are
    // off.
    f.PollTick();  // reads the changed block A
    ASSERT_EQ(f.View().Sounder().InA(parms_a::HfOnFlag), 0u);
    f.Forget();
    f.Host().FireTimer(view_timer::kPingTrigger);
    f.Host().DrainAll();
    EXPECT_TRUE(f.Sent().empty());
}

TEST_F(ControlCycleRunning, APollDuringATimeSyncDoesNothing) {
    f.View().SetTimeSyncInProgress(true);
    // During a time sync the poll timer neither sends nor posts anything. The next tick after the
    // sync processes a ping as usual.
    f.Host().FireTimer(view_timer::kPoll);
    EXPECT_TRUE(f.Sent().empty());
    EXPECT_TRUE(f.Host().Pending().empty());
    f.View().SetTimeSyncInProgress(false);
    f.PollTick();
    EXPECT_EQ(f.View().PingsProcessed(), 1u);
}

TEST_F(ControlCycleRunning, ManyPingsDecodeWithoutMismatches) {
    for (int i = 0; i < 50; ++i) f.PollTick();
    EXPECT_EQ(f.View().PingsProcessed(), 50u);
    const MismatchCounters& m = f.View().Sounder().Mismatches();
    EXPECT_EQ(m.envMissed, 0u);
    EXPECT_EQ(m.lfCarrierMissed, 0u);
    EXPECT_EQ(m.hfCarrierMissed, 0u);
    EXPECT_GT(f.View().Sounder().HfDepth(), 0.0f);
    EXPECT_GT(f.View().Sounder().LfDepth(), 0.0f);
    // The last record number decoded equals the sounder's own counter, so no record was skipped
    // across the 50 ticks.
    EXPECT_EQ(f.View().Sounder().PreviousRecordNumber(), f.Sounder().Counters().recordNumber);
}

// --- Records the sounder gets wrong ---

TEST_F(ControlCycleRunning, ARecordAnnouncedLongerThanItsBufferIsRefusedAndCounted) {
    // One good ping is taken first, so the buffer and record number below belong to a processed
    // record.
    f.PollTick();
    const std::vector<std::uint8_t> before(f.View().Sounder().PingBuffer().begin(),
                                           f.View().Sounder().PingBuffer().end());
    const std::uint16_t recordNumber = f.View().Sounder().PreviousRecordNumber();

    sim::FaultSettings faults;
    faults.announceDelta = 4000;  // beyond the 6625-byte buffer
    f.Sounder().SetFaults(faults);
    f.Forget();
    f.PollTick();
    // Carriers and the record are taken off the sounder, nothing is processed.
    EXPECT_EQ(f.Sent(), (Strings{"R2", "R14", "R15", "R1"}));
    EXPECT_EQ(f.View().EchoScsi().Counters().refusedRecords, 1u);
    EXPECT_EQ(f.View().PingsProcessed(), 1u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), f.View().Sounder().PingBuffer().begin()));
    EXPECT_EQ(f.View().Sounder().PreviousRecordNumber(), recordNumber);
    // The refused ping also clears the LF carrier-ready flag, and the sounder no longer holds a
    // ping ready.
    EXPECT_FALSE(f.View().Flags().lfCarrierReady);
    EXPECT_FALSE(f.Sounder().Counters().pingReady);

    // The next good ping goes through; triggers were not held up.
    f.Sounder().SetFaults({});
    // With the faults cleared, the next ping is processed, and the refusal count stays at 1.
    f.PollTick();
    EXPECT_EQ(f.View().PingsProcessed(), 2u);
    EXPECT_EQ(f.View().EchoScsi().Counters().refusedRecords, 1u);
    EXPECT_EQ(f.View().Sounder().Mismatches().envMissed, 0u);
}

TEST_F(ControlCycleRunning, ARecordAnnouncedShorterIsUsedAndCounted) {
    sim::FaultSettings faults;
    // A record announced 100 bytes short is still processed, and the shortfall is counted once in
    // envMissed.
    faults.announceDelta = -100;
    f.Sounder().SetFaults(faults);
    f.PollTick();
    EXPECT_EQ(f.View().PingsProcessed(), 1u);
    EXPECT_EQ(f.View().Sounder().Mismatches().envMissed, 1u);
}

TEST_F(ControlCycleRunning, APingRecordThatFailsOnTheBusIsDropped) {
    f.PollTick();
    sim::FaultSettings faults;
    // The 50 extra bytes make the ping read fail on the bus. The ping is dropped and counted, with
    // no message shown to the user.
    faults.overlongBytes = 50;
    f.Sounder().SetFaults(faults);
    f.PollTick();
    EXPECT_EQ(f.View().PingsProcessed(), 1u);
    EXPECT_EQ(f.View().EchoScsi().Counters().failedPingReads, 1u);
    EXPECT_TRUE(f.Host().Messages().empty());
}

// --- Records whose lengths change during a survey ---

// Echo processing that counts what the view hands on, and checks each
// carrier block against its announced length as the real processing does.
class CountingEcho final : public EchoProcessing {
public:
    // Each carrier hook counts its call and then checks the block length with its argument set to
    // true. Any mismatch shows in the view's mismatch counters.
    void ProcessNewLfCarrierData() override {
        ++lfCarriers;
        m_view->Sounder().CheckLfCarrierLength(true);
    }
    void ProcessNewHfCarrierData() override {
        ++hfCarriers;
        m_view->Sounder().CheckHfCarrierLength(true);
    }
    // Decodes before counting, so the record's event source is the one belonging to this ping.
    void ProcessNewPing() override {
        m_view->Sounder().DecodePing();
        ++pings;
        if (m_view->Sounder().Record().EventSource() != 0) ++events;
    }
    void Relabel() override {}
    void Attach(CBathyraView& view) { m_view = &view; }

    std::uint64_t pings = 0;
    std::uint64_t events = 0;
    std::uint64_t lfCarriers = 0;
    std::uint64_t hfCarriers = 0;

private:
    // Null until Attach is called. Every hook dereferences it, so Attach must come before any ping
    // or carrier is handed on.
    CBathyraView* m_view = nullptr;
};

// The running cycle with the counting echo processing.
class ControlCycleGrowingRecords : public ::testing::Test {
protected:
    // echo is declared before f, so it already exists when its address goes to f's hand-over.
    // Attach comes before Create, because Create runs the cycle that calls the hooks.
    ControlCycleGrowingRecords() : f(SimCycleFixture::FastConfig(), {}, HandOverTo(echo)) {
        echo.Attach(f.View());
        f.Create();
    }
    static CBathyraView::HandOver HandOverTo(CountingEcho& processing) {
        CBathyraView::HandOver handOver;
        handOver.echo = &processing;
        return handOver;
    }
    CountingEcho echo;
    SimCycleFixture f;
};

// Ping records grow with their event text and carrier records with range
// and window: every length must reach Bathyra, however many there are.
TEST_F(ControlCycleGrowingRecords, EveryPingAndCarrierArrivesWhateverItsLength) {
    ASSERT_TRUE(f.View().Running());

    std::uint64_t injected = 0;
    for (int i = 0; i < 400; ++i) {
        // Event text lengths cycle from 1 to kMaxEventText.
        const std::size_t length = static_cast<std::size_t>(i % sim::kMaxEventText) + 1;
        if (i % 2 == 0) {
            // Refused only while an earlier mark waits for its ping.
            if (f.Sounder().InjectEvent(i % 4 == 0 ? 2 : 5, std::string(length, static_cast<char>('A' + i % 26)))) {
                ++injected;
            }
        }
        // Range changes every 7th step through the values 0 to 8. Phase (every 11th step) and
        // sound speed (every 13th step, 1400 plus i % 200) also vary, so record lengths keep
        // changing.
        if (i % 7 == 0) {
            ASSERT_EQ(f.Sounder().SetParameter(sim::Field::Range, static_cast<std::uint32_t>((i / 7) % 9)),
                      sim::SetOutcome::Accepted);
        }
        if (i % 11 == 0) (void)f.Sounder().SetParameter(sim::Field::Phase, static_cast<std::uint32_t>((i / 11) % 8));
        if (i % 13 == 0) (void)f.Sounder().SetParameter(sim::Field::SoundSpeed, 1400 + static_cast<std::uint32_t>(i % 200));
        f.PollTick();
    }

    // The streamed front() is evaluated only when the expectation fails, that is, when at least
    // one message exists.
    EXPECT_TRUE(f.Host().Messages().empty()) << f.Host().MessageTexts().front();
    const sim::SounderCounters made = f.Sounder().Counters();
    EXPECT_EQ(echo.pings, made.pingsRead);
    EXPECT_GE(echo.pings, 400u);
    // All 200 injections were accepted, so each mark's ping was fetched before the next mark came.
    EXPECT_EQ(injected, 200u);
    EXPECT_EQ(echo.events, injected);
    EXPECT_EQ(echo.lfCarriers, echo.pings);
    EXPECT_EQ(echo.hfCarriers, echo.pings);
    const PollCounters& poll = f.View().EchoScsi().Counters();
    EXPECT_EQ(poll.refusedRecords, 0u);
    EXPECT_EQ(poll.failedPingReads, 0u);
    EXPECT_EQ(poll.failedCarrierReads, 0u);
    const MismatchCounters& m = f.View().Sounder().Mismatches();
    EXPECT_EQ(m.envMissed, 0u);
    EXPECT_EQ(m.lfCarrierMissed, 0u);
    EXPECT_EQ(m.hfCarrierMissed, 0u);
}

// A carrier read that fails leaves an older block in the buffer: that block
// must not be handed on again as the new ping's carrier.
TEST_F(ControlCycleGrowingRecords, AFailedCarrierReadIsDroppedAndCounted) {
    f.PollTick();
    ASSERT_EQ(echo.lfCarriers, 1u);

    sim::FaultSettings faults;
    // Only the LF read of the next ping fails. The command is still sent, but the stale LF block
    // is not handed on, so lfCarriers stays at 1 while the HF count and the ping count each reach
    // 2.
    faults.carrierReadFailures = 1;  // the LF read of the next ping
    f.Sounder().SetFaults(faults);
    f.Forget();
    f.PollTick();
    EXPECT_EQ(f.Sent(), (Strings{"R2", "R14", "R15", "R1"}));
    EXPECT_EQ(echo.pings, 2u);
    EXPECT_EQ(echo.lfCarriers, 1u);
    EXPECT_EQ(echo.hfCarriers, 2u);
    EXPECT_EQ(f.View().EchoScsi().Counters().failedCarrierReads, 1u);

    // On the following ping the LF carrier arrives again and matches its length.
    f.PollTick();
    EXPECT_EQ(echo.lfCarriers, 2u);
    EXPECT_EQ(f.View().Sounder().Mismatches().lfCarrierMissed, 0u);
}

// --- Timers ---

TEST(ControlCycleTimers, PingTimerRestartsWithTheInterval) {
    SimCycleFixture f;
    f.Create();
    EXPECT_EQ(f.Host().TimerPeriod(view_timer::kPoll), 50);
    EXPECT_EQ(f.Host().TimerPeriod(view_timer::kPingTrigger), 50);
    // SetPingTimer restarts the trigger timer with the new interval and returns its id.
    f.View().SetPingInterval(200);
    EXPECT_EQ(f.View().SetPingTimer(), view_timer::kPingTrigger);
    EXPECT_EQ(f.Host().TimerPeriod(view_timer::kPingTrigger), 200);
    EXPECT_TRUE(f.View().PingTimerActive());

    // When the host refuses timers, SetPingTimer returns 0 and the timer counts as inactive.
    f.Host().RefuseTimers(true);
    EXPECT_EQ(f.View().SetPingTimer(), 0);
    EXPECT_FALSE(f.View().PingTimerActive());
    EXPECT_FALSE(f.Host().TimerRunning(view_timer::kPingTrigger));
}

TEST(ControlCycleTimers, WithoutThePollTimerTheSounderIsFoundButNeverPolled) {
    SimCycleFixture f;
    // With timers refused from the start, the view reports "no timer" but still finds and runs the
    // sounder. The poll timer id is 0, so firing it reaches nothing.
    f.Host().RefuseTimers(true);
    f.Create();
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"no timer"});
    EXPECT_TRUE(f.View().Running());
    EXPECT_EQ(f.View().PollTimerId(), 0);
    EXPECT_FALSE(f.Host().FireTimer(view_timer::kPoll));
    EXPECT_EQ(f.View().PingsProcessed(), 0u);
}

TEST(ControlCycleTimers, TheThreeMinuteCheckIsCalledOnEverySixthTick) {
    struct Counter final : RemoteControlHook {
        void OnThreeMinuteCheck() override { ++calls; }
        int calls = 0;
    } counter;
    CBathyraView::HandOver handOver;
    handOver.remoteControl = &counter;
    SimCycleFixture f(SimCycleFixture::FastConfig(), {}, handOver);
    f.Create();
    // The timer fires every 30000 ms, and the hook is called on each sixth firing. Thirteen
    // firings give calls on the 6th and the 12th, which is 2.
    f.View().StartThreeMinuteCheck();
    EXPECT_EQ(f.Host().TimerPeriod(view_timer::kThreeMinute), 30000);
    for (int i = 0; i < 13; ++i) f.Host().FireTimer(view_timer::kThreeMinute);
    EXPECT_EQ(counter.calls, 2);
    f.View().OnDestroy();
    EXPECT_FALSE(f.Host().TimerRunning(view_timer::kThreeMinute));
}

// --- Shutdown ---

TEST_F(ControlCycleRunning, ClosingRestoresControlEvenWithRequestsPending) {
    // Pending exchange requests do not delay shutdown. Restore-control (S16) is sent exactly once,
    // as the last command, and both cycle timers stop.
    f.View().EchoScsi().Requests().exchangeA = true;
    f.View().EchoScsi().Requests().exchangeB = true;
    f.View().OnDestroy();
    const Strings sent = f.Sent();
    EXPECT_EQ(f.Count(sent, "S16"), 1);
    EXPECT_EQ(sent.back(), "S16");
    EXPECT_TRUE(f.View().EchoScsi().RestoreDone());
    EXPECT_TRUE(f.Sounder().Counters().controlRestored);
    EXPECT_FALSE(f.Host().TimerRunning(view_timer::kPoll));
    EXPECT_FALSE(f.Host().TimerRunning(view_timer::kPingTrigger));

    // Nothing more is handled afterwards.
    f.Host().PostMessage({view_message::kExchangeA, 0, 0});
    // Once destroyed, the view ignores posted messages and timer firings.
    f.Host().DrainAll();
    f.Host().FireTimer(view_timer::kPoll);
    EXPECT_TRUE(f.Sent().empty());
}

TEST(ControlCycleShutdown, WithoutASounderNothingIsSentAtExit) {
    SimCycleFixture f(SimCycleFixture::FastConfig(), PlanWith(std::nullopt, {}));
    f.Create();
    f.Forget();
    f.Host().ClearMessages();
    // Resetting the pointer destroys the view. With no sounder found, destruction sends nothing
    // and shows nothing.
    f.ViewPointer().reset();
    EXPECT_TRUE(f.Sent().empty());
    EXPECT_TRUE(f.Host().Messages().empty());
}

TEST(ControlCycleShutdown, AnOutstandingCommandIsAbortedBeforeTheScsiLayerGoes) {
    SimCycleFixture f;
    f.Create();
    sim::FaultSettings faults;
    // Completions take 5000 ms while the view waits only 30 ms, so the status read is still
    // outstanding when the view is destroyed.
    faults.commandDelayMs = 5000;  // slow completions
    f.Sounder().SetFaults(faults);
    f.View().AspiSubs().SetCompletionWaitMs(30);

    f.Host().FireTimer(view_timer::kPoll);
    ASSERT_EQ(f.View().AspiSubs().ExecSRBPending(), 1u);

    const auto start = std::chrono::steady_clock::now();
    f.ViewPointer().reset();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The status read and the restore-control command were both stopped.
    EXPECT_EQ(f.Bus().stopped(), 2);
    // Both outstanding commands are stopped, and destruction ends well within the 5000 ms delay
    // instead of waiting it out.
    EXPECT_LT(elapsed, std::chrono::seconds(4));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// --- Firmware actions ---

// Tag lines as the line-file writer will hand them out.
class TagLines final : public TagLineSource {
public:
    explicit TagLines(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    // Opening always succeeds, so only the line contents steer the download.
    bool OpenTagFile() override {
        m_open = true;
        return true;
    }
    // Returns an empty span when the file is closed or the lines are used up. The span points into
    // m_buffer, so it is valid only until the next call.
    std::span<std::uint8_t> ReadTagLine() override {
        if (!m_open || m_next >= m_lines.size()) return {};
        const std::string& line = m_lines[m_next++];
        m_buffer.assign(line.begin(), line.end());
        return m_buffer;
    }
    void CloseTagFile() override { m_open = false; }
    bool Open() const { return m_open; }

private:
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
    std::vector<std::uint8_t> m_buffer;
    bool m_open = false;
};

TEST(ControlCycleFirmware, ConfirmedActionsSendTheirBlocks) {
    test::SimCycleFixture f;
    f.Create();
    f.Forget();
    // Declining the confirmation sends nothing and asks exactly one question.
    f.Host().QueueOkCancel(false);
    EXPECT_TRUE(f.View().OnCommand(command_id::kProgramPs));
    EXPECT_TRUE(f.Sent().empty());
    ASSERT_EQ(f.Host().Questions().size(), 1u);
    EXPECT_EQ(f.Host().Questions()[0].caption, "Please confirm action request");
    EXPECT_EQ(f.Host().Questions()[0].text,
              "This action will cause permanent changes to the echosounder setup.  "
              "Are you sure you wish to continue this action?");

    for (const auto& [command, expected] : std::vector<std::pair<int, Strings>>{
             {command_id::kProgramPs, {"S7"}},
             {command_id::kProgramTx, {"S3"}},
             {command_id::kInitializeNvm, {"S8", "R10", "R11"}}}) {
        f.Host().QueueOkCancel(true);
        EXPECT_TRUE(f.View().OnCommand(command));
        EXPECT_EQ(f.Sent(), expected) << command;
        // No wait remains open after each confirmed action.
        EXPECT_EQ(f.Host().WaitDepth(), 0);
        f.Host().DrainAll();
    }
    EXPECT_EQ(f.View().LastResult(), SounderResult::NvmInitialized);
}

TEST(ControlCycleFirmware, TagDownloadSendsEveryLineThenIdentifiesAgain) {
    TagLines tags({";VERSION 3.90\r\n", "S1130000285F245F2212226A000424290008237C2A\r\n"});
    CBathyraView::HandOver handOver;
    handOver.tagLines = &tags;
    test::SimCycleFixture f(test::SimCycleFixture::FastConfig(), {}, handOver);
    f.Create();
    f.Forget();
    const long pausedBefore = f.Host().PausedMs();

    EXPECT_TRUE(f.View().OnCommand(command_id::kLoadTag));
    // S5 and a T open the download, one S4 is sent per tag line, and S6 and a T close it. The
    // pause is two times kTagPauseMs, and the tag file is closed again.
    EXPECT_EQ(f.Sent(), (Strings{"S5", "T", "S4", "S4", "S6", "T"}));
    EXPECT_FALSE(tags.Open());
    EXPECT_EQ(f.Host().PausedMs() - pausedBefore, 2 * CEchoScsi::kTagPauseMs);
    EXPECT_TRUE(f.Host().Messages().empty());
    // The sounder is identified anew, and the version check finds the
    // downloaded firmware too old: the sounder menus go off, polling goes on.
    f.Host().DrainAll();
    const Strings after = f.Sent();
    ASSERT_FALSE(after.empty());
    // Draining identifies the sounder anew, starting with R12, and it reports the downloaded
    // version "3.90".
    EXPECT_EQ(after.front(), "R12");
    EXPECT_EQ(f.View().Sounder().IdText(ident_field::kMpmVersion), "3.90");
    EXPECT_FALSE(f.View().ParametersValid());
    EXPECT_EQ(f.Host().Messages().size(), 1u);
    EXPECT_FALSE(f.View().StateOf(command_id::kFixMark)->enabled);
    f.PollTick();
    EXPECT_EQ(f.View().PingsProcessed(), 1u);
}

TEST(ControlCycleFirmware, AnEmptyTagFileStillEndsTheDownload) {
    TagLines tags({});
    CBathyraView::HandOver handOver;
    handOver.tagLines = &tags;
    test::SimCycleFixture f(test::SimCycleFixture::FastConfig(), {}, handOver);
    f.Create();
    f.Forget();
    EXPECT_TRUE(f.View().OnCommand(command_id::kLoadTag));
    // With no lines, the download still closes with S6 and a T, and the user is told that the
    // first line could not be read.
    EXPECT_EQ(f.Sent(), (Strings{"S5", "T", "S6", "T"}));
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"Unable to read 1'st line of tag file"});
}

}  // namespace
}  // namespace velmora
