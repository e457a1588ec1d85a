/*
 * Tests the two hosts the program can run under: a scripted one driven step by step, and a console
 * one with a fast-time mode. A Recorder client logs each message and timer callback as text, so a
 * test compares the whole sequence at once. Its handler reposts one message to show where new
 * posts go in the queue. The scripted tests cover draining, timers and queued dialog answers. The
 * console test runs two timers on simulated time.
 */
#include "platform/host/console_host.h"
#include "platform/host/scripted_host.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// host must be set before a 1167/6 message arrives, because the handler posts through it.
struct Recorder : velmora::HostClient {
    std::vector<std::string> events;
    velmora::Host* host = nullptr;
    void OnHostMessage(const velmora::PostedMessage& m) override {
        events.push_back("msg " + std::to_string(m.id) + "/" + std::to_string(m.wParam));
        // A handler that posts again: its message goes behind those already queued.
        if (m.id == 1167 && m.wParam == 6) host->PostMessage({1167, 1, 0});
    }
    void OnHostTimer(int id) override { events.push_back("timer " + std::to_string(id)); }
};

}  // namespace

// DrainOne handles only 1167/6, whose handler queues 1167/1 behind 1168/0. DrainAll then handles
// those two and returns 2. The queue is empty, so the last DrainOne returns false.
TEST(ScriptedHost, DrainsPostedMessagesOneAtATimeInArrivalOrder) {
    velmora::ScriptedHost host;
    Recorder view;
    view.host = &host;
    host.SetClient(&view);
    host.PostMessage({1167, 6, 0});
    host.PostMessage({1168, 0, 0});
    EXPECT_TRUE(host.DrainOne());
    EXPECT_EQ(view.events, (std::vector<std::string>{"msg 1167/6"}));
    EXPECT_EQ(host.DrainAll(), 2);
    EXPECT_EQ(view.events, (std::vector<std::string>{"msg 1167/6", "msg 1168/0", "msg 1167/1"}));
    EXPECT_FALSE(host.DrainOne());
}

// FireTimer is false for a timer that was never started or was stopped. StartTimer returns the id
// on success and 0 once RefuseTimers(true) is set.
TEST(ScriptedHost, TimersFireOnlyWhileRunningAndAnswersFollowTheScript) {
    velmora::ScriptedHost host;
    Recorder view;
    host.SetClient(&view);
    EXPECT_FALSE(host.FireTimer(1));
    EXPECT_EQ(host.StartTimer(1, 50), 1);
    EXPECT_EQ(host.TimerPeriod(1), 50);
    EXPECT_TRUE(host.FireTimer(1));
    host.StopTimer(1);
    EXPECT_FALSE(host.FireTimer(1));
    host.RefuseTimers(true);
    EXPECT_EQ(host.StartTimer(2, 100), 0);

    host.QueueOkCancel(true);
    EXPECT_TRUE(host.AskOkCancel("Please confirm action request", "sure?"));
    EXPECT_FALSE(host.AskOkCancel("Please confirm action request", "again?"));  // unscripted: Cancel
    // One queued file answers one ChooseOpenFile call, and the next call gets nullopt.
    host.QueueFile(std::string("/tmp/a.cfg"));
    EXPECT_EQ(host.ChooseOpenFile({}), std::optional<std::string>("/tmp/a.cfg"));
    EXPECT_EQ(host.ChooseOpenFile({}), std::nullopt);
    host.ShowMessage("No echosounder found", velmora::MessageIcon::Warning);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"No echosounder found"});
}

// Fast time jumps to each due time instead of sleeping. The queued message comes first, then timer
// 1 at 50 and 100, timer 2 at 120, and timer 1 at 150 and 200. ElapsedMs therefore ends at 200,
// the last due time reached.
TEST(ConsoleHost, FastTimeRunsTimersInDueOrderWithoutSleeping) {
    velmora::ConsoleHost::Options options;
    options.fastTime = true;
    options.messages = nullptr;
    velmora::ConsoleHost host(options);
    Recorder view;
    view.host = &host;
    host.SetClient(&view);
    host.StartTimer(1, 50);
    host.StartTimer(2, 120);
    host.PostMessage({1167, 1, 0});
    int ticks = 0;
    host.Run([&] { return ++ticks > 6; });
    EXPECT_EQ(view.events, (std::vector<std::string>{"msg 1167/1", "timer 1", "timer 1", "timer 2", "timer 1",
                                                     "timer 1"}));
    EXPECT_EQ(host.ElapsedMs(), 200);
    host.StopTimer(1);
    host.StopTimer(2);
    EXPECT_FALSE(host.Run({}));  // nothing left to do
}
