/*
 * Exercises QtHost's posted-message queue and timers through a recording HostClient, driving the
 * Qt event loop by hand. Messages are posted, and nothing is dispatched until the loop runs.
 * DispatchOnePending pulls the oldest waiting message synchronously. The timer test checks that
 * StartTimer hands back the caller's identifier and that StopTimer silences further ticks.
 */
#include "platform/qt/qt_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <vector>

namespace velmora {
namespace {

// Records the identifier of each delivered message and timer tick in order. The host reference
// lets a handler post back into the same queue.
struct Client : HostClient {
    explicit Client(QtHost& host) : m_host(host) {}
    void OnHostMessage(const PostedMessage& message) override {
        handled.push_back(message.id);
        // A message handled while another waits must not let that one overtake.
        if (message.id == 1) {
            // Posted while message 2 is still waiting, so the expected order 1, 2, 3 shows the new
            // message queues behind it.
            m_host.PostMessage({3, 0, 0});
        }
    }
    void OnHostTimer(int timerId) override { ticks.push_back(timerId); }

    QtHost& m_host;
    std::vector<int> handled;
    std::vector<int> ticks;
};

// Pumps the event loop until the given time has elapsed, giving each processEvents call at most 5
// ms. This lets queued events and timers fire without a real exec loop.
void ProcessFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

TEST(QtHost, PostedMessagesAreHandledOneAtATimeInArrivalOrder) {
    QtHost host("Bathyra");
    Client client(host);
    host.SetClient(&client);
    host.PostMessage({1, 0, 0});
    host.PostMessage({2, 0, 0});
    EXPECT_TRUE(client.handled.empty());  // nothing runs before the event loop does
    QCoreApplication::processEvents();
    // The extra 20 ms gives message 3, which is posted during dispatch, time to be delivered too.
    ProcessFor(20);
    EXPECT_EQ(client.handled, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.PendingCount(), 0u);
}

TEST(QtHost, DispatchOnePendingTakesTheOldestAndTheQueuedEventFindsNothingLeft) {
    QtHost host("Bathyra");
    Client client(host);
    host.SetClient(&client);
    host.PostMessage({2, 0, 0});
    host.PostMessage({4, 0, 0});
    // Dispatched at once, outside the event loop, taking the oldest message (2) and leaving 4
    // waiting.
    EXPECT_TRUE(host.DispatchOnePending());
    EXPECT_EQ(client.handled, (std::vector<int>{2}));
    ProcessFor(20);
    // The loop delivers 4 exactly once, so the event queued for the message already taken finds
    // nothing and adds nothing.
    EXPECT_EQ(client.handled, (std::vector<int>{2, 4}));
    EXPECT_FALSE(host.DispatchOnePending());
}

TEST(QtHost, TimersKeepTheirIdsAndStop) {
    QtHost host("Bathyra");
    Client client(host);
    host.SetClient(&client);
    EXPECT_EQ(host.StartTimer(1, 10), 1);
    EXPECT_EQ(host.StartTimer(5, 10), 5);
    ProcessFor(60);
    host.StopTimer(1);
    host.StopTimer(5);
    EXPECT_FALSE(host.TimerRunning(1));
    const std::size_t ticks = client.ticks.size();
    // Two 10 ms timers over 60 ms could tick about a dozen times. The bound of 4 leaves room for
    // scheduling delay.
    EXPECT_GE(ticks, 4u);
    EXPECT_NE(std::find(client.ticks.begin(), client.ticks.end(), 1), client.ticks.end());
    EXPECT_NE(std::find(client.ticks.begin(), client.ticks.end(), 5), client.ticks.end());
    ProcessFor(40);
    // A further 40 ms after both stops adds no ticks, so stopped timers leave nothing pending.
    EXPECT_EQ(client.ticks.size(), ticks);
    EXPECT_EQ(host.StartTimer(0, 10), 0);
}

}  // namespace
}  // namespace velmora
