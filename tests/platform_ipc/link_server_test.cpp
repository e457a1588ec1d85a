// The link server against real clients on a real socket: the conversation
// rules, several clients kept apart, clients that vanish or misbehave, and
// answers that never block the server.
#include "link_test_client.h"
#include "platform/ipc/link_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace velmora {
namespace {

using test::Answer;
using test::TestClient;

// Answer type codes as TestClient::Read reports them; kClosed is the -1 that Read leaves in
// Answer::type when the connection ends or a whole frame cannot be read.
constexpr int kConnected = 0x81;
constexpr int kRefused = 0x82;
constexpr int kData = 0x83;
constexpr int kNoData = 0x84;
constexpr int kNotProcessed = 0x85;
constexpr int kClosed = -1;

// Serves "Value" (4 bytes: a counter the test sets) on topic "Topic".
class CountingHandler final : public LinkConversationHandler {
public:
    // Any service name is accepted, and the topic only if SameLinkName matches it with "Topic";
    // ConversationRules expects "topic" from "any service" to be accepted, so that match ignores
    // case.
    bool AcceptConnect(std::string_view, std::string_view topic) override { return SameLinkName(topic, "Topic"); }
    // Only the item "Value" gets data; returning 0 for any other item is what makes the server
    // send kNoData (ConversationRules asks for "Other"). The counter is written low byte first, so
    // 0x01020304 goes out as 04 03 02 01.
    std::size_t Request(std::string_view item, std::uint16_t, std::span<std::uint8_t> data,
                        std::uint16_t& formatOut) override {
        if (item != "Value") return 0;
        formatOut = kLinkItemFormat;
        for (int i = 0; i < 4; ++i) data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        return 4;
    }
    // Read afresh on every request, so a value the test sets shows up in the next answer.
    std::uint32_t value = 0;
};

class LinkServerTest : public ::testing::Test {
protected:
    // Each test starts with the server listening on the temp path; a failed start ends the test
    // and prints the server's error.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(path, error)) << error;
    }
    // The 4-byte value of a data answer to "Value".
    static std::uint32_t ValueOf(const Answer& a) {
        // A data answer is expected to be the format as a u16, the item name, and then exactly the
        // 4 value bytes.
        LinkPayloadReader reader(a.payload);
        EXPECT_EQ(reader.U16(), kLinkItemFormat);
        EXPECT_EQ(reader.Name(), "Value");
        const std::span<const std::uint8_t> rest = reader.Rest();
        EXPECT_EQ(rest.size(), 4u);
        // Returns early so a short payload is never indexed past its end; the caller's comparison
        // then fails.
        if (rest.size() != 4) return ~0u;
        // Rebuilds the value low byte first. rest[3] is widened before its shift by 24 so the top
        // bit does not land in a signed int.
        return rest[0] | (rest[1] << 8) | (rest[2] << 16) | (static_cast<std::uint32_t>(rest[3]) << 24);
    }

    // Members are built in this order: dir exists before path asks it for a file name, and handler
    // exists before server, which is given it. They are destroyed in reverse, so the server goes
    // before its handler and the folder.
    test::TempDir dir;
    std::string path = dir.file("VMR740EXE");
    CountingHandler handler;
    LinkServer server{handler};
};

TEST_F(LinkServerTest, ConversationRules) {
    TestClient c(path);
    ASSERT_TRUE(c.connected());
    c.Request("Value");
    // Client c never connected, so this first error closes it and is the one protocol error
    // counted at the end.
    EXPECT_EQ(c.Read(server).type, kClosed) << "a request before the conversation is a protocol error";

    TestClient wrong(path);
    wrong.Connect("Other");
    // A refusal is sent first and the connection is closed after it; this is the one refusal
    // counted below.
    EXPECT_EQ(wrong.Read(server).type, kRefused);
    EXPECT_EQ(wrong.Read(server).type, kClosed) << "a refused conversation ends";

    TestClient good(path);
    good.Connect("topic", "any service");
    EXPECT_EQ(good.Read(server).type, kConnected);
    handler.value = 0x01020304;
    good.Request("Value");
    const Answer data = good.Read(server);
    ASSERT_EQ(data.type, kData);
    EXPECT_EQ(ValueOf(data), 0x01020304u);

    good.Request("Other");
    // An unknown item gets a NoData answer whose payload begins with the item's name, with no
    // format before it.
    const Answer none = good.Read(server);
    ASSERT_EQ(none.type, kNoData);
    LinkPayloadReader reader(none.payload);
    EXPECT_EQ(reader.Name(), "Other");

    // An Advise carrying format 1 and "Value" is refused, and an Execute with an empty payload
    // gets NotProcessed. Neither ends the conversation, as the next request shows.
    LinkFrameWriter advise(LinkFrameType::Advise);
    advise.AddU16(1);
    advise.AddName("Value");
    good.Send(advise.Bytes());
    EXPECT_EQ(good.Read(server).type, kRefused) << "no advise loops";
    LinkFrameWriter execute(LinkFrameType::Execute);
    good.Send(execute.Bytes());
    EXPECT_EQ(good.Read(server).type, kNotProcessed);
    good.Request("Value");
    EXPECT_EQ(good.Read(server).type, kData) << "the conversation goes on after all of them";

    LinkFrameWriter bye(LinkFrameType::Disconnect);
    good.Send(bye.Bytes());
    EXPECT_EQ(good.Read(server).type, kClosed);
    // The Advise refusal does not add to the refused count, and the orderly Disconnect is not
    // counted as a protocol error.
    EXPECT_EQ(server.Counters().refused, 1u);
    EXPECT_EQ(server.Counters().protocolErrors, 1u);
}

TEST_F(LinkServerTest, MalformedFramesCloseOnlyTheirClient) {
    TestClient good(path);
    good.Connect("Topic");
    ASSERT_EQ(good.Read(server).type, kConnected);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Each case is one raw frame sent on a new connection with no Connect before it. The case name
    // says what is wrong with it.
    const Case cases[] = {
        {"length beyond the bound", {0x02, 0, 0xFF, 0xFF}},
        {"reserved byte", {0x01, 7, 0, 0}},
        {"unknown type", {0x7E, 0, 0, 0}},
        {"name longer than its payload", {0x01, 0, 2, 0, 9, 'x'}},
        {"trailing bytes after the names", {0x01, 0, 4, 0, 0, 1, 'T', 'z'}},
    };
    for (const Case& c : cases) {
        TestClient bad(path);
        bad.Send(c.bytes);
        // Every bad client is closed by the server and then destroyed at the end of its loop pass;
        // good's conversation must not be touched.
        EXPECT_EQ(bad.Read(server).type, kClosed) << c.name;
    }
    good.Request("Value");
    EXPECT_EQ(good.Read(server).type, kData) << "the well-behaved client is still served";
    // Only good still holds a slot: none of the five closed clients is counted.
    EXPECT_EQ(server.ClientCount(), 1u);
}

TEST_F(LinkServerTest, AFrameArrivingInPiecesIsAnsweredOnceWhole) {
    TestClient c(path);
    LinkFrameWriter connect(LinkFrameType::Connect);
    connect.AddName("VMR740EXE");
    connect.AddName("Topic");
    // The span points into connect's own buffer and stays valid while connect is alive.
    const std::span<const std::uint8_t> bytes = connect.Bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        c.Send(bytes.subspan(i, 1));
        // Serves the server for at most 20 ms after each single byte, so it handles every partial
        // frame; it returns early if an answer appears.
        test::PumpUntilReadable(server, c.fd(), 20);  // serviced between the pieces
        pollfd p{c.fd(), POLLIN, 0};
        if (i + 1 < bytes.size()) {
            // A zero-timeout poll shows nothing to read yet; any answer before the last byte fails
            // the test and names how many bytes had arrived.
            ASSERT_EQ(::poll(&p, 1, 0), 0) << "answered after " << i + 1 << " bytes";
        }
    }
    EXPECT_EQ(c.Read(server).type, kConnected);
}

TEST_F(LinkServerTest, AClientThatHasSentAllItWillStillGetsItsAnswers) {
    TestClient c(path);
    c.Connect("Topic");
    c.Request("Value");
    c.Request("Nothing");
    // Closing the write side makes the server see end of input right after the three frames; it
    // must still answer all three before it closes.
    ASSERT_EQ(::shutdown(c.fd(), SHUT_WR), 0);
    EXPECT_EQ(c.Read(server).type, kConnected);
    EXPECT_EQ(c.Read(server).type, kData);
    EXPECT_EQ(c.Read(server).type, kNoData);
    EXPECT_EQ(c.Read(server).type, kClosed);
    // Each call serves for about 10 ms (poll ignores fd -1), so this waits up to about 5 s for the
    // server to drop the half-closed client.
    for (int i = 0; i < 500 && server.ClientCount() != 0; ++i) test::PumpUntilReadable(server, -1, 10);
    EXPECT_EQ(server.ClientCount(), 0u);
}

TEST_F(LinkServerTest, ClientsAreKeptApartAndOneThatVanishesHarmsNoOther) {
    // A vanishing client must never raise SIGPIPE: make sure it would kill us.
    std::signal(SIGPIPE, SIG_DFL);
    TestClient a(path);
    TestClient b(path);
    a.Connect("Topic");
    b.Connect("Topic");
    ASSERT_EQ(a.Read(server).type, kConnected);
    ASSERT_EQ(b.Read(server).type, kConnected);
    EXPECT_EQ(server.ConnectedCount(), 2u);

    // One client asks and goes before its answers can be written.
    {
        TestClient gone(path);
        gone.Connect("Topic");
        // Fifty requests are left unread when gone is destroyed, so the server's answers are
        // written toward a socket that is already closed.
        for (int i = 0; i < 50; ++i) gone.Request("Value");
    }
    // Another connects and disappears without a word.
    { TestClient silent(path); }
    handler.value = 7;
    a.Request("Value");
    b.Request("Value");
    const Answer fromA = a.Read(server);
    const Answer fromB = b.Read(server);
    ASSERT_EQ(fromA.type, kData);
    ASSERT_EQ(fromB.type, kData);
    EXPECT_EQ(ValueOf(fromA), 7u);
    EXPECT_EQ(ValueOf(fromB), 7u);
    // Waits up to about 5 s for the server to notice both vanished clients and release their
    // slots.
    for (int i = 0; i < 500 && server.ClientCount() != 2; ++i) test::PumpUntilReadable(server, -1, 10);
    EXPECT_EQ(server.ClientCount(), 2u) << "the vanished clients' slots are free again";

    // Closing one conversation leaves the other.
    a.Close();
    b.Request("Value");
    EXPECT_EQ(b.Read(server).type, kData);
}

TEST_F(LinkServerTest, AClientThatDoesNotReadItsAnswersNeverBlocksTheServer) {
    TestClient lazy(path);
    lazy.Connect("Topic");
    ASSERT_EQ(lazy.Read(server).type, kConnected);
    TestClient other(path);
    other.Connect("Topic");
    ASSERT_EQ(other.Read(server).type, kConnected);

    // Far more answers than the socket and the server's buffer hold.
    constexpr int kRequests = 20000;
    LinkFrameWriter request(LinkFrameType::Request);
    request.AddU16(1);
    request.AddName("Value");
    std::vector<std::uint8_t> burst;
    // 200 request frames are joined into one buffer so each send can push many of them at once.
    for (int i = 0; i < 200; ++i) {
        const std::span<const std::uint8_t> bytes = request.Bytes();
        burst.insert(burst.end(), bytes.begin(), bytes.end());
    }
    // Frame size is kept so the bytes sent can be turned into a count of whole requests.
    const std::size_t frameSize = request.Bytes().size();
    std::size_t bytesSent = 0;
    // The lazy client writes without reading until its socket is full: the
    // server stops taking its requests rather than wait on it.
    ::fcntl(lazy.fd(), F_SETFL, O_NONBLOCK);
    while (bytesSent < kRequests * frameSize) {
        // MSG_NOSIGNAL keeps a broken connection from raising SIGPIPE in the test.
        const ssize_t n = ::send(lazy.fd(), burst.data(), burst.size(), MSG_NOSIGNAL);
        // The server is serviced after every send, so it takes what it can. The test expects it to
        // stop reading lazy's requests instead of blocking on their answers.
        server.Service();
        // A short send can end partway through a frame; that tail is never a whole request, which
        // is why the count below divides.
        if (n <= 0) break;
        bytesSent += static_cast<std::size_t>(n);
    }
    // Meanwhile the other client is served.
    other.Request("Value");
    EXPECT_EQ(other.Read(server).type, kData);

    // Now the lazy client reads: every answer arrives, whole.
    ::fcntl(lazy.fd(), F_SETFL, 0);
    // For example, with 10-byte frames and 10005 bytes sent, whole is 1000; the last 5 bytes never
    // form a request and get no answer.
    const std::size_t whole = bytesSent / frameSize;
    std::size_t answered = 0;
    while (answered < whole) {
        const Answer a = lazy.Read(server);
        // Stops at the first answer that is not data, such as a close or a timeout, so a lost
        // answer shows as a shortfall in answered.
        if (a.type != kData) break;
        ++answered;
    }
    EXPECT_GT(whole, 0u);
    EXPECT_EQ(answered, whole);
}

TEST_F(LinkServerTest, StopClosesEveryClientAndRemovesOnlyItsOwnSocket) {
    TestClient a(path);
    TestClient b(path);
    a.Connect("Topic");
    b.Connect("Topic");
    ASSERT_EQ(a.Read(server).type, kConnected);
    ASSERT_EQ(b.Read(server).type, kConnected);
    server.Stop();
    std::uint8_t byte;
    // A recv result of 0 means an orderly close seen from the client's end.
    EXPECT_EQ(::recv(a.fd(), &byte, 1, 0), 0) << "closed";
    EXPECT_EQ(::recv(b.fd(), &byte, 1, 0), 0) << "closed";
    struct stat st;
    EXPECT_NE(::lstat(path.c_str(), &st), 0) << "socket file removed";

    // Another program's socket that took the name meanwhile stays.
    std::string error;
    // The server starts again, and its socket file is unlinked and replaced by another listener at
    // the same path. The test expects Stop to leave that file alone.
    ASSERT_TRUE(server.Start(path, error)) << error;
    ::unlink(path.c_str());
    UniqueFd foreign = ListenUnixSocket(path, error);
    ASSERT_TRUE(foreign) << error;
    server.Stop();
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << "not ours: left alone";
}

TEST_F(LinkServerTest, ClientsBeyondTheLastSlotAreTurnedAway) {
    std::vector<std::unique_ptr<TestClient>> clients;
    // Fills every slot with a connected client.
    for (std::size_t i = 0; i < LinkServer::kMaxClients; ++i) {
        clients.push_back(std::make_unique<TestClient>(path));
        clients.back()->Connect("Topic");
        ASSERT_EQ(clients.back()->Read(server).type, kConnected) << i;
    }
    TestClient extra(path);
    extra.Connect("Topic");
    // The client beyond the last slot is closed without an answer and counted as turned away.
    EXPECT_EQ(extra.Read(server).type, kClosed);
    EXPECT_EQ(server.Counters().turnedAway, 1u);
    // Destroying the first client closes its socket; the loop then serves for up to about 5 s
    // until the server frees that slot.
    clients.front().reset();
    for (int i = 0; i < 500 && server.ClientCount() == LinkServer::kMaxClients; ++i) test::PumpUntilReadable(server, -1, 10);
    TestClient next(path);
    next.Connect("Topic");
    EXPECT_EQ(next.Read(server).type, kConnected) << "a freed slot is used again";
}

}  // namespace
}  // namespace velmora
