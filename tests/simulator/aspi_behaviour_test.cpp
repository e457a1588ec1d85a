// How the SCSI manager's sim backend behaves in front of the simulated bus in
// the cases the PC's SCSI layer depends on: no adapters at all, device-type
// queries that fail, commands refused or failed without a pending phase, and
// completion through the event.

#include "aspi_client.h"
#include "platform/scsi/aspi_srb.h"
#include "simulator/bus_plan.h"

#include <gtest/gtest.h>

namespace velmora::sim {
namespace {

using test::AspiClient;

struct Bench {
    explicit Bench(BusPlan busPlan) : plan(std::move(busPlan)) {
        config.fast = true;
        std::string error;
        bus = BuildBus(plan, &sounder, nullptr, error);
        EXPECT_TRUE(bus) << error;
        client = std::make_unique<AspiClient>(*bus);
    }
    BusPlan plan;
    SounderConfig config;
    ManualSimClock clock;
    SimulatedSounder sounder{config, clock};
    std::unique_ptr<SimulatedScsiBus> bus;
    std::unique_ptr<AspiClient> client;
};

TEST(AspiBehaviour, ZeroAdaptersAndEveryQueryFails) {
    BusPlan plan;
    plan.adapters = 0;
    plan.sounderAt.reset();
    Bench bench(plan);
    EXPECT_EQ(bench.client->SupportInfo(), std::uint32_t{SS_COMP} << 8);
    // A device-type query on a missing adapter leaves no device type behind.
    EXPECT_EQ(bench.client->DeviceType(0, 0), 0);
    const auto inquiry = bench.client->Inquiry(0, 4);
    EXPECT_EQ(inquiry.status, SS_INVALID_HA);
}

TEST(AspiBehaviour, DeviceTypeOfAnEmptyTargetIsNone) {
    Bench bench(BusPlan{});
    bench.client->SupportInfo();
    EXPECT_EQ(bench.client->DeviceType(0, 4), kScsiDeviceTypeProcessor);
    EXPECT_EQ(bench.client->DeviceType(0, 5), kScsiDeviceTypeNone);
}

TEST(AspiBehaviour, RefusedAtOnceOrFailedOnTheBusEndsWithoutPending) {
    Bench bench(BusPlan{});
    bench.client->SupportInfo();
    // An empty target: the command completes with SS_ERR and a selection time-out.
    const auto empty = bench.client->TestUnitReady(0, 6);
    EXPECT_EQ(empty.status, SS_ERR);
    EXPECT_EQ(empty.hostStatus, kHostStatusSelectionTimeout);
    // An unknown block type: SS_ERR with a check condition and illegal-request sense.
    const auto bad = bench.client->Receive(0, 4, 13, 10);
    EXPECT_EQ(bad.status, SS_ERR);
    EXPECT_EQ(bad.targetStatus, kTargetStatusCheckCondition);
    EXPECT_EQ(bad.SenseKey(), 0x05);
}

TEST(AspiBehaviour, ExecIsPendingThenCompletesThroughTheEvent) {
    Bench bench(BusPlan{});
    bench.client->SupportInfo();
    FaultSettings slow;
    slow.commandDelayMs = 200;
    bench.sounder.SetFaults(slow);
    const std::uint8_t cdb[6] = {0x09, 0, 2, 0, 11, 0};  // the status block
    bench.client->Start(0, 4, SRB_EVENT_NOTIFY | SRB_DIR_IN, 11, cdb);
    EXPECT_EQ(bench.client->CurrentStatus(), SS_PENDING);
    const auto outcome = bench.client->Wait(11);
    EXPECT_EQ(outcome.status, SS_COMP);
    EXPECT_EQ(outcome.targetStatus, kTargetStatusGood);
}

}  // namespace
}  // namespace velmora::sim
