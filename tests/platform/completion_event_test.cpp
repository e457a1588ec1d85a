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
    CompletionEvent event;
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.Set();
    });
    EXPECT_EQ(event.Wait(kWaitInfinite), kWaitObject0);
    signaller.join();
}

}  // namespace
}  // namespace velmora
