// The console host serves watched descriptors between messages and while it
// waits for its next timer, never inside a message.
#include "platform/host/console_host.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace velmora {
namespace {

// Counts host messages and timer ticks; the Run predicates below stop on the tick count.
class Client final : public HostClient {
public:
    void OnHostMessage(const PostedMessage&) override { ++messages; }
    void OnHostTimer(int) override { ++ticks; }
    int messages = 0;
    int ticks = 0;
};

TEST(HostWatch, TheConsoleHostServesADescriptorWhileWaitingForItsTimers) {
    // The same watch behaviour is expected whether fastTime is off or on.
    for (const bool fast : {false, true}) {
        ConsoleHost::Options options;
        options.fastTime = fast;
        options.messages = nullptr;
        ConsoleHost host(options);
        Client client;
        host.SetClient(&client);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        int served = 0;
        ASSERT_TRUE(host.WatchReadable(fds[0], [&] {
            char byte;
            ASSERT_EQ(::read(fds[0], &byte, 1), 1);
            ++served;
        }));
        host.StartTimer(1, 20);
        ASSERT_EQ(::write(fds[1], "x", 1), 1);
        // The byte is written before Run starts, and the callback reads it, draining the pipe; it
        // must be served once, between the timer ticks.
        host.Run([&] { return client.ticks >= 3; });
        EXPECT_EQ(served, 1) << (fast ? "fast" : "real time");

        // After unwatching, the "y" stays unread in the pipe and the callback must not run during
        // two more ticks.
        host.UnwatchReadable(fds[0]);
        ASSERT_EQ(::write(fds[1], "y", 1), 1);
        client.ticks = 0;
        host.Run([&] { return client.ticks >= 2; });
        EXPECT_EQ(served, 1) << "no longer watched";
        ::close(fds[0]);
        ::close(fds[1]);
    }
}

}  // namespace
}  // namespace velmora
