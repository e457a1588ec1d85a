// The sounder's command set through the real SCSI manager, with the
// simulator as the in-process bus.

#include "aspi_client.h"
#include "common/byte_order.h"
#include "common/carrier_record.h"
#include "common/data_subs.h"
#include "platform/scsi/aspi_srb.h"
#include "platform/scsi/scsi_backend.h"
#include "simulator/block_layout.h"
#include "simulator/bus_plan.h"
#include "simulator/field_table.h"
#include "simulator/in_process_simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace velmora::sim {
namespace {

using test::AspiClient;
using test::AspiOutcome;

// Adapter 0, target 4: where the sounder sits in every plan used here, as the bus scan checks.
constexpr std::uint8_t kA = 0;
constexpr std::uint8_t kT = 4;
constexpr std::uint8_t kIn = SRB_EVENT_NOTIFY | SRB_DIR_IN;
constexpr std::uint8_t kOut = SRB_EVENT_NOTIFY | SRB_DIR_OUT;

// With fast mode and a manual clock that is never advanced, the status read reports a ping ready
// on every poll.
SounderConfig FastConfig() {
    SounderConfig config;
    config.fast = true;
    return config;
}

class ScsiManagerTest : public ::testing::Test {
protected:
    // Two adapters, a disk at 0:1 and a second device of the sounder's type at 1:2, so the scan
    // and inquiry tests must tell the sounder apart from a look-alike.
    ScsiManagerTest() {
        plan.adapters = 2;
        plan.others = {{{0, 1}, 0, "Simdisk ", "Virtual disk"}, {{1, 2}, 3, "VelmoraX", "740 ECHOSOUNDER"}};
        log.SetCommandLogging(true);
        std::string error;
        const auto choice = ChooseScsiBackend(true, "sim", error);
        EXPECT_TRUE(choice);
        // The factory builds the bus from plan with the fixture's sounder and log, so every
        // command is logged and reaches this sounder. BuildBus's error text is discarded here.
        bus = OpenScsiBackend(*choice, [this] {
            std::string e;
            return std::unique_ptr<ScsiBusModel>(BuildBus(plan, &sounder, &log, e));
        });
        client = std::make_unique<AspiClient>(*bus);
    }

    // EXPECT rather than ASSERT: a failed receive is reported with its type, and whatever data
    // came back is still returned.
    std::vector<std::uint8_t> ReceiveOk(std::uint8_t type, std::uint16_t length) {
        const AspiOutcome o = client->Receive(kA, kT, type, length);
        EXPECT_EQ(o.status, SS_COMP) << "type " << int{type};
        return o.data;
    }

    SounderConfig config = FastConfig();
    ManualSimClock clock;
    CommandLog log;
    // Members are initialised in declaration order, so config, clock and log must stay above
    // sounder, which is built from them.
    SimulatedSounder sounder{config, clock, &log};
    BusPlan plan;
    std::unique_ptr<ScsiBusModel> bus;
    std::unique_ptr<AspiClient> client;
};

TEST_F(ScsiManagerTest, BusScanShowsTheSounderAndTheOtherDevices) {
    // The low byte is the adapter count (2) and the next byte the status.
    EXPECT_EQ(client->SupportInfo(), (std::uint32_t{SS_COMP} << 8) | 2u);
    for (std::uint8_t a = 0; a < 2; ++a) {
        for (std::uint8_t t = 0; t < 8; ++t) {
            std::uint8_t expected = 0xFF;
            if (a == 0 && t == 1) expected = 0;
            // 0xFF marks an empty place; type 0 is the disk, and 3 is both the sounder and the
            // look-alike.
            if ((a == 0 && t == kT) || (a == 1 && t == 2)) expected = 3;
            EXPECT_EQ(client->DeviceType(a, t), expected) << int{a} << ":" << int{t};
        }
    }
}

TEST_F(ScsiManagerTest, InquiryTellsTheSounderFromTheOthers) {
    client->SupportInfo();
    const AspiOutcome sounderInquiry = client->Inquiry(kA, kT);
    ASSERT_EQ(sounderInquiry.status, SS_COMP);
    // Vendor and product come back space-padded to 8 and 16 characters.
    EXPECT_EQ(sounderInquiry.data[0], 3);
    EXPECT_EQ(test::InquiryVendor(sounderInquiry), "Velmora ");
    EXPECT_EQ(test::InquiryProduct(sounderInquiry), "740 ECHOSOUNDER ");
    EXPECT_EQ(test::InquiryVendor(client->Inquiry(1, 2)), "VelmoraX");
    EXPECT_EQ(test::InquiryVendor(client->Inquiry(0, 1)), "Simdisk ");
    // An empty place fails with a selection timeout, not a check condition.
    const AspiOutcome empty = client->Inquiry(0, 7);
    EXPECT_EQ(empty.status, SS_ERR);
    EXPECT_EQ(empty.hostStatus, kHostStatusSelectionTimeout);
    EXPECT_EQ(client->TestUnitReady(kA, kT).status, SS_COMP);
}

TEST_F(ScsiManagerTest, PollReadsStatusCarriersAndPingRecord) {
    client->SupportInfo();
    CDataSubs subs;
    for (int ping = 1; ping <= 3; ++ping) {
        const auto status = ReceiveOk(2, kStatusBlockSize);
        ASSERT_EQ(status[status_field::kPingReady], 1);
        ASSERT_EQ(status[status_field::kLfCarrierReady], 1);
        ASSERT_EQ(status[status_field::kHfCarrierReady], 1);
        // The lengths in the status block are little-endian 16-bit values and set how much each
        // following receive asks for.
        const std::uint16_t lfLength = LoadU16LE(&status[status_field::kLfCarrierLength]);
        const std::uint16_t hfLength = LoadU16LE(&status[status_field::kHfCarrierLength]);
        const std::uint16_t pingLength = LoadU16LE(&status[status_field::kPingLength]);
        const auto lf = ReceiveOk(14, lfLength);
        const auto hf = ReceiveOk(15, hfLength);
        EXPECT_EQ(CarrierRecordView(lf).RecordLength(), lfLength);
        EXPECT_EQ(CarrierRecordView(hf).RecordLength(), hfLength);
        EXPECT_EQ(CarrierRecordView(lf).ChannelIdentifier(), 0x80);
        const auto record = ReceiveOk(1, pingLength);
        std::memcpy(subs.PingBuffer().data(), record.data(), record.size());
        subs.SetAnnouncedPingLength(pingLength);
        subs.DecodePingRecord();
        // The decoded record number must match the poll count, and the LF depth must match the
        // sounder's last ping.
        EXPECT_EQ(subs.Record().RecordNumber(), ping);
        EXPECT_EQ(subs.Mismatches().envMissed, 0u);
        EXPECT_EQ(subs.LfDepth(), sounder.LastPing().lfDepth.value_or(0.0f));
        EXPECT_EQ(CarrierRecordView(lf).RecordNumber(), ping);
    }
}

TEST_F(ScsiManagerTest, ParameterExchangeSendsAndReadsBack) {
    client->SupportInfo();
    // Every byte of block A is 0xFF except the three fields set below.
    std::vector<std::uint8_t> a(kBlockASize, 0xFF);
    a[InfoOf(Field::Range).offset] = 6;
    a[InfoOf(Field::HfPower).offset] = 3;
    a[InfoOf(Field::LfPower).offset] = 12;  // refused
    ASSERT_EQ(client->Send(kA, kT, 10, a).status, SS_COMP);
    const auto back = ReceiveOk(10, kBlockASize);
    EXPECT_EQ(back[InfoOf(Field::Range).offset], 6);
    EXPECT_EQ(back[InfoOf(Field::HfPower).offset], 3);
    // The refused power of 12 reads back as 6, not 12.
    EXPECT_EQ(back[InfoOf(Field::LfPower).offset], 6);

    std::vector<std::uint8_t> b(kBlockBSize, 0xFF);
    StoreU16LE(&b[InfoOf(Field::LfMuxCode).offset], 0x0F);
    ASSERT_EQ(client->Send(kA, kT, 11, b).status, SS_COMP);
    EXPECT_EQ(LoadU16LE(&ReceiveOk(11, kBlockBSize)[InfoOf(Field::LfMuxCode).offset]), 0x0F);

    const auto id = ReceiveOk(12, kIdentificationSize);
    EXPECT_EQ(id[id_field::kIdValid], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&id[id_field::kMpmVersion]), "4.20");
}

TEST_F(ScsiManagerTest, ZeroLengthCommandsAndFirmwareDownload) {
    client->SupportInfo();
    // These types carry no data and each completes.
    for (const std::uint8_t type : {9, 3, 7, 16}) {
        EXPECT_EQ(client->Send(kA, kT, type, {}).status, SS_COMP) << int{type};
    }
    // Type 5, then the version line sent with type 4, then type 6: afterwards identification
    // reports 4.50 and the sounder counts control as restored.
    EXPECT_EQ(client->Send(kA, kT, 5, {}).status, SS_COMP);
    const std::string line = ";VERSION 4.50\r\n";
    EXPECT_EQ(client->Send(kA, kT, 4, {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()}).status,
              SS_COMP);
    EXPECT_EQ(client->Send(kA, kT, 6, {}).status, SS_COMP);
    const auto id = ReceiveOk(12, kIdentificationSize);
    EXPECT_STREQ(reinterpret_cast<const char*>(&id[id_field::kMpmVersion]), "4.50");
    EXPECT_TRUE(sounder.Counters().controlRestored);
}

// Malformed commands end in a check condition (illegal request) whose sense
// data Request Sense returns; nothing changes and the next command works.
TEST_F(ScsiManagerTest, MalformedCommandsGetIllegalRequest) {
    client->SupportInfo();
    const std::vector<std::uint8_t> blockA(kBlockASize, 0xFF);
    struct Case {
        const char* what;
        std::uint8_t flags;
        std::uint32_t length;
        std::vector<std::uint8_t> cdb;
        std::uint8_t asc;
    };
    // Status is 11 bytes and block A 71, so 12 and 70 are wrong lengths. A high length byte of 1
    // makes the CDB ask for 1 × 256 + 71 = 327 bytes while 71 are sent.
    const Case cases[] = {
        {"unknown opcode", kIn, 8, {0x28, 0, 0, 0, 8, 0}, 0x20},
        {"receive of unknown block type 13", kIn, 8, {0x09, 0, 13, 0, 8, 0}, 0x24},
        {"receive of block type 0", kIn, 8, {0x09, 0, 0, 0, 8, 0}, 0x24},
        {"receive of block type 200", kIn, 8, {0x09, 0, 200, 0, 8, 0}, 0x24},
        {"receive of a send-only type", kIn, 0, {0x09, 0, 9, 0, 0, 0}, 0x24},
        {"status with the wrong length", kIn, 12, {0x09, 0, 2, 0, 12, 0}, 0x24},
        {"block A read with the wrong length", kIn, 70, {0x09, 0, 10, 0, 70, 0}, 0x24},
        {"identification with length 0", 0x40, 0, {0x09, 0, 12, 0, 0, 0}, 0x24},
        {"receive with a reserved byte set", kIn, 11, {0x09, 1, 2, 0, 11, 0}, 0x24},
        {"receive as data out", kOut, 11, {0x09, 0, 2, 0, 11, 0}, 0x24},
        {"send of a receive-only type", kOut, 11, {0x0B, 0, 2, 0, 11, 0}, 0x24},
        {"send of block A with 70 bytes", kOut, 70, {0x0B, 0, 10, 0, 70, 0}, 0x24},
        {"send with a high length byte", kOut, 71, {0x0B, 0, 10, 1, 71, 0}, 0x24},
        {"ping trigger with data", kOut, 4, {0x0B, 0, 9, 0, 4, 0}, 0x24},
        {"send as data in", kIn, 71, {0x0B, 0, 10, 0, 71, 0}, 0x24},
        {"ten-byte CDB of a six-byte command", kIn, 11, {0x09, 0, 2, 0, 11, 0, 0, 0, 0, 0}, 0x24},
        {"inquiry for a vital product data page", kIn, 32, {0x12, 1, 0x80, 0, 32, 0}, 0x24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AspiOutcome o = client->Exec(kA, kT, c.flags, c.length, c.cdb, blockA);
        EXPECT_EQ(o.status, SS_ERR);
        EXPECT_EQ(o.targetStatus, kTargetStatusCheckCondition);
        // Sense key 5 is illegal request. ASC 0x20 is expected only for the unknown opcode and
        // 0x24 for every other case.
        EXPECT_EQ(o.SenseKey(), 5);
        EXPECT_EQ(o.Asc(), c.asc);
        const AspiOutcome sense = client->RequestSense(kA, kT);
        ASSERT_EQ(sense.status, SS_COMP);
        // Request Sense returns the sense key in the low nibble of byte 2 and the ASC in byte 12.
        EXPECT_EQ(sense.data[2] & 0x0F, 5);
        EXPECT_EQ(sense.data[12], c.asc);
        // Fetched once: the next Request Sense has nothing.
        EXPECT_EQ(client->RequestSense(kA, kT).data[2] & 0x0F, 0);
    }
    EXPECT_EQ(ReceiveOk(2, kStatusBlockSize).size(), kStatusBlockSize);
    // No trigger was counted, so even the refused ping trigger carrying data changed nothing.
    EXPECT_EQ(sounder.Counters().triggers, 0u);
}

TEST_F(ScsiManagerTest, RecordLongerThanAnnouncedEndsInADataOverrun) {
    FaultSettings f;
    // The record's own length field, at bytes 1 and 2, claims 8 bytes more than the status block
    // announced.
    f.overlongBytes = 8;
    sounder.SetFaults(f);
    client->SupportInfo();
    const auto status = ReceiveOk(2, kStatusBlockSize);
    const std::uint16_t announced = LoadU16LE(&status[status_field::kPingLength]);
    const AspiOutcome o = client->Receive(kA, kT, 1, announced);
    EXPECT_EQ(o.status, SS_ERR);
    EXPECT_EQ(o.hostStatus, kHostStatusDataOverrun);
    EXPECT_EQ(o.Asc(), 0x80);
    // The transfer stops at the announced length even though the record claims more.
    ASSERT_EQ(o.data.size(), announced);
    EXPECT_EQ(LoadU16LE(&o.data[1]), announced + 8);
}

TEST_F(ScsiManagerTest, SlowCommandCanBeAborted) {
    FaultSettings f;
    // A 20 s delay keeps the command with the sounder long enough to abort it.
    f.commandDelayMs = 20000;
    sounder.SetFaults(f);
    client->SupportInfo();
    const std::uint8_t cdb[6] = {0x09, 0, 2, 0, 11, 0};
    const auto begin = std::chrono::steady_clock::now();
    client->Start(kA, kT, kIn, 11, cdb);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the command is with the sounder
    EXPECT_EQ(client->AbortExec(), SS_COMP);
    const AspiOutcome o = client->Wait(11);
    EXPECT_EQ(o.status, SS_ABORTED);
    // The whole exchange ends well under 5 s, far short of the delay, so the abort cut the command
    // short.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST_F(ScsiManagerTest, EveryCommandIsLoggedWithItsBlockType) {
    client->SupportInfo();
    (void)client->Inquiry(kA, kT);
    (void)ReceiveOk(2, kStatusBlockSize);
    (void)client->Receive(kA, kT, 13, 8);
    std::vector<CommandLogEntry> commands;
    for (const auto& e : log.Entries()) {
        if (e.isCommand) commands.push_back(e);
    }
    // SupportInfo adds no command entry: only the inquiry and the two receives are counted.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].cdb[0], 0x12);
    EXPECT_EQ(commands[1].BlockType(), 2);
    EXPECT_EQ(commands[1].transferred, kStatusBlockSize);
    EXPECT_EQ(commands[2].BlockType(), 13);
    // The receive of unknown type 13 is logged with target status 2, a check condition.
    EXPECT_EQ(commands[2].targetStatus, 2);
    const std::string text = CommandLog::Format(commands[1]);
    // The CDB is formatted as lowercase hex bytes; 0b is the 11-byte status length.
    EXPECT_NE(text.find("CDB 09 00 02 00 0b 00"), std::string::npos) << text;
    EXPECT_NE(text.find("type 2 (status)"), std::string::npos) << text;
}

TEST(InProcessSimulatorTest, OwnsItsSounderBehindTheBackendFactory) {
    std::string error;
    // No backend name is given here, unlike the fixture's "sim".
    const auto choice = ChooseScsiBackend(true, nullptr, error);
    ASSERT_TRUE(choice);
    InProcessSimulator* simulator = nullptr;
    auto bus = OpenScsiBackend(*choice, [&simulator] {
        auto made = MakeInProcessSimulator(SounderConfig{}, BusPlan{});
        // The raw pointer is kept before ownership moves into the bus, so the test can still reach
        // the sounder.
        simulator = made.get();
        return std::unique_ptr<ScsiBusModel>(std::move(made));
    });
    ASSERT_TRUE(bus);
    ASSERT_NE(simulator, nullptr);
    AspiClient client(*bus);
    EXPECT_EQ(client.DeviceType(0, 4), 3);
    EXPECT_EQ(test::InquiryVendor(client.Inquiry(0, 4)), "Velmora ");
    // A parameter set directly on the sounder shows up when block A is read over SCSI.
    simulator->Sounder().SetParameter(Field::Range, 6);
    EXPECT_EQ(client.Receive(0, 4, 10, kBlockASize).data[InfoOf(Field::Range).offset], 6);

    BusPlan impossible;
    // Like the adapter 1 case in BusPlanTest, adapter 5 does not exist in a default plan, so no
    // simulator is made.
    impossible.sounderAt = BusAddress{5, 0};
    EXPECT_FALSE(MakeInProcessSimulator(SounderConfig{}, impossible));
}

TEST(EmptyBusTest, NoSounderAnywhere) {
    SounderConfig config;
    ManualSimClock clock;
    SimulatedSounder sounder(config, clock);
    BusPlan plan;
    plan.adapters = 3;
    plan.sounderAt.reset();
    std::string error;
    auto bus = BuildBus(plan, &sounder, nullptr, error);
    ASSERT_TRUE(bus);
    AspiClient client(*bus);
    EXPECT_EQ(client.SupportInfo(), (std::uint32_t{SS_COMP} << 8) | 3u);
    for (std::uint8_t a = 0; a < 3; ++a) {
        // With the sounder removed, all 24 places on the three adapters report empty.
        for (std::uint8_t t = 0; t < 8; ++t) EXPECT_EQ(client.DeviceType(a, t), 0xFF);
    }
}

TEST(BusPlanTest, PlacesMustExistAndBeFree) {
    SounderConfig config;
    ManualSimClock clock;
    SimulatedSounder sounder(config, clock);
    struct Case {
        const char* what;
        BusPlan plan;
    };
    BusPlan twice;
    // The disk is put at 0:4, the default plan's sounder place.
    twice.others = {{{0, 4}, 0, "Simdisk", ""}};
    BusPlan outside;
    outside.sounderAt = BusAddress{1, 0};
    BusPlan tooMany;
    // The plan is refused when given 17 adapters.
    tooMany.adapters = 17;
    for (const auto& [what, plan] :
         {Case{"two devices at one place", twice}, Case{"adapter that does not exist", outside},
          Case{"too many adapters", tooMany}}) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_FALSE(BuildBus(plan, &sounder, nullptr, error));
        // Each refusal also returns some error text.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace velmora::sim
