// The data link in Bathyra's view against the simulated sounder: what each
// item holds before and after pings, the conversation rules, several clients,
// and the link's start and end with the view.
#include "bathyra/core/data_link_items.h"
#include "bathyra/sim_cycle_fixture.h"
#include "platform_ipc/link_test_client.h"
#include "platform/ipc/runtime_socket.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace velmora {
namespace {

using test::Answer;
using test::TestClient;

// Answer types the tests expect from TestClient::Read. kClosed is what a client reads once the
// link has ended its connection, as after a refusal.
constexpr int kConnected = 0x81;
constexpr int kRefused = 0x82;
constexpr int kData = 0x83;
constexpr int kNoData = 0x84;
constexpr int kClosed = -1;

// The depths item holds HF then LF as little-endian floats followed by zeros. The heave item holds
// one float: the -150 hundredths given become -150 / 100 = -1.5f.
TEST(DataLinkItems, LayoutOfDepthsAndHeave) {
    const DataLinkValues values{12.5f, -3.0f, -150.0f};
    const DataLinkItem depths = EncodeDepthsItem(values);
    const DataLinkItem expectedDepths = {0x00, 0x00, 0x48, 0x41,   // 12.5f
                                         0x00, 0x00, 0x40, 0xC0,   // -3.0f
                                         0, 0, 0, 0, 0, 0, 0, 0};  // the 32-bit 0, then undefined: 0
    EXPECT_EQ(depths, expectedDepths);
    const DataLinkItem heave = EncodeHeaveItem(values);
    const DataLinkItem expectedHeave = {0x00, 0x00, 0xC0, 0xBF,  // -1.5f: hundredths / 100, once
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(heave, expectedHeave);
    // Default values encode to all 16 bytes zero.
    EXPECT_EQ(EncodeDepthsItem(DataLinkValues{}), DataLinkItem{}) << "before any ping";

    const auto decoded = DecodeDepthsItem(depths);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->hfDepth, 12.5f);
    EXPECT_EQ(decoded->lfDepth, -3.0f);
    EXPECT_EQ(DecodeHeaveItem(heave), -1.5f);
    // A 15-byte span does not decode, so the decoders need the full 16 bytes.
    EXPECT_FALSE(DecodeHeaveItem(std::span<const std::uint8_t>(heave.data(), 15))) << "short item";
}

// The view with its data link at a socket in a private folder.
class DataLinkViewTest : public ::testing::Test {
protected:
    // The hand-over keeps only a pointer to the options, so they must outlive the fixture; that is
    // why m_options is a member and not a local.
    static CBathyraView::HandOver WithLink(const SurveyOutputOptions& options) {
        CBathyraView::HandOver handOver;
        handOver.surveyOutputs = &options;
        return handOver;
    }
    static sim::SounderConfig Config(sim::SounderModel model) {
        sim::SounderConfig config = test::SimCycleFixture::FastConfig();
        config.traits.model = model;
        return config;
    }
    // The socket path must be set before the fixture is built, because the link is already
    // initialised and registered right after construction, before Create.
    void Make(sim::SounderModel model = sim::SounderModel::HfAndLf) {
        m_options.dataLinkSocket = path;
        rig = std::make_unique<test::SimCycleFixture>(Config(model), sim::BusPlan{}, WithLink(m_options));
    }
    // The link's answers come only while the host services its watched descriptors, so a client's
    // Read calls this while it waits, for up to waitMs each time.
    test::ServeOnce Serve() {
        return [this](int waitMs) { rig->Host().ServiceWatched(waitMs); };
    }
    // A client with an open conversation on HypackData.
    std::unique_ptr<TestClient> Converse() {
        // EXPECT rather than ASSERT because gtest's ASSERT can only be used in functions returning
        // void.
        auto client = std::make_unique<TestClient>(path);
        EXPECT_TRUE(client->connected());
        client->Connect("HypackData");
        EXPECT_EQ(client->Read(Serve()).type, kConnected);
        return client;
    }
    // The 16 bytes of an item, checked to come in the link's own format.
    std::vector<std::uint8_t> Item(TestClient& client, std::string_view item) {
        client.Request(item, 1);
        const Answer answer = client.Read(Serve());
        EXPECT_EQ(answer.type, kData) << item;
        LinkPayloadReader reader(answer.payload);
        // kLinkItemFormat must come back whatever the item, and the echoed name must be the
        // spelling that was asked, so "depths" comes back lower case.
        EXPECT_EQ(reader.U16(), kLinkItemFormat) << "format 128 whatever was asked";
        EXPECT_EQ(reader.Name(), item);
        const std::span<const std::uint8_t> rest = reader.Rest();
        return {rest.begin(), rest.end()};
    }

    // Members are initialised in declaration order, so dir exists before path is built from it.
    test::TempDir dir;
    std::string path = dir.file("VMR740EXE");
    SurveyOutputOptions m_options;
    std::unique_ptr<test::SimCycleFixture> rig;
};

// Before Create, and after it but before any ping, both items are 16 zero bytes. For each of three
// pings, the items then equal the sounder's current depths and its heave divided by 100.
TEST_F(DataLinkViewTest, ItemsAreZeroUntilTheFirstPingThenThoseOfTheLastPing) {
    Make();
    CDataLink& link = rig->View().SurveyOutputs()->DataLink();
    EXPECT_TRUE(link.Initialised());
    EXPECT_TRUE(link.Registered());
    auto client = Converse();
    // The view is constructed but its window is not: no ping yet.
    EXPECT_EQ(Item(*client, "Depths"), std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(Item(*client, "Heave"), std::vector<std::uint8_t>(16, 0));

    rig->Create();
    ASSERT_TRUE(rig->View().Running());
    EXPECT_EQ(Item(*client, "Depths"), std::vector<std::uint8_t>(16, 0)) << "found, no ping yet";
    for (int ping = 0; ping < 3; ++ping) {
        const std::uint64_t before = rig->View().PingsProcessed();
        // Polls at most ten ticks for a new ping; the ASSERT_GT below fails if none arrives.
        for (int tick = 0; tick < 10 && rig->View().PingsProcessed() == before; ++tick) rig->PollTick();
        ASSERT_GT(rig->View().PingsProcessed(), before);
        const CSounder& s = rig->View().Sounder();
        ASSERT_NE(s.HfDepth(), 0.0f);
        const auto depths = DecodeDepthsItem(Item(*client, "depths"));
        ASSERT_TRUE(depths);
        EXPECT_EQ(depths->hfDepth, s.HfDepth());
        EXPECT_EQ(depths->lfDepth, s.LfDepth());
        const std::vector<std::uint8_t> heaveBytes = Item(*client, "Heave");
        EXPECT_EQ(DecodeHeaveItem(heaveBytes), s.Heave() / 100.0f);
        // Only the first 4 bytes of the heave item carry the value; the other 12 must be zero.
        EXPECT_EQ(std::vector<std::uint8_t>(heaveBytes.begin() + 4, heaveBytes.end()), std::vector<std::uint8_t>(12, 0));
    }
}

// With an HF-only model, the LF depth is served as 0 while the HF depth is not.
TEST_F(DataLinkViewTest, AChannelThePingLacksServesZero) {
    Make(sim::SounderModel::HfOnly);
    rig->Create();
    for (int tick = 0; tick < 10 && rig->View().PingsProcessed() == 0; ++tick) rig->PollTick();
    ASSERT_GT(rig->View().PingsProcessed(), 0u);
    auto client = Converse();
    const auto depths = DecodeDepthsItem(Item(*client, "Depths"));
    ASSERT_TRUE(depths);
    EXPECT_NE(depths->hfDepth, 0.0f);
    EXPECT_EQ(depths->lfDepth, 0.0f);
}

// A client on another topic is refused and then closed, and an item other than Depths and Heave
// gets no data. Clients that leave right after connecting, or before their answers are sent, must
// not stop the link from serving a and b the same ping or from taking a later client.
TEST_F(DataLinkViewTest, ConversationRulesAndSeveralClients) {
    Make();
    rig->Create();
    TestClient other(path);
    other.Connect("Survey", "VMR740EXE");
    EXPECT_EQ(other.Read(Serve()).type, kRefused) << "another topic";
    EXPECT_EQ(other.Read(Serve()).type, kClosed);

    auto a = Converse();
    auto b = Converse();
    a->Request("Tide");
    EXPECT_EQ(a->Read(Serve()).type, kNoData) << "an item other than the two";
    { TestClient vanishing(path); vanishing.Connect("HypackData"); }  // connects and disappears
    {
        TestClient rude(path);
        rude.Connect("HypackData");
        rude.Request("Depths");
        rude.Request("Heave");
    }  // gone before its answers
    for (int tick = 0; tick < 10 && rig->View().PingsProcessed() == 0; ++tick) rig->PollTick();
    EXPECT_EQ(Item(*a, "Depths"), Item(*b, "Depths")) << "both served, the same ping";
    EXPECT_EQ(Item(*b, "Heave").size(), 16u);
    TestClient late(path);
    late.Connect("HypackData");
    EXPECT_EQ(late.Read(Serve()).type, kConnected) << "still taking new clients";
    // At least a, b and late are connected.
    EXPECT_GE(rig->View().SurveyOutputs()->DataLink().ConnectedCount(), 3u);
}

// Destroying the view must end the link. Each client's recv returns 0, an orderly end of stream,
// the socket file is removed, and the host drops its watch.
TEST_F(DataLinkViewTest, TheLinkEndsWithTheViewClosingEveryClient) {
    Make();
    rig->Create();
    auto a = Converse();
    auto b = Converse();
    // With two clients connected, the host still reports a single watch.
    EXPECT_EQ(rig->Host().WatchCount(), 1u);
    rig->ViewPointer().reset();
    std::uint8_t byte;
    EXPECT_EQ(::recv(a->fd(), &byte, 1, 0), 0);
    EXPECT_EQ(::recv(b->fd(), &byte, 1, 0), 0);
    struct stat st;
    EXPECT_NE(::lstat(path.c_str(), &st), 0) << "socket removed";
    EXPECT_EQ(rig->Host().WatchCount(), 0u) << "the host no longer watches it";
}

// A socket file left bound with nothing listening is taken over by the view. A second link at the
// same path, while the first is live, neither registers nor adds a watch, and terminating it
// leaves the first link serving.
TEST_F(DataLinkViewTest, AStaleSocketIsTakenOverAndALiveLinkIsLeftAlone) {
    {
        // A crashed run's socket file.
        UniqueFd crashed(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        // The socket closes at the end of the block while its file stays on disk, which is what a
        // crashed run leaves behind.
        ASSERT_EQ(::bind(crashed.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    Make();
    ASSERT_TRUE(rig->View().SurveyOutputs()->DataLink().Registered());

    // A second program at the same place runs without the link.
    ScriptedHost host;
    CDataLink second(host);
    second.InitializeDDELink(path);
    EXPECT_FALSE(second.Registered());
    EXPECT_EQ(host.WatchCount(), 0u);
    second.TerminateDDELink();
    auto client = Converse();
    EXPECT_EQ(Item(*client, "Depths").size(), 16u) << "the first still serves";
}

// Because WatchReadable returns false, the link is neither initialised nor registered, and its
// socket file is removed.
TEST(DataLink, AHostThatCannotServeItLeavesTheProgramWithoutTheLink) {
    // A host without descriptor watching (the default).
    class NoWatchHost final : public ScriptedHost {
    public:
        bool WatchReadable(int, std::function<void()>) override { return false; }
    };
    test::TempDir dir;
    NoWatchHost host;
    CDataLink link(host);
    link.InitializeDDELink(dir.file("VMR740EXE"));
    EXPECT_FALSE(link.Initialised());
    EXPECT_FALSE(link.Registered());
    struct stat st;
    EXPECT_NE(::lstat(dir.file("VMR740EXE").c_str(), &st), 0) << "no socket left behind";
}

}  // namespace
}  // namespace velmora
