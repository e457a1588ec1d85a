// The view's clock, calendar and firmware actions against the simulated
// sounder: Sync Time with its repeats, Date Set, and firmware downloads from
// real tag files, driven one message at a time.

#include "bathyra/core/command_ids.h"
#include "bathyra/core/parameter_blocks.h"
#include "bathyra/scsi/identification_block.h"
#include "sim_cycle_fixture.h"
#include "simulator/field_table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

using test::SimCycleFixture;
using Strings = std::vector<std::string>;

// Builds a local time on one fixed calendar day. It is the day that Sync to PC date in the Date
// Set test is expected to send back as day, month and year.
LocalDateTime At(int h, int m, int s, int ms) {
    LocalDateTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 13;
    t.hour = h;
    t.minute = m;
    t.second = s;
    t.millisecond = ms;
    return t;
}

class ClockTest : public ::testing::Test {
protected:
    // Faults must be set before Create so the simulated sounder's clock runs offsetMs away from
    // the host's now from the start. Forget and ClearMessages afterwards drop what start-up
    // produced, so each test's Sent() and messages begin empty, as the cancel test relies on.
    void StartWithClockOffset(std::int32_t offsetMs, const LocalDateTime& now = At(14, 30, 0, 250)) {
        sim::FaultSettings faults;
        faults.clockOffsetMs = offsetMs;
        f.Sounder().SetFaults(faults);
        f.Host().SetNow(now);
        f.Create();
        f.Forget();
        f.Host().ClearMessages();
    }
    SimCycleFixture f;
};

// --- Sync Time ---

TEST_F(ClockTest, AClockWithin9MsSucceedsAfterOneExchange) {
    // A 9 ms offset is close enough on the first read-back, so exactly one S11 and one R11 go out,
    // with no repeat.
    StartWithClockOffset(9);
    f.Host().QueueOkCancel(true);
    EXPECT_TRUE(f.View().OnCommand(command_id::kSyncTime));
    ASSERT_EQ(f.Host().Questions().size(), 1u);
    EXPECT_EQ(f.Host().Questions()[0].text,
              "This action will synchronize the echosounder time to PC time.\nDo you wish to continue?");
    f.Host().DrainAll();
    EXPECT_EQ(f.Sent(), (Strings{"S11", "R11"}));
    ASSERT_EQ(f.Host().Messages().size(), 1u);
    EXPECT_EQ(f.Host().Messages()[0].text, "Time synchronization succeeded.");
    EXPECT_EQ(f.Host().Messages()[0].icon, MessageIcon::Information);
    EXPECT_FALSE(f.View().TimeSyncInProgress());
    EXPECT_TRUE(f.View().TimeSyncSucceeded());
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::TimeOfDay), 52'200'259u);  // 14:30:00.250 + 9 ms
}

TEST_F(ClockTest, AClockThatNeverComesWithin10MsGives26ExchangesThenTheWarning) {
    // At 10 ms the clocks never count as close. The sync gives up after 26 S11 sends, while
    // TimeSyncAttempts reads 25.
    StartWithClockOffset(10);
    f.Host().QueueOkCancel(true);
    EXPECT_TRUE(f.View().OnCommand(command_id::kSyncTime));
    // No poll runs meanwhile, and the command cannot be given twice.
    EXPECT_FALSE(f.View().StateOf(command_id::kSyncTime)->enabled);
    // Firing the poll timer while the sync runs must add no R2 to what is sent.
    f.Host().FireTimer(view_timer::kPoll);
    f.Host().DrainAll();
    const Strings sent = f.Sent();
    EXPECT_EQ(f.Count(sent, "S11"), 26);
    EXPECT_EQ(f.Count(sent, "R2"), 0);
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"WARNING: Time synchronization failed"});
    EXPECT_EQ(f.Host().Messages()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(f.View().TimeSyncAttempts(), 25u);
    EXPECT_FALSE(f.View().TimeSyncSucceeded());
    // Polling resumes.
    EXPECT_TRUE(f.View().StateOf(command_id::kSyncTime)->enabled);
    // One poll tick after the warning processes a ping, which shows polling started again.
    f.PollTick();
    EXPECT_EQ(f.View().PingsProcessed(), 1u);
}

TEST_F(ClockTest, TheClocksAreComparedTheShortWayRoundMidnight) {
    // The PC sends 23:59:59.995; the sounder sets 7 ms later, past midnight.
    StartWithClockOffset(7, At(23, 59, 59, 995));
    // 23:59:59.995 is 86,399,995 ms, and 7 ms more is 86,400,002, which wraps to 2 ms past
    // midnight. Compared the short way, the clocks differ by 7 ms, below the 10 ms that fails, so
    // the first exchange succeeds.
    EXPECT_TRUE(f.View().SyncTime(false));
    f.Host().DrainAll();
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::TimeOfDay), 2u);
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"Time synchronization succeeded."});
}

TEST_F(ClockTest, CancellingTheQuestionSendsNothing) {
    StartWithClockOffset(0);
    // Declining the question leaves nothing sent and no sync marked as running.
    f.Host().QueueOkCancel(false);
    EXPECT_TRUE(f.View().OnCommand(command_id::kSyncTime));
    f.Host().DrainAll();
    EXPECT_TRUE(f.Sent().empty());
    EXPECT_FALSE(f.View().TimeSyncInProgress());
}

// --- Date Set ---

TEST_F(ClockTest, DateSetSendsTheLimitedDateOrThePcsDate) {
    StartWithClockOffset(0);
    // Julian is on with day 30 of month 2 in 2001, which is not a leap year. The day is limited to
    // 28 before sending, and the view's incoming date then shows 28 as well.
    f.View().SendDate(DateSetting{true, 30, 2, 2001}, false);
    f.Host().DrainAll();
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Day), 28u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Month), 2u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Year), 2001u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::JulianDate), 1u);
    const DateSetting shown = f.View().IncomingDate();
    EXPECT_EQ(shown.day, 28);
    EXPECT_TRUE(shown.julian);

    // With the PC-date flag set, the day, month and year come from the host's now set through At,
    // not from the setting. JulianDate reads 0, matching the false in the setting passed.
    f.View().SendDate(DateSetting{false, 1, 1, 1996}, true);  // "Sync to PC date"
    f.Host().DrainAll();
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Day), 13u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Month), 12u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Year), 2026u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::JulianDate), 0u);
}

// --- Firmware over SCSI ---

class FirmwareTest : public ::testing::Test {
protected:
    // Starts the view against a simulated sounder with no faults and forgets the start-up
    // exchanges.
    FirmwareTest() {
        f.Create();
        f.Forget();
    }
    // Every call writes to the same new.tag path in the temporary folder and returns it for the
    // file dialog to hand back.
    std::string TagFile(const std::string& bytes) {
        const std::string path = dir.file("new.tag");
        test::WriteFileText(path, bytes);
        return path;
    }
    test::TempDir dir;
    SimCycleFixture f;
};

TEST_F(FirmwareTest, TagLinesReachTheSounderIn99ByteBlocksThenItIsIdentifiedAgain) {
    // The S4 blocks expected below are the 15-byte VERSION line, this 150-byte line cut into 99
    // and 51, and the 5-byte line of S1, NUL, CR and LF sent whole.
    const std::string longLine = "S2" + std::string(146, 'A') + "\r\n";  // 150 bytes
    std::string withNul = "S1\r\n";
    withNul.insert(2, 1, '\0');
    f.Host().QueueFile(TagFile(";VERSION 3.90\r\n" + longLine + withNul));
    const long pausedBefore = f.Host().PausedMs();
    EXPECT_TRUE(f.View().OnCommand(command_id::kLoadTag));
    ASSERT_EQ(f.Host().FileDialogs().size(), 1u);
    EXPECT_EQ(f.Host().FileDialogs()[0].filter, "*.tag");
    EXPECT_EQ(f.Sent(), (Strings{"S5", "T", "S4", "S4", "S4", "S4", "S6", "T"}));
    EXPECT_EQ(f.SentLengths(4), (std::vector<std::uint32_t>{15, 99, 51, 5}));  // the NUL does not cut its line
    // Exactly two tag pauses pass during the download, measured on the host's paused-time counter.
    EXPECT_EQ(f.Host().PausedMs() - pausedBefore, 2 * CEchoScsi::kTagPauseMs);
    EXPECT_TRUE(f.View().EchoScsi().LastDownloadComplete());
    EXPECT_FALSE(f.View().TagFiles().IsOpen());
    EXPECT_TRUE(f.Host().Messages().empty());

    // Identified anew: the downloaded firmware is too old, so the sounder menus
    // go off while polling and the upgrade commands stay.
    f.Host().DrainAll();
    // After draining, R12 leads the new identification, and the MPM version shows 3.90, the
    // version named in the file's first line.
    EXPECT_EQ(f.Sent().front(), "R12");
    EXPECT_EQ(f.View().Sounder().IdText(ident_field::kMpmVersion), "3.90");
    EXPECT_FALSE(f.View().ParametersValid());
    EXPECT_EQ(f.Host().Messages().size(), 1u);
    EXPECT_FALSE(f.View().StateOf(command_id::kFixMark)->enabled);
    for (int id : {command_id::kLoadTag, command_id::kInitializeNvm, command_id::kProgramPs, command_id::kProgramTx}) {
        EXPECT_TRUE(f.View().StateOf(id)->enabled) << id;
    }
    f.PollTick();
    EXPECT_EQ(f.View().PingsProcessed(), 1u);
}

TEST_F(FirmwareTest, ALineOfExactly99CharactersSendsItsLineEndAsABlockOfItsOwn) {
    // 99 characters fill one block exactly, so the CR LF follows as a 2-byte block.
    f.Host().QueueFile(TagFile(std::string(99, 'B') + "\r\n"));
    EXPECT_TRUE(f.View().OnCommand(command_id::kLoadTag));
    EXPECT_EQ(f.SentLengths(4), (std::vector<std::uint32_t>{99, 2}));
}

TEST_F(FirmwareTest, FilesThatCannotBeUsed) {
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        Strings sent;
        Strings messages;
    };
    // A folder named like a tag file fails to open just as a missing file does.
    std::filesystem::create_directory(dir.file("folder.tag"));
    const Case cases[] = {
        {"cancelled", std::nullopt, {}, {}},
        {"missing", dir.file("missing.tag"), {}, {"Error opening tag file"}},
        {"a folder", dir.file("folder.tag"), {}, {"Error opening tag file"}},
        // An empty file: the end of the download and the identification still follow.
        {"empty", TagFile(""), {"S5", "T", "S6", "T"}, {"Unable to read 1'st line of tag file"}},
    };
    // Each case queues its choice, with nullopt standing for a cancelled dialog. Draining and
    // forgetting at the end of each pass keep the next case's Sent() clear.
    for (const Case& c : cases) {
        f.Host().ClearMessages();
        f.Host().QueueFile(c.chosen);
        EXPECT_TRUE(f.View().OnCommand(command_id::kLoadTag));
        EXPECT_EQ(f.Sent(), c.sent) << c.name;
        EXPECT_EQ(f.Host().MessageTexts(), c.messages) << c.name;
        EXPECT_FALSE(f.View().TagFiles().IsOpen()) << c.name;
        f.Host().DrainAll();
        f.Forget();
    }
}

// A line the sounder does not take stops the download: no end of download
// follows a partial image.
TEST_F(FirmwareTest, ALineThatFailsStopsTheDownload) {
    f.Host().QueueFile(TagFile(";VERSION 4.30\r\nS1\r\nS2\r\n"));
    sim::FaultSettings faults;
    // A 5000 ms delay outlasts the 20 ms completion wait set below, so each command times out. The
    // faults are cleared straight after the command, so later exchanges are not delayed.
    faults.commandDelayMs = 5000;  // every command times out
    f.Sounder().SetFaults(faults);
    f.View().AspiSubs().SetCompletionWaitMs(20);
    EXPECT_TRUE(f.View().OnCommand(command_id::kLoadTag));
    f.Sounder().SetFaults({});
    const Strings sent = f.Sent();
    // No S6 follows and at most one S4 is attempted, and the last message shown is the line-failed
    // text.
    EXPECT_EQ(f.Count(sent, "S6"), 0);
    EXPECT_LE(f.Count(sent, "S4"), 1);
    EXPECT_FALSE(f.View().EchoScsi().LastDownloadComplete());
    const Strings texts = f.Host().MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), std::string(CEchoScsi::kTagLineFailed));
    EXPECT_FALSE(f.View().TagFiles().IsOpen());
}

TEST_F(FirmwareTest, ConfirmedActionsSendTheirBlocks) {
    // The first request is cancelled, so nothing is sent and only the confirmation question, with
    // its caption and text, appears.
    f.Host().QueueOkCancel(false);
    EXPECT_TRUE(f.View().OnCommand(command_id::kProgramPs));
    EXPECT_TRUE(f.Sent().empty());
    ASSERT_EQ(f.Host().Questions().size(), 1u);
    EXPECT_EQ(f.Host().Questions()[0].caption, "Please confirm action request");
    EXPECT_EQ(f.Host().Questions()[0].text,
              "This action will cause permanent changes to the echosounder setup.  "
              "Are you sure you wish to continue this action?");

    // Each confirmed command sends its own blocks. InitializeNvm follows S8 with R10 and R11
    // reads, after which LastResult is NvmInitialized.
    for (const auto& [command, expected] : std::vector<std::pair<int, Strings>>{
             {command_id::kProgramPs, {"S7"}},
             {command_id::kProgramTx, {"S3"}},
             {command_id::kInitializeNvm, {"S8", "R10", "R11"}}}) {
        f.Host().QueueOkCancel(true);
        EXPECT_TRUE(f.View().OnCommand(command));
        EXPECT_EQ(f.Sent(), expected) << command;
        EXPECT_EQ(f.Host().WaitDepth(), 0);
        f.Host().DrainAll();
    }
    EXPECT_EQ(f.View().LastResult(), SounderResult::NvmInitialized);
}

}  // namespace
}  // namespace velmora
