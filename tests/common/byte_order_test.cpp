/*
 * Checks the byte-order helpers by storing known values and inspecting individual bytes before
 * loading them back. It also checks that ByteReader fails permanently and returns zeros once a
 * read runs past its data.
 */
#include "common/byte_order.h"

#include <gtest/gtest.h>

TEST(ByteOrder, LittleAndBigEndianRoundTrip) {
    std::uint8_t b[4];
    // Little-endian stores the lowest byte first, so byte 0 of 0x11223344 is 0x44; big-endian
    // below puts 0x11 there instead.
    velmora::StoreU32LE(b, 0x11223344u);
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(velmora::LoadU32LE(b), 0x11223344u);
    velmora::StoreU32BE(b, 0x11223344u);
    EXPECT_EQ(b[0], 0x11);
    EXPECT_EQ(velmora::LoadU32BE(b), 0x11223344u);
    velmora::StoreF32LE(b, -2.5f);
    EXPECT_EQ(velmora::LoadF32LE(b), -2.5f);
    // -2 as a 16-bit two's-complement value is 0xFFFE, stored high byte first as FF FE.
    velmora::StoreI16BE(b, -2);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFE);
    EXPECT_EQ(velmora::LoadI16BE(b), -2);
}

TEST(ByteOrder, DoublesAreStoredLowByteFirst) {
    std::uint8_t b[8];
    velmora::StoreF64LE(b, 1.0);  // 0x3FF0000000000000
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[6], 0xF0);
    EXPECT_EQ(b[7], 0x3F);
    velmora::StoreU64LE(b, 0x0102030405060708ull);
    EXPECT_EQ(b[0], 0x08);
    EXPECT_EQ(b[7], 0x01);
    EXPECT_EQ(velmora::LoadU64LE(b), 0x0102030405060708ull);
    velmora::StoreF64LE(b, -33.8567844);
    // A fraction with no exact binary form still compares equal, so the bit pattern is carried
    // over unchanged.
    EXPECT_EQ(velmora::LoadF64LE(b), -33.8567844);
}

TEST(ByteReader, ReadingPastTheEndFailsAndYieldsZero) {
    const std::uint8_t data[] = {1, 2, 3};
    velmora::ByteReader r(data, sizeof data);
    // The first read takes bytes 1 and 2, low first, giving 0x0201. The second needs two bytes
    // with only one left, so it fails and yields 0.
    EXPECT_EQ(r.u16le(), 0x0201);
    EXPECT_EQ(r.u16le(), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.u8(), 0);  // stays failed
}
