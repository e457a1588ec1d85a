#include "common/byte_order.h"

#include <gtest/gtest.h>

TEST(ByteOrder, LittleAndBigEndianRoundTrip) {
    std::uint8_t b[4];
    velmora::StoreU32LE(b, 0x11223344u);
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(velmora::LoadU32LE(b), 0x11223344u);
    velmora::StoreU32BE(b, 0x11223344u);
    EXPECT_EQ(b[0], 0x11);
    EXPECT_EQ(velmora::LoadU32BE(b), 0x11223344u);
    velmora::StoreF32LE(b, -2.5f);
    EXPECT_EQ(velmora::LoadF32LE(b), -2.5f);
    velmora::StoreI16BE(b, -2);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFE);
    EXPECT_EQ(velmora::LoadI16BE(b), -2);
}

TEST(ByteReader, ReadingPastTheEndFailsAndYieldsZero) {
    const std::uint8_t data[] = {1, 2, 3};
    velmora::ByteReader r(data, sizeof data);
    EXPECT_EQ(r.u16le(), 0x0201);
    EXPECT_EQ(r.u16le(), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0);  // stays failed
}
