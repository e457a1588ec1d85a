/*
 * Drives SounderScsiTarget, the SCSI face of the simulated sounder, and a GenericScsiDevice with
 * raw CDBs, then checks the transfer counts, target status and sense bytes they return. The
 * fixture builds one fast-mode sounder on a manual clock and wraps it in a target. Run hands that
 * target a prefix of a buffer filled with a canary byte, so any write past the allowed room shows
 * up in CanaryIntact.
 */
#include "simulator/sounder_target.h"

#include "simulator/block_layout.h"
#include "simulator/generic_device.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace velmora::sim {
namespace {

SounderConfig FastConfig() {
    SounderConfig c;
    c.fast = true;
    return c;
}

class SounderTargetTest : public ::testing::Test {
protected:
    // Refills the whole 8192-byte buffer before each command, so the canary check only sees bytes
    // written by this call.
    ScsiResult Run(std::vector<std::uint8_t> cdb, ScsiDirection direction, std::size_t room) {
        memory.fill(kCanary);
        ScsiCommand c;
        c.cdb = cdb;
        c.direction = direction;
        c.data = std::span(memory).first(room);
        return target.Execute(c, {});
    }
    // Scans from the end of the room given to the command up to the end of the buffer.
    bool CanaryIntact(std::size_t from) const {
        for (std::size_t i = from; i < memory.size(); ++i) {
            if (memory[i] != kCanary) return false;
        }
        return true;
    }

    static constexpr std::uint8_t kCanary = 0xA5;
    ManualSimClock clock;
    SimulatedSounder sounder{FastConfig(), clock};
    SounderScsiTarget target{sounder};
    std::array<std::uint8_t, 8192> memory{};
};

// Whatever length a CDB asks for, nothing is written past the buffer given.
TEST_F(SounderTargetTest, TransfersStayInsideTheBuffer) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> cdb;
        std::size_t room;
    };
    // Byte 2 of a 0x09 CDB selects what is read: 1 is the ping record, 2 the status, 10 block A,
    // 12 the identification, and 14 and 15 the LF and HF carriers. Bytes 3 and 4 give the length,
    // high byte first, so 0x0CE6 is 3302, the full ping record of 52 + 2 + 2 * 1624 bytes, offered
    // only 100 bytes of room.
    const Case cases[] = {
        {"ping record into a short buffer", {0x09, 0, 1, 0x0C, 0xE6, 0}, 100},
        {"ping record asked longer than it is", {0x09, 0, 1, 0xFF, 0xFF, 0}, 8000},
        {"LF carrier into a short buffer", {0x09, 0, 14, 0xFF, 0xFF, 0}, 64},
        {"HF carrier into no buffer", {0x09, 0, 15, 0xFF, 0xFF, 0}, 0},
        {"status into a short buffer", {0x09, 0, 2, 0, 11, 0}, 5},
        {"block A into a short buffer", {0x09, 0, 10, 0, 71, 0}, 10},
        {"identification into a short buffer", {0x09, 0, 12, 0, 60, 0}, 1},
        {"inquiry allocation 255", {0x12, 0, 0, 0, 255, 0}, 20},
        {"request sense allocation 255", {0x03, 0, 0, 0, 255, 0}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScsiResult r = Run(c.cdb, ScsiDirection::In, c.room);
        // Both the reported count and the untouched canary must respect the room, including a room
        // of 0.
        EXPECT_LE(r.transferred, c.room);
        EXPECT_TRUE(CanaryIntact(c.room));
    }
}

TEST_F(SounderTargetTest, ShortCdbAndSendsWithTooLittleData) {
    // A three-byte CDB is too short for a six-byte command; sense key 5 in byte 2 is Illegal
    // Request.
    ScsiResult r = Run({0x09, 0, 2}, ScsiDirection::In, 11);
    EXPECT_EQ(r.targetStatus, kTargetStatusCheckCondition);
    EXPECT_EQ(r.sense[2], 5);

    // Block A announced as 71 bytes with only 10 given.
    r = Run({0x0B, 0, 10, 0, 71, 0}, ScsiDirection::Out, 10);
    EXPECT_EQ(r.targetStatus, kTargetStatusCheckCondition);
    // Byte 12 holds the additional sense code, and 0x1A is a parameter list length error.
    EXPECT_EQ(r.sense[12], 0x1A);
}

TEST_F(SounderTargetTest, PingRecordBeforeAnyPingIsNotReady) {
    SounderConfig slow;  // real time: no ping until its interval has passed
    SimulatedSounder quiet(slow, clock);
    SounderScsiTarget t(quiet);
    ScsiCommand c;
    const std::uint8_t cdb[6] = {0x09, 0, 1, 0x0C, 0xE6, 0};
    c.cdb = cdb;
    c.direction = ScsiDirection::In;
    c.data = memory;
    const ScsiResult r = t.Execute(c, {});
    // Sense key 2 is Not Ready, because the record is asked for before this real-time sounder has
    // made any ping.
    EXPECT_EQ(r.targetStatus, kTargetStatusCheckCondition);
    EXPECT_EQ(r.sense[2], 2);
}

TEST_F(SounderTargetTest, CarrierOfAChannelThatIsNotFittedIsRefused) {
    SounderConfig c = FastConfig();
    c.traits.model = SounderModel::LfOnly;
    SimulatedSounder lfOnly(c, clock);
    SounderScsiTarget t(lfOnly);
    ScsiCommand command;
    const std::uint8_t hf[6] = {0x09, 0, 15, 0, 100, 0};
    command.cdb = hf;
    command.direction = ScsiDirection::In;
    command.data = std::span(memory).first(100);
    // The LfOnly model has no HF channel, so a read of selector 15 ends in Check Condition.
    EXPECT_EQ(t.Execute(command, {}).targetStatus, kTargetStatusCheckCondition);
}

TEST(GenericDeviceTest, AnswersInquiryAndRefusesVendorCommands) {
    GenericScsiDevice disk(0, "Simdisk", "Virtual disk");
    std::array<std::uint8_t, 36> data{};
    ScsiCommand c;
    const std::uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    c.cdb = inquiry;
    c.direction = ScsiDirection::In;
    c.data = data;
    const ScsiResult r = disk.Execute(c, {});
    EXPECT_EQ(r.targetStatus, kTargetStatusGood);
    EXPECT_EQ(r.transferred, 36u);
    // Peripheral type 0 comes from the first constructor argument. Vendor and product are padded
    // with spaces to the 8-byte and 16-byte fields of the standard inquiry layout.
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(std::string(data.begin() + 8, data.begin() + 16), "Simdisk ");
    EXPECT_EQ(std::string(data.begin() + 16, data.begin() + 32), "Virtual disk    ");

    const std::uint8_t receive[6] = {0x09, 0, 2, 0, 11, 0};
    c.cdb = receive;
    // The generic device refuses the 0x09 sounder read with additional sense code 0x20, an invalid
    // command operation code.
    EXPECT_EQ(disk.Execute(c, {}).sense[12], 0x20);
}

}  // namespace
}  // namespace velmora::sim
