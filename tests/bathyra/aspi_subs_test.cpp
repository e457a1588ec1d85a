// CAspiSubs over the real SCSI manager, with the platform's small test bus
// (devices that store what SendVMR sends and give it back on ReceiveVMR).

#include "bathyra/scsi/aspi_subs.h"
#include "platform/host/scripted_host.h"
#include "test_scsi_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::TestScsiBus;
using namespace std::chrono_literals;

// Fixture bus with two adapters: a type-0 device at adapter 0 target 2 and a type-3 device with
// the sounder's vendor string at adapter 1 target 5; target 0 of adapter 0 is empty.
class AspiSubsTest : public ::testing::Test {
protected:
    AspiSubsTest() {
        bus.AddDevice(0, 2, 0, "DISKCO  ");
        bus.AddDevice(1, 5, 3, "Velmora ");
    }

    TestScsiBus bus{2};
    AspiManager manager{bus};
    ScriptedHost host;
    // Members are built in declaration order, so bus precedes the manager that uses it, and both
    // precede aspi; aspi is held by pointer so a test can destroy it while a command is still
    // running.
    std::unique_ptr<CAspiSubs> aspi = std::make_unique<CAspiSubs>(host, manager);
};

// InitializeASPI returns 1 after the scan; DeviceType gives 0xFF both for an empty target and for
// an adapter past the count, and a successful scan shows no message.
TEST_F(AspiSubsTest, ScanFillsTheDeviceTypeTable) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    EXPECT_EQ(aspi->AdapterCount(), 2);
    EXPECT_EQ(aspi->DeviceType(1, 5), 3);
    EXPECT_EQ(aspi->DeviceType(0, 2), 0);
    EXPECT_EQ(aspi->DeviceType(0, 0), 0xFF);  // empty target
    EXPECT_EQ(aspi->DeviceType(2, 0), 0xFF);  // no such adapter
    EXPECT_TRUE(host.Messages().empty());
}

// With the bus unreachable, initialization returns 0 and shows one message built from the
// manager's status text.
TEST(AspiSubs, UnreachableBusShowsTheManagerStatus) {
    TestScsiBus bus(1);
    bus.SetReachable(false);
    AspiManager manager(bus);
    ScriptedHost host;
    CAspiSubs aspi(host, manager);
    EXPECT_EQ(aspi.InitializeASPI(), 0);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"ASPIStatus: ASPI for Windows failed initialization."});
}

TEST(AspiSubs, ZeroAdaptersScanToAnEmptyTable) {
    TestScsiBus bus(0);
    AspiManager manager(bus);
    ScriptedHost host;
    CAspiSubs aspi(host, manager);
    EXPECT_EQ(aspi.InitializeASPI(), 1);
    EXPECT_EQ(aspi.ScannedAdapterCount(), 0);
}

// Vendor and product are compared with their trailing blanks, padded to the 8- and 16-byte Inquiry
// field widths.
TEST_F(AspiSubsTest, InquiryStringsKeepTheirBlanks) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(1, 5);
    aspi->SendSCSIInquiry();
    aspi->ExtractInquiryStrings();
    EXPECT_EQ(aspi->ExecStatus(), SS_COMP);
    EXPECT_EQ(aspi->VendorIdentification(), "Velmora ");
    EXPECT_EQ(aspi->ProductIdentification(), "TEST SOUNDER    ");
}

// A length of 300 reaches the device as 300 mod 256 = 44, so block 4 holds the first 44 bytes of
// the line, and reading 44 bytes back returns them unchanged.
TEST_F(AspiSubsTest, SendVmrTransfersTheLowByteOfTheLength) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(1, 5);
    std::vector<std::uint8_t> line(300);
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<std::uint8_t>(i);
    aspi->SendSCSISendVMRCommand(300, line, 4);
    const std::vector<std::uint8_t> sent = bus.Block(1, 5, 4);
    ASSERT_EQ(sent.size(), 44u);
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), line.begin()));

    std::vector<std::uint8_t> back(44, 0xAA);
    aspi->SendSCSIReceiveVMRCommand(44, back, 4);
    EXPECT_EQ(aspi->ExecStatus(), SS_COMP);
    EXPECT_EQ(back, sent);
    EXPECT_TRUE(host.Messages().empty());
}

// A zero-length send of block 16 still completes; its SRB flags hold SRB_EVENT_NOTIFY alone and
// CDB byte 2 carries the block number.
TEST_F(AspiSubsTest, ZeroLengthSendVmrIsACompleteCommand) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(1, 5);
    aspi->SendSCSISendVMRCommand(0, {}, 16);
    EXPECT_EQ(aspi->ExecStatus(), SS_COMP);
    EXPECT_EQ(aspi->ExecBlock()[srb::SRB_Flags], SRB_EVENT_NOTIFY);
    EXPECT_EQ(aspi->ExecBlock()[srb_exec::CDBByte + 2], 16);
}

// Asking for 100 bytes into a 10-byte buffer puts 10 in SRB_BufLen, so the transfer cannot run
// past the buffer.
TEST_F(AspiSubsTest, ReceiveNeverAsksForMoreThanTheBuffer) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(1, 5);
    std::vector<std::uint8_t> big(100, 7);
    aspi->SendSCSISendVMRCommand(100, big, 1);
    std::vector<std::uint8_t> small(10);
    aspi->SendSCSIReceiveVMRCommand(100, small, 1);
    EXPECT_EQ(aspi->ExecBlock()[srb_exec::SRB_BufLen], 10);
}

// One row per command: the test name, a lambda that issues the command, and the message that
// command shows when rejected.
struct RejectCase {
    const char* name;
    void (*send)(CAspiSubs&);
    const char* message;
};

class AspiRejectTest : public AspiSubsTest, public ::testing::WithParamInterface<RejectCase> {};

// Adapter 6 is past the two adapters, so the command is refused before it runs: its own message
// comes first, then the status text, and no exec SRB is left pending.
TEST_P(AspiRejectTest, RejectedAtOnceShowsTheCommandsMessageThenTheStatus) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(6, 0);  // no such adapter
    GetParam().send(*aspi);
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{GetParam().message, "ASPIStatus: Invalid host adapter number."}));
    EXPECT_EQ(aspi->ExecSRBPending(), 0u);
}

// Each case's name field names the generated test, so a failure tells which command it was.
INSTANTIATE_TEST_SUITE_P(
    Commands, AspiRejectTest,
    ::testing::Values(
        RejectCase{"inquiry", [](CAspiSubs& a) { a.SendSCSIInquiry(); }, "Error on SCSI Inquiry"},
        RejectCase{"sense", [](CAspiSubs& a) { a.SendSCSIRequestSense(); }, "Error on SCSI Request Sense"},
        RejectCase{"tur", [](CAspiSubs& a) { a.SendSCSITestUnitReady(); }, "Error on SCSI Test Unit Ready"},
        RejectCase{"receive",
                   [](CAspiSubs& a) {
                       static_cast<void>(a);
                       // The same 11-byte read of block 2 that the tests below use as a poll.
                       std::array<std::uint8_t, 11> b{};
                       a.SendSCSIReceiveVMRCommand(11, b, 2);
                   },
                   "Error on SCSI ReceiveVMR Command"},
        RejectCase{"send", [](CAspiSubs& a) { a.SendSCSISendVMRCommand(0, {}, 9); }, "Error on SCSI SendVMR Command"},
        RejectCase{"reset", [](CAspiSubs& a) { a.SendBusDeviceReset(); }, "Error on SCSI BusDeviceReset"}),
    [](const auto& p) { return std::string(p.param.name); });

// Target 0 is empty, so the command ends with SS_ERR but shows nothing; only CheckCommandResult,
// which returns 0, shows the CDB, target status, sense key and additional sense code.
TEST_F(AspiSubsTest, ACommandFailingOnTheBusShowsNothingAndReportsOnRequest) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(0, 0);  // empty target: selection timeout
    aspi->SendSCSITestUnitReady();
    EXPECT_EQ(aspi->ExecStatus(), SS_ERR);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(aspi->CheckCommandResult(), 0);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"ASPIStatus: SCSI command has completed with an error.\n"
                                       "CDB: 00 00 00 00 00 00\n"
                                       "Target Status: No target status (status good)\n"
                                       "Sense Key: No Sense\n"
                                       "Additional Sense Code: No additional sense information\n"});
}

// The bus holds the command past the 20 ms wait, so the wait ends in kWaitTimeout with the SRB
// pending; AbortExecSRB clears it, sets SS_ABORTED and stops the bus command once, before Release
// is called.
TEST_F(AspiSubsTest, ACommandOutlivingItsWaitStaysPendingUntilAborted) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(1, 5);
    aspi->SetCompletionWaitMs(20);
    bus.Hold();
    std::array<std::uint8_t, 11> status{};
    aspi->SendSCSIReceiveVMRCommand(11, status, 2);
    EXPECT_EQ(aspi->LastWaitResult(), kWaitTimeout);
    EXPECT_EQ(aspi->ExecSRBPending(), 1u);

    aspi->AbortExecSRB();
    EXPECT_EQ(aspi->ExecSRBPending(), 0u);
    EXPECT_EQ(aspi->ExecStatus(), SS_ABORTED);
    EXPECT_EQ(bus.stopped(), 1);
    EXPECT_TRUE(host.Messages().empty());
    bus.Release();
}

// With a 300 ms bus delay and a 20 ms answer wait, the block-2 poll times out and stays pending,
// while the zero-length send of block 7 is waited for until it completes, leaving nothing pending.
TEST_F(AspiSubsTest, OnlyFirmwareOperationsGetTheWholeCompletionWait) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(1, 5);
    aspi->SetAnswerWaitMs(20);
    bus.SetDelay(300ms);
    // A poll: the silent sounder is noticed after the answer wait.
    std::array<std::uint8_t, 11> status{};
    aspi->SendSCSIReceiveVMRCommand(11, status, 2);
    EXPECT_TRUE(aspi->LastWaitTimedOut());
    EXPECT_EQ(aspi->ExecSRBPending(), 1u);
    // Program PS may write flash for long: it is waited for.
    std::array<std::uint8_t, 1> none{};
    aspi->SendSCSISendVMRCommand(0, none, 7);
    EXPECT_FALSE(aspi->LastWaitTimedOut());
    EXPECT_EQ(aspi->ExecStatus(), SS_COMP);
    EXPECT_EQ(aspi->ExecSRBPending(), 0u);
    // Once the delay is gone the poll completes inside the answer wait again.
    bus.SetDelay(0ms);
    aspi->SendSCSIReceiveVMRCommand(11, status, 2);
    EXPECT_FALSE(aspi->LastWaitTimedOut());
    EXPECT_EQ(aspi->ExecStatus(), SS_COMP);
}

// A 10 s delay leaves the first send pending; the next send, with the full completion wait, stops
// it (one stop on the bus) before reusing the exec block, and block 7 then holds the three new
// bytes.
TEST_F(AspiSubsTest, TheNextCommandEndsAnOutstandingOneBeforeReusingTheBlock) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(1, 5);
    aspi->SetCompletionWaitMs(20);
    bus.SetDelay(10s);
    aspi->SendSCSISendVMRCommand(0, {}, 9);
    ASSERT_EQ(aspi->ExecSRBPending(), 1u);

    bus.SetDelay(0ms);
    aspi->SetCompletionWaitMs(CAspiSubs::kCompletionWaitMs);
    std::array<std::uint8_t, 3> data{1, 2, 3};
    aspi->SendSCSISendVMRCommand(3, data, 7);
    EXPECT_EQ(aspi->ExecStatus(), SS_COMP);
    EXPECT_EQ(aspi->ExecSRBPending(), 0u);
    EXPECT_EQ(bus.stopped(), 1);
    EXPECT_EQ(bus.Block(1, 5, 7), (std::vector<std::uint8_t>{1, 2, 3}));
}

// The reset uses its own SRB: one reset reaches the bus and ResetSRBPending is 0 afterwards, with
// no message shown.
TEST_F(AspiSubsTest, BusDeviceReset) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(1, 5);
    aspi->SendBusDeviceReset();
    EXPECT_EQ(bus.resets(), 1);
    EXPECT_EQ(aspi->ResetSRBPending(), 0u);
    EXPECT_TRUE(host.Messages().empty());
}

// The first send stores 32 bytes in block 1 for the held receive to return; the layer and then the
// receive buffer are destroyed while that receive is held, and after Release the test waits for
// the bus's started count to reach 2.
TEST_F(AspiSubsTest, DestroyedLayerLetsGoOfItsBuffersEvenWithACommandRunning) {
    ASSERT_EQ(aspi->InitializeASPI(), 1);
    aspi->SetCurrentDevice(1, 5);
    std::vector<std::uint8_t> data(32, 5);
    aspi->SendSCSISendVMRCommand(32, data, 1);
    aspi->SetCompletionWaitMs(20);
    bus.Hold();
    auto buffer = std::make_unique<std::vector<std::uint8_t>>(32);
    aspi->SendSCSIReceiveVMRCommand(32, *buffer, 1);
    ASSERT_EQ(aspi->ExecSRBPending(), 1u);
    aspi.reset();
    buffer.reset();
    // The late completion must not write into the freed buffer or block.
    bus.Release();
    ASSERT_TRUE(bus.WaitForStarted(2));
}

}  // namespace
}  // namespace velmora
