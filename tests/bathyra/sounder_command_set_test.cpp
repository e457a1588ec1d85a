/*
 * Checks the six-byte command blocks built for the sounder, the match on the inquiry vendor text,
 * and the decoding of the status block. A length goes into the receive block high byte first and
 * into the send block as a single byte. Lengths come out of the status block low byte first.
 */
#include "bathyra/scsi/sounder_command_set.h"
#include "bathyra/scsi/status_block.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace velmora {
namespace {

TEST(SounderCommandSet, ReceiveVmrCarriesTheSixteenBitLengthMostSignificantFirst) {
    // 6625 is 0x19E1, so byte 3 holds 0x19 and byte 4 holds 0xE1, while the block type sits in
    // byte 2.
    EXPECT_EQ(ReceiveVmrCdb(6625, 1), (Cdb6{0x09, 0, 1, 0x19, 0xE1, 0}));
    EXPECT_EQ(ReceiveVmrCdb(0xFFFF, 14), (Cdb6{0x09, 0, 14, 0xFF, 0xFF, 0}));
}

TEST(SounderCommandSet, SendVmrCarriesOnlyTheLowByteOfTheLength) {
    EXPECT_EQ(SendVmrCdb(71, 10), (Cdb6{0x0B, 0, 10, 0, 71, 0}));
    // Only the low eight bits survive, so 256 gives 0 and 300 gives 300 - 256 = 44.
    EXPECT_EQ(SendVmrCdb(256, 4), (Cdb6{0x0B, 0, 4, 0, 0, 0}));
    EXPECT_EQ(SendVmrCdb(300, 4), (Cdb6{0x0B, 0, 4, 0, 44, 0}));
    EXPECT_EQ(SendVmrCdb(0, 16), (Cdb6{0x0B, 0, 16, 0, 0, 0}));
}

TEST(SounderCommandSet, StandardCommandBlocks) {
    EXPECT_EQ(InquiryCdb(), (Cdb6{0x12, 0, 0, 0, 0x20, 0}));
    EXPECT_EQ(RequestSenseCdb(), (Cdb6{0x03, 0, 0, 0, 0x12, 0}));
    EXPECT_EQ(TestUnitReadyCdb(), (Cdb6{0, 0, 0, 0, 0, 0}));
}

struct VendorCase {
    std::string vendor;  // inquiry bytes 8-15 as they come, up to the first 0
    bool sounder;
};

class SounderVendorTest : public ::testing::TestWithParam<VendorCase> {};

TEST_P(SounderVendorTest, OnlyTheExactVendorIsTheSounder) {
    // The match needs all eight characters, with the trailing space and in the same case. Anything
    // shorter, longer before a 0, or shifted does not match.
    EXPECT_EQ(IsSounderVendorId(GetParam().vendor), GetParam().sounder) << '"' << GetParam().vendor << '"';
}

INSTANTIATE_TEST_SUITE_P(Vendors, SounderVendorTest,
                         ::testing::Values(VendorCase{"Velmora ", true},
                                           VendorCase{"Velmora!", false},
                                           VendorCase{"VelmoraX", false},
                                           VendorCase{std::string("Velmora\0", 8), false},
                                           VendorCase{"Velmora", false},
                                           VendorCase{"velmora ", false},
                                           VendorCase{"VELMORA ", false},
                                           VendorCase{" Velmora", false},
                                           VendorCase{"", false},
                                           // A 0 after the eight characters ends the text.
                                           VendorCase{std::string("Velmora \0junk", 13), true}));

TEST(StatusBlock, OnlyTheValueOneSetsAFlag) {
    // Bytes 4-5 are read low byte first, so 0xE1, 0x19 gives 0x19E1 = 6625, and 0x10, 0x27 gives
    // 10000. Bytes holding 2 or 0xFF leave their flags clear.
    std::array<std::uint8_t, kStatusBlockSize> block{1, 2, 0xFF, 1, 0xE1, 0x19, 0x10, 0x27, 0xFF, 0xFF, 1};
    const SounderStatus s = DecodeStatusBlock(block);
    EXPECT_TRUE(s.pingReady);
    EXPECT_FALSE(s.parmsAChanged);
    EXPECT_FALSE(s.lfCarrierReady);
    EXPECT_TRUE(s.hfCarrierReady);
    EXPECT_TRUE(s.parmsBChanged);
    EXPECT_EQ(s.pingLength, 6625);
    EXPECT_EQ(s.lfCarrierLength, 10000);
    EXPECT_EQ(s.hfCarrierLength, 65535);
}

}  // namespace
}  // namespace velmora
