#include "platform/scsi/completion_event.h"

#include <gtest/gtest.h>

#include <thread>

namespace velmora {
namespace {

TEST(CompletionEvent, StartsUnsignalledAndResetsItselfOnAWait) {
    CompletionEvent event;
    EXPECT_EQ(event.Wait(0), kWaitTimeout);
    event.Set();
    event.Set();  // signals do not count up
    EXPECT_EQ(event.Wait(0), kWaitObject0);
    EXPECT_EQ(event.Wait(0), kWaitTimeout);
    event.Set();
    event.Reset();
    EXPECT_EQ(event.Wait(10), kWaitTimeout);
}

TEST(CompletionEvent, WaitEndsWhenAnotherThreadSignals) {
    // The waiter is asleep when the signal comes; with and without a limit.
    for (const std::uint32_t timeout : {kWaitInfinite, std::uint32_t{60000}}) {
        SCOPED_TRACE(timeout);
        CompletionEvent event;
        std::thread signaller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            event.Set();
        });
        EXPECT_EQ(event.Wait(timeout), kWaitObject0);
        signaller.join();
        EXPECT_EQ(event.Wait(0), kWaitTimeout) << "the wait consumed the signal";
    }
}

TEST(CompletionEvent, EverySignalOfAPingPongIsSeen) {
    // Two threads hand a token back and forth through two events, as a
    // caller and the SCSI manager's worker do; a lost wakeup ends the loop
    // through the bounded wait.
    CompletionEvent there;
    CompletionEvent back;
    constexpr int kRounds = 1000;
    std::thread peer([&] {
        for (int i = 0; i < kRounds; ++i) {
            if (there.Wait(60000) != kWaitObject0) return;
            back.Set();
        }
    });
    int completed = 0;
    for (int i = 0; i < kRounds; ++i) {
        there.Set();
        if (back.Wait(60000) != kWaitObject0) break;
        ++completed;
    }
    peer.join();
    EXPECT_EQ(completed, kRounds);
}

}  // namespace
}  // namespace velmora
