/*
 * Runs the SCSI bus server on a thread over a Unix socket in a temporary folder. It drives that
 * server from SocketScsiBus, from AspiManager on top of it, and from raw connections that send
 * hand-built frames. The fixture gives a one-adapter TestScsiBus a processor at target 3 and
 * starts listening before the server thread starts, so clients can connect at once. It stops the
 * server by setting the stop flag and releasing held commands before joining, and tests read the
 * server's statistics only after that join. The tests cover normal commands, aborts, clients that
 * vanish mid-command, malformed payloads, bad length prefixes, and how the socket path treats
 * stale and foreign files.
 */
#include "platform/scsi/socket_scsi_bus.h"

#include "common/byte_order.h"
#include "common/scsi_bus_server.h"
#include "common/scsi_wire.h"
#include "common/unix_socket.h"
#include "platform/scsi/aspi_manager.h"
#include "platform/scsi/aspi_srb.h"
#include "srb_fill.h"
#include "support/scsi_wire_round_trip.h"
#include "support/temp_dir.h"
#include "test_scsi_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using test::Frame;
using test::RoundTrip;

constexpr std::uint8_t kSounderTarget = 3;
// Long enough that only a hung command or server fails the wait.
constexpr std::uint32_t kLongWaitMs = 10000;

// A server thread serving the test device on a socket in a temporary folder.
class SocketBusTest : public ::testing::Test {
protected:
    SocketBusTest() {
        device.AddDevice(0, kSounderTarget, kScsiDeviceTypeProcessor);
        std::string error;
        // The socket is listening before the thread starts, so a client made right after
        // construction can connect.
        listening = ListenUnixSocket(path, error);
        if (!listening) ADD_FAILURE() << error;
        // stats is written by the server thread and is read by tests only after StopServer has
        // joined it.
        server = std::thread([this] { stats = ServeScsiBusModel(device, listening.get(), stop); });
    }
    ~SocketBusTest() override { StopServer(); }
    // The joinable check lets a test stop the server early to read stats while the destructor
    // calls this again harmlessly. Release lets a command held in the device finish, so the server
    // thread can see stop and return.
    void StopServer() {
        if (!server.joinable()) return;
        stop = true;
        device.Release();
        server.join();
    }

    test::TempDir tmp;
    std::string path = tmp.file("bus.sock");
    // One adapter, so support info reports 1 and any adapter number above 0 has no devices.
    test::TestScsiBus device{1};
    UniqueFd listening;
    std::atomic<bool> stop{false};
    ScsiServeStats stats;
    // Declared last and started in the constructor body, so every member the thread uses already
    // exists.
    std::thread server;
};

// The manager's whole path through the socket client and the server.
class ManagerOverSocketTest : public SocketBusTest {
protected:
    // Every block the manager is given is registered first, the SRBs as well as the data buffer;
    // only the data buffer and event handles are kept for Exec.
    ManagerOverSocketTest() {
        manager.RegisterBuffer(exec);
        manager.RegisterBuffer(reset);
        bufferHandle = manager.RegisterBuffer(buffer);
        eventHandle = manager.RegisterEvent(event);
    }
    // Fills the SRB for adapter 0 using the shared buffer and event, expects SS_PENDING, waits up
    // to 10 seconds and returns the status the manager wrote back.
    std::uint8_t Exec(std::uint8_t target, std::uint8_t flags, std::uint32_t length,
                      std::initializer_list<std::uint8_t> cdb) {
        test::FillExecSrb(exec, 0, target, flags, length, bufferHandle, eventHandle, cdb);
        EXPECT_EQ(manager.SendASPI32Command(exec), SS_PENDING);
        EXPECT_EQ(event->Wait(kLongWaitMs), kWaitObject0);
        return LoadSrbStatus(exec);
    }

    std::array<std::uint8_t, srb_exec::kSize> exec{};
    std::array<std::uint8_t, srb_reset::kSize> reset{};
    std::array<std::uint8_t, 64> buffer{};
    std::shared_ptr<CompletionEvent> event = std::make_shared<CompletionEvent>();
    // Base-class members are built first, so the server is already listening when the client is
    // made.
    SocketScsiBus client{path};
    AspiManager manager{client};
    std::uint32_t bufferHandle = 0;
    std::uint32_t eventHandle = 0;
};

TEST_F(ManagerOverSocketTest, CommandsReachTheDeviceAndComeBack) {
    EXPECT_EQ(manager.GetASPI32SupportInfo(), (std::uint32_t{SS_COMP} << 8) | 1u);
    std::array<std::uint8_t, srb_get_dev_type::kSize> gdev{};
    test::FillGetDevTypeSrb(gdev, 0, kSounderTarget);
    EXPECT_EQ(manager.SendASPI32Command(gdev), SS_COMP);
    EXPECT_EQ(gdev[srb_get_dev_type::SRB_DeviceType], kScsiDeviceTypeProcessor);
    test::FillGetDevTypeSrb(gdev, 0, 0);
    // Target 0 has no device on the test bus, so the type query fails with SS_NO_DEVICE rather
    // than a pending command.
    EXPECT_EQ(manager.SendASPI32Command(gdev), SS_NO_DEVICE);

    ASSERT_EQ(Exec(kSounderTarget, SRB_EVENT_NOTIFY | SRB_DIR_IN, 32, {0x12, 0, 0, 0, 32, 0}), SS_COMP);
    // Bytes 8 to 15 of the inquiry answer hold the vendor, which AddDevice defaults to this
    // eight-character name.
    EXPECT_EQ(std::string(buffer.begin() + 8, buffer.begin() + 16), "Velmora ");

    // The largest value is 61 * 3 = 183, so it fits a byte without wrapping.
    for (std::size_t i = 0; i < 62; ++i) buffer[i] = static_cast<std::uint8_t>(i * 3);
    // SendVMR (0x0B) stores the 62 bytes under block type 11 taken from CDB byte 2, and ReceiveVMR
    // (0x09) reads them back with the allocation length 62 taken from CDB bytes 3 and 4.
    ASSERT_EQ(Exec(kSounderTarget, SRB_EVENT_NOTIFY | SRB_DIR_OUT, 62, {0x0B, 0, 11, 0, 62, 0}), SS_COMP);
    // Clearing the buffer means the read-back can only pass if the bytes came from the device.
    buffer.fill(0);
    ASSERT_EQ(Exec(kSounderTarget, SRB_EVENT_NOTIFY | SRB_DIR_IN, 62, {0x09, 0, 11, 0, 62, 0}), SS_COMP);
    EXPECT_EQ(buffer[61], 61 * 3);

    // The test bus does not handle opcode 0xC7, so it answers with a check condition and the sense
    // data is copied into the SRB.
    ASSERT_EQ(Exec(kSounderTarget, SRB_EVENT_NOTIFY, 0, {0xC7, 0, 0, 0, 0, 0}), SS_ERR);
    EXPECT_EQ(exec[srb_exec::SRB_TargStat], kTargetStatusCheckCondition);
    // In the sense area, byte 2 holds the sense key and byte 12 holds the additional sense code.
    EXPECT_EQ(exec[srb_exec::SenseArea + 2], test::kSenseIllegalRequest);
    EXPECT_EQ(exec[srb_exec::SenseArea + 12], test::kAscInvalidOpcode);

    // Target 6 is not listed, so the test bus answers with a selection timeout and no sense.
    ASSERT_EQ(Exec(6, SRB_EVENT_NOTIFY, 0, {0, 0, 0, 0, 0, 0}), SS_ERR);
    EXPECT_EQ(exec[srb_exec::SRB_HaStat], kHostStatusSelectionTimeout);

    test::FillResetSrb(reset, 0, kSounderTarget, eventHandle);
    ASSERT_EQ(manager.SendASPI32Command(reset), SS_PENDING);
    ASSERT_EQ(event->Wait(kLongWaitMs), kWaitObject0);
    EXPECT_EQ(LoadSrbStatus(reset), SS_COMP);
    // The reset went through the socket to the device exactly once.
    EXPECT_EQ(device.resets(), 1);
}

TEST_F(SocketBusTest, AbortOverTheSocketEndsTheCommandAndTheServerStaysReady) {
    SocketScsiBus client(path);
    std::array<std::uint8_t, srb_exec::kSize> exec{};
    std::array<std::uint8_t, 32> data{};
    auto event = std::make_shared<CompletionEvent>();
    AspiManager manager(client);
    const std::uint32_t execHandle = manager.RegisterBuffer(exec);
    const std::uint32_t dataHandle = manager.RegisterBuffer(data);
    const std::uint32_t eventHandle = manager.RegisterEvent(event);

    // Holding keeps the inquiry in flight, and WaitForStarted confirms it reached the device
    // before the abort is sent.
    device.Hold();
    test::FillExecSrb(exec, 0, kSounderTarget, SRB_EVENT_NOTIFY | SRB_DIR_IN, 32, dataHandle, eventHandle,
                      {0x12, 0, 0, 0, 32, 0});
    ASSERT_EQ(manager.SendASPI32Command(exec), SS_PENDING);
    ASSERT_TRUE(device.WaitForStarted(1));
    std::array<std::uint8_t, srb_abort::kSize> abort{};
    test::FillAbortSrb(abort, 0, execHandle);
    // The abort call itself completes at once, and the aborted command then finishes through its
    // own event with SS_ABORTED.
    EXPECT_EQ(manager.SendASPI32Command(abort), SS_COMP);
    ASSERT_EQ(event->Wait(kLongWaitMs), kWaitObject0);
    EXPECT_EQ(LoadSrbStatus(exec), SS_ABORTED);

    // The server finishes the abandoned command, finds the client gone and
    // takes the next connection.
    device.Release();
    // Refilling zeroes the SRB, including the aborted status, before the same handles are reused.
    test::FillExecSrb(exec, 0, kSounderTarget, SRB_EVENT_NOTIFY | SRB_DIR_IN, 32, dataHandle, eventHandle,
                      {0x12, 0, 0, 0, 32, 0});
    ASSERT_EQ(manager.SendASPI32Command(exec), SS_PENDING);
    ASSERT_EQ(event->Wait(kLongWaitMs), kWaitObject0);
    EXPECT_EQ(LoadSrbStatus(exec), SS_COMP);
    // Byte 0 of the inquiry answer is the device type.
    EXPECT_EQ(data[0], kScsiDeviceTypeProcessor);
}

TEST_F(SocketBusTest, ClientGoneMidCommandLeavesTheServerReady) {
    // The hold is set before the raw client connects, so its command is still running when the
    // socket closes at the end of the block.
    device.Hold();
    {
        UniqueFd raw = ConnectUnixSocket(path);
        ASSERT_TRUE(raw);
        std::vector<std::uint8_t> frame;
        const std::array<std::uint8_t, 6> cdb{0x12, 0, 0, 0, 32, 0};
        std::array<std::uint8_t, 32> data{};
        // This frame is built with the shared wire encoder and bypasses SocketScsiBus, so closing
        // the socket leaves no client logic to tidy up.
        ScsiCommand command{cdb, ScsiDirection::In, data};
        ASSERT_TRUE(EncodeExecuteRequest(frame, 0, kSounderTarget, command));
        ASSERT_TRUE(WriteAll(raw.get(), frame));
        ASSERT_TRUE(device.WaitForStarted(1));
    }
    // Released only after the raw socket is closed, so the server writes its reply to a client
    // that is gone.
    device.Release();

    SocketScsiBus client(path);
    EXPECT_EQ(client.DeviceType(0, kSounderTarget), kScsiDeviceTypeProcessor);
    StopServer();
    // The raw connection and this client make two clients.
    EXPECT_EQ(stats.clients, 2u);
}

TEST_F(SocketBusTest, MalformedFramesAreAnsweredAndTheConnectionGoesOn) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> payload;
        ScsiWireError error;
    };
    const Case cases[] = {
        {"unknown message", {0x42}, ScsiWireError::UnknownMessage},
        {"a reply sent as a request", {0x81, 1, 1, 1}, ScsiWireError::UnknownMessage},
        {"device type without its target", {0x02, 0}, ScsiWireError::Malformed},
        {"bus info with extra bytes", {0x01, 0}, ScsiWireError::Malformed},
        {"CDB of 40 bytes", {0x03, 0, 3, 1, 40, 0x12, 0, 0, 0, 32, 0}, ScsiWireError::Malformed},
        {"direction 7", {0x03, 0, 3, 7, 6, 0x12, 0, 0, 0, 32, 0, 32, 0, 0, 0}, ScsiWireError::Malformed},
        {"no-data command carrying a length", {0x03, 0, 3, 0, 6, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0},
         ScsiWireError::Malformed},
        {"data out shorter than its length", {0x03, 0, 3, 2, 6, 0x0B, 0, 4, 0, 10, 0, 10, 0, 0, 0, 1, 2, 3},
         ScsiWireError::Malformed},
        {"data in past the largest transfer", {0x03, 0, 3, 1, 6, 0x09, 0, 1, 0, 0, 0, 0x01, 0x00, 0x20, 0x00},
         ScsiWireError::Malformed},
    };
    // All cases share one connection, so each error reply must leave it open for the next case.
    UniqueFd raw = ConnectUnixSocket(path);
    ASSERT_TRUE(raw);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // RoundTrip sends one frame and reads one framed reply.
        const auto reply = RoundTrip(raw.get(), Frame(c.payload));
        ASSERT_TRUE(reply.has_value());
        ScsiWireReply decoded;
        ASSERT_TRUE(DecodeScsiWireReply(*reply, decoded));
        EXPECT_EQ(decoded.message, ScsiWireMessage::Error);
        EXPECT_EQ(decoded.error, c.error);
    }
    // A well-formed bus-info request after all the errors shows the connection still works.
    const auto reply = RoundTrip(raw.get(), Frame({0x01}));
    ASSERT_TRUE(reply.has_value());
    ScsiWireReply info;
    ASSERT_TRUE(DecodeScsiWireReply(*reply, info));
    EXPECT_EQ(info.adapterCount, 1);
    EXPECT_EQ(device.started(), 0) << "no malformed request reached the device";
}

TEST_F(SocketBusTest, BadLengthsEndTheConnectionButNotTheServer) {
    // The cases are a zero length, one byte past the largest payload and the largest 32-bit value;
    // each is answered with TooLarge, and then the server closes that connection.
    for (std::uint32_t length : {0u, kScsiWireMaxPayload + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE(length);
        UniqueFd raw = ConnectUnixSocket(path);
        ASSERT_TRUE(raw);
        std::vector<std::uint8_t> prefix(4);
        // The length prefix is four bytes, little-endian.
        StoreU32LE(prefix.data(), length);
        const auto reply = RoundTrip(raw.get(), prefix);
        ASSERT_TRUE(reply.has_value());
        ScsiWireReply decoded;
        ASSERT_TRUE(DecodeScsiWireReply(*reply, decoded));
        EXPECT_EQ(decoded.error, ScsiWireError::TooLarge);
        std::array<std::uint8_t, 1> more{};
        // Closed within 5 seconds shows the server dropped this connection after its reply.
        EXPECT_EQ(ReadExact(raw.get(), more, {}, 5000), IoStatus::Closed);
    }
    {
        // Half a frame, then gone.
        UniqueFd raw = ConnectUnixSocket(path);
        ASSERT_TRUE(raw);
        // A prefix announcing six bytes followed by only one, then the socket closes.
        const std::vector<std::uint8_t> half{6, 0, 0, 0, 0x02};
        ASSERT_TRUE(WriteAll(raw.get(), half));
    }
    SocketScsiBus client(path);
    // A fresh client is still served after every bad connection.
    EXPECT_EQ(client.AdapterCount(), 1);
    StopServer();
    // Three, one for each bad length prefix; the cut-off half frame does not add to the count.
    EXPECT_EQ(stats.malformed, 3u);
}

TEST(ScsiBusServerPath, ReplacesAStaleSocketAndRefusesOtherFiles) {
    test::TempDir tmp;
    const std::string path = tmp.file("sim.sock");
    {
        std::string error;
        // Closing this listener leaves its socket file on disk for the server to find.
        UniqueFd stale = ListenUnixSocket(path, error);
        ASSERT_TRUE(stale) << error;
    }
    test::TestScsiBus device(2);
    std::atomic<bool> stop{false};
    bool served = false;
    std::string error;
    // This overload listens on the path itself and reports failure through its return value and
    // error.
    std::thread server([&] { served = ServeScsiBusModel(device, path, stop, error); });
    SocketScsiBus client(path);
    std::optional<std::uint8_t> count;
    // The server thread may not be listening yet, so the client retries for up to about 2 seconds
    // (200 tries, 10 ms apart).
    for (int i = 0; i < 200 && !count; ++i) {
        count = client.AdapterCount();
        if (!count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(count, 2);
    stop = true;
    server.join();
    EXPECT_TRUE(served) << error;
    struct stat st;
    // lstat fails once the path no longer exists.
    EXPECT_NE(::lstat(path.c_str(), &st), 0) << "the socket file is removed on return";

    const std::string plain = tmp.file("plain");
    test::WriteFileText(plain, "keep me");
    // A regular file at the path is refused, and it is left untouched and the error text is
    // filled.
    EXPECT_FALSE(ServeScsiBusModel(device, plain, stop, error));
    EXPECT_EQ(test::ReadFileText(plain), "keep me");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace velmora
