// The "3 Minute Check" against the simulated sounder: starting with a watched
// file, the 30-second ticks, the check every sixth tick that re-reads the file
// only when it changed, the recent-depths rollover, the per-ping recording,
// and stopping.

#include "bathyra/core/command_ids.h"
#include "sim_cycle_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace velmora {
namespace {

using test::SimCycleFixture;
using test::TempDir;
using Strings = std::vector<std::string>;

// Keeps what the remote-control mode asked of the recent-depths files.
class RecentDepthsJournal final : public RecentDepthsLog {
public:
    // The path is kept so that tests can see which folder each opening used.
    void SetStoragePath(std::string path) override { storagePath = std::move(path); }
    bool Open() override {
        // Setting refuse makes the open fail, and a refused open changes no count.
        if (refuse) return false;
        open = true;
        ++opens;
        return true;
    }
    void Close() override {
        // Only closing an open file is counted, so a second Close adds nothing.
        if (open) ++closes;
        open = false;
    }
    bool IsOpen() const override { return open; }
    // Only the record number of each written ping is kept.
    void WritePing(const PingRecordView& record) override { pings.push_back(record.RecordNumber()); }

    bool open = false;
    bool refuse = false;
    int opens = 0;
    int closes = 0;
    std::string storagePath;
    std::vector<std::uint16_t> pings;
};

class RemoteControlSim : public ::testing::Test {
protected:
    // journal is declared before f, so it is built first and outlives the view that holds its
    // address. The watched file is written only after creation and one poll tick.
    RemoteControlSim() : f(SimCycleFixture::FastConfig(), {}, HandOverWithJournal()) {
        f.Create();
        f.PollTick();
        watched = dir.file("watched.cfg");
        Rewrite("RecentDepths=on\nPath=" + dir.path() + "\nRange=3\n");
    }

    CBathyraView::HandOver HandOverWithJournal() {
        CBathyraView::HandOver h;
        h.recentDepths = &journal;
        return h;
    }

    // Another program rewrites the watched file; its time moves on by a second each time.
    void Rewrite(const std::string& text) {
        test::WriteFileText(watched, text);
        // Each rewrite gets a later time than the one before, even when several rewrites happen
        // within one real second.
        std::filesystem::last_write_time(watched, std::filesystem::file_time_type::clock::now() +
                                                      std::chrono::seconds(++rewrites));
    }

    bool Toggle(std::optional<std::string> file) {
        // With no file nothing is queued, because stopping opens no file dialog.
        if (file) f.Host().QueueFile(std::move(file));
        const bool done = f.View().OnCommand(command_id::kThreeMinuteCheck);
        f.Host().DrainAll();
        return done;
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            // FireTimer fails when the timer is not running, so every tick also checks that the
            // mode is still timed.
            ASSERT_TRUE(f.Host().FireTimer(view_timer::kThreeMinute));
            f.Host().DrainAll();
        }
    }

    CRemoteControl& Remote() { return f.View().RemoteControl(); }

    RecentDepthsJournal journal;
    SimCycleFixture f;
    TempDir dir;
    std::string watched;
    int rewrites = 0;
};

// Timer 5 ticks every 30000 ms, so six ticks make three minutes. The file's Range=3 reaches the
// sounder when the mode starts.
TEST_F(RemoteControlSim, StartingReadsTheWatchedFileStartsTimer5AndTheFirstRecentDepthsFile) {
    ASSERT_TRUE(Toggle(watched));
    EXPECT_TRUE(Remote().Active());
    EXPECT_EQ(f.View().StateOf(command_id::kThreeMinuteCheck), (CommandState{true, true}));
    EXPECT_EQ(f.Host().TimerPeriod(view_timer::kThreeMinute), 30000);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Range), 3u);
    EXPECT_EQ(journal.opens, 1);
    EXPECT_EQ(journal.storagePath, dir.path());
    EXPECT_TRUE(f.Host().MessageTexts().empty());
}

TEST_F(RemoteControlSim, EverySixthTickAnUnchangedFileIsSkippedAndTheRecentDepthsFileRollsOver) {
    ASSERT_TRUE(Toggle(watched));
    const std::uint64_t reads = f.View().Config().ReadCount();
    // Forget drops the commands sent while starting, so the S10 count below covers only the ticks.
    f.Forget();
    Ticks(5);
    EXPECT_EQ(journal.opens, 1);
    EXPECT_EQ(Remote().TickCount(), 5);
    // The sixth tick wraps the count to 0 and finds the file unchanged. It therefore neither
    // re-reads the file nor sends block type 10, but it still closes and reopens the recent-depths
    // file.
    Ticks(1);
    EXPECT_EQ(Remote().TickCount(), 0);
    EXPECT_EQ(f.View().Config().ReadCount(), reads);
    EXPECT_EQ(f.Count(f.Sent(), "S10"), 0);
    EXPECT_EQ(journal.closes, 1);
    EXPECT_EQ(journal.opens, 2);
    Ticks(6);
    EXPECT_EQ(f.View().Config().ReadCount(), reads);
    EXPECT_EQ(journal.opens, 3);
}

TEST_F(RemoteControlSim, ARewrittenFileChangesTheSounderWithinOneCheckPeriod) {
    ASSERT_TRUE(Toggle(watched));
    Rewrite("RecentDepths=on\nRange=6\nUnits=1\nCom2Loopthru=on\n");
    Ticks(5);
    // Five ticks in, the rewrite has not yet been read.
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Range), 3u);
    Ticks(1);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Range), 6u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Units), 1u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Com2Loopthru), 1u);
    // The view's copy of incoming block A follows the sounder's new range.
    EXPECT_EQ(f.View().Sounder().InA(parms_a::Range), 6u);
    EXPECT_EQ(journal.opens, 2);
    // A key the rewritten file no longer names keeps its value.
    EXPECT_EQ(journal.storagePath, dir.path());
    EXPECT_EQ(Remote().Settings().path, dir.path());
}

TEST_F(RemoteControlSim, ASwitchTurnedOffInTheFileEndsTheRecentDepthsFilesAtTheNextRollover) {
    ASSERT_TRUE(Toggle(watched));
    Rewrite("RecentDepths=off\n");
    Ticks(6);
    // The rollover closes the open file and, with the switch off, opens none.
    EXPECT_FALSE(journal.open);
    EXPECT_EQ(journal.opens, 1);
    Rewrite("RecentDepths=on\nPath=" + dir.file("elsewhere") + "\n");
    Ticks(6);
    EXPECT_TRUE(journal.open);
    EXPECT_EQ(journal.storagePath, dir.file("elsewhere"));
}

TEST_F(RemoteControlSim, AFileThatIsGoneIsSkippedSilentlyAndTheRolloverStillHappens) {
    ASSERT_TRUE(Toggle(watched));
    std::filesystem::remove(watched);
    f.Host().ClearMessages();
    Ticks(6);
    // A missing file brings no message box, and the mode stays on.
    EXPECT_TRUE(f.Host().MessageTexts().empty());
    EXPECT_EQ(journal.opens, 2);
    EXPECT_TRUE(Remote().Active());
    // Back again: read at the next check.
    Rewrite("RecentDepths=on\nRange=5\n");
    Ticks(6);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Range), 5u);
}

TEST_F(RemoteControlSim, StoppingClosesTheFileAndStopsTimer5) {
    ASSERT_TRUE(Toggle(watched));
    ASSERT_TRUE(Toggle(std::nullopt));
    EXPECT_FALSE(Remote().Active());
    EXPECT_FALSE(journal.open);
    EXPECT_FALSE(f.Host().TimerRunning(view_timer::kThreeMinute));
    // A stopped mode holds timer id 0.
    EXPECT_EQ(Remote().TimerId(), 0);
    EXPECT_EQ(f.View().StateOf(command_id::kThreeMinuteCheck), (CommandState{true, false}));
    EXPECT_EQ(f.Host().FileDialogs().size(), 1u);  // stopping asks for nothing
}

TEST_F(RemoteControlSim, ClosingTheProgramEndsTheMode) {
    ASSERT_TRUE(Toggle(watched));
    f.View().OnDestroy();
    EXPECT_FALSE(f.Host().TimerRunning(view_timer::kThreeMinute));
    EXPECT_FALSE(journal.open);
}

TEST_F(RemoteControlSim, StartingFailsCleanly) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        bool refuseTimers;
        Strings messages;
    };
    // All cases run on one fixture, so journal.opens still being 0 at each step shows that no case
    // opened a file. The cancelled case queues an empty answer to the file dialog.
    const Case cases[] = {
        {"cancelled", std::nullopt, false, {}},
        {"unreadable file", dir.file("missing.cfg"), false, {"Error opening configuration file!"}},
        {"no timer", watched, true, {"no timer"}},
    };
    for (const Case& c : cases) {
        f.Host().ClearMessages();
        f.Host().RefuseTimers(c.refuseTimers);
        f.Host().QueueFile(c.file);
        f.View().OnCommand(command_id::kThreeMinuteCheck);
        f.Host().DrainAll();
        EXPECT_FALSE(Remote().Active()) << c.what;
        EXPECT_EQ(Remote().TimerId(), 0) << c.what;
        EXPECT_FALSE(f.Host().TimerRunning(view_timer::kThreeMinute)) << c.what;
        EXPECT_EQ(journal.opens, 0) << c.what;
        EXPECT_EQ(f.Host().MessageTexts(), c.messages) << c.what;
    }
}

TEST_F(RemoteControlSim, WhileActiveEveryPingGoesToTheRecentDepthsFile) {
    for (int i = 0; i < 3; ++i) f.PollTick();
    // Pings go to the journal only while remote-control mode is active.
    EXPECT_TRUE(journal.pings.empty());  // not in remote-control mode
    ASSERT_TRUE(Toggle(watched));
    const std::uint64_t before = f.View().PingsProcessed();
    for (int i = 0; i < 4; ++i) f.PollTick();
    const std::uint64_t processed = f.View().PingsProcessed() - before;
    ASSERT_GT(processed, 0u);
    // Every ping processed while the mode is active is written exactly once.
    EXPECT_EQ(journal.pings.size(), processed);
    EXPECT_EQ(journal.pings.back(), f.View().Sounder().Record().RecordNumber());

    // The switch off: no file and no lines.
    Rewrite("RecentDepths=off\n");
    Ticks(6);
    // Clears the pings written before the switch took effect at the rollover.
    journal.pings.clear();
    for (int i = 0; i < 3; ++i) f.PollTick();
    EXPECT_TRUE(journal.pings.empty());
}

TEST_F(RemoteControlSim, AShorterTickServesTestsAndTheCommandLine) {
    // The period is set before starting, so the timer starts at 20 ms.
    Remote().SetTickPeriodMs(20);
    ASSERT_TRUE(Toggle(watched));
    EXPECT_EQ(f.Host().TimerPeriod(view_timer::kThreeMinute), 20);
}

}  // namespace
}  // namespace velmora
