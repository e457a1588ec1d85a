/*
 * Checks the SEG-Y byte layout that the recording code produces: the text card image and its
 * character conversion, the sample interval and delay derived from a carrier rate, and the
 * big-endian fields of the reel and trace headers. Each test fills a buffer through the public
 * fill function and reads fields back by offset with the byte-order loaders. A moved or resized
 * field fails here, not in a reader.
 */
#include "bathyra/recording/segy_card_image.h"
#include "bathyra/recording/segy_headers.h"

#include "common/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace velmora {
namespace {

TEST(SegYCardImage, CardsArePaddedTo80CharactersWithTheSerialOnCard4) {
    const std::string text = SegYCardText("A12345XYZ");
    ASSERT_EQ(text.size(), 3200u);
    // Cards are numbered from 1. Card n is the 80 characters starting at (n-1)*80, so card 40 ends
    // at byte 3200.
    auto card = [&](int n) { return text.substr(static_cast<std::size_t>(n - 1) * 80, 80); };
    EXPECT_EQ(card(1).substr(0, 71), "C 1 CLIENT                        COMPANY                       CREW NO");
    // The serial field holds six characters, so "A12345XYZ" keeps only "A12345" and the rest of
    // the 80 columns are blanks. The field starts 58 columns into card 4, byte 240+58 of the text.
    // A serial holding a NUL stops there, and the field is padded with blanks.
    EXPECT_EQ(card(4), "C 4 INSTRUMENT: MFG VMR        MODEL 740B/R     SERIAL NO A12345" + std::string(16, ' '));
    EXPECT_EQ(card(22), "C22 PROCESSING:" + std::string(65, ' '));
    // Cards without text of their own carry only their number, padded to 80 columns.
    EXPECT_EQ(card(23), "C23" + std::string(77, ' '));
    EXPECT_EQ(card(39), "C39" + std::string(77, ' '));
    EXPECT_EQ(card(40), "C40 END EBCDIC" + std::string(66, ' '));
    // A short serial number fills what it has; the rest stays blank.
    EXPECT_EQ(SegYCardText(std::string_view("AB\0CD", 5)).substr(240 + 58, 6), "AB    ");
}

TEST(SegYCardImage, ConversionFollowsItsTable) {
    struct Case {
        char c;
        std::uint8_t ebcdic;
    };
    const Case cases[] = {
        {' ', 0x40}, {'A', 0xC1}, {'Z', 0xE9}, {'a', 0x81}, {'0', 0xF0}, {'9', 0xF9}, {'/', 0x61}, {'-', 0x60},
        {'.', 0x4B}, {':', 0x7A}, {'+', 0x48}, {'<', 0x64}, {'[', 0x64}, {'\\', 0x64}, {']', 0x64}, {'^', 0x64},
        {'{', 0x64}, {'}', 0x64}, {'|', 0x8F}, {'\x13', 0x64}, {'\x17', 0x64}, {'\x1C', 0x22}, {'\x1D', 0x64},
        {'\x1E', 0x35}, {'\x1F', 0x64}, {'\x7F', 0x07}, {'\x80', 0x40}, {'\xFF', 0x40},
    };
    // Each case checks one character on its own. Characters from 0x80 up give 0x40, the same code
    // as the space.
    for (const Case& c : cases) {
        EXPECT_EQ(ToEbcdic(c.c), c.ebcdic) << "character " << int(static_cast<unsigned char>(c.c));
    }
    std::array<std::uint8_t, kSegYCardImageSize> image{};
    // An empty serial still gives a whole image: byte 0 is the converted "C" of card 1, and byte
    // 79, its last column, is a converted blank.
    FillCardImage("", image);
    EXPECT_EQ(image[0], 0xC3);  // "C"
    EXPECT_EQ(image[79], 0x40);
}

TEST(SegYTiming, IntervalAndDelayFromRateAndDelaySamples) {
    struct Case {
        float rate;
        std::uint32_t delay;
        std::optional<SegYTiming> expected;
    };
    // NaN and infinity must be refused rather than turned into an interval.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1000.0f, 250, SegYTiming{1000, 250}},
        {44100.0f, 0, SegYTiming{22, 0}},       // 22.67 truncated
        {800000.0f, 4000, SegYTiming{1, 5}},
        {2000000.0f, 0, SegYTiming{0, 0}},      // below a microsecond
        {30.52f, 0, SegYTiming{32765, 0}},      // 32765.4 us fits ...
        {30.5f, 0, std::nullopt},               // ... 32786.9 us does not
        {0.0f, 0, std::nullopt},
        {-1000.0f, 0, std::nullopt},
        {nan, 0, std::nullopt},
        {inf, 0, std::nullopt},
        {1000.0f, 32767, SegYTiming{1000, 32767}},
        {1000.0f, 32768, std::nullopt},         // 32768 ms does not fit
        {1000.0f, 0xFFFFFFFFu, std::nullopt},   // no 32-bit overflow on the way
    };
    for (const Case& c : cases) {
        // The interval is 1e6/rate microseconds, and the delay in milliseconds is the delay
        // samples times 1000 over the rate. For example, 800000 Hz gives 1.25 truncated to 1 us,
        // and 4000 samples there are 5 ms. Either value above 32767 makes the whole result empty.
        const auto timing = CarrierTiming(c.rate, c.delay);
        ASSERT_EQ(timing.has_value(), c.expected.has_value()) << c.rate << " Hz, delay " << c.delay;
        if (timing) {
            EXPECT_EQ(timing->intervalUs, c.expected->intervalUs) << c.rate;
            EXPECT_EQ(timing->delayMs, c.expected->delayMs) << c.rate;
        }
    }
}

TEST(SegYHeaders, ReelHeaderFieldsAreBigEndianAtTheirOffsets) {
    std::array<std::uint8_t, kSegYReelHeaderSize> reel{};
    // Filling with 0xAA first means any byte the function leaves unwritten stays non-zero and
    // breaks the count at the end.
    reel.fill(0xAA);
    FillReelHeader(SegYReelValues{7, 2, 1000, 2000, 1}, reel);
    // Offsets are given as file offsets. The reel header follows the 3200-byte card image, so 3200
    // is subtracted to index the buffer.
    auto u16 = [&](std::size_t fileOffset) { return LoadU16BE(reel.data() + fileOffset - 3200); };
    auto u32 = [&](std::size_t fileOffset) { return LoadU32BE(reel.data() + fileOffset - 3200); };
    EXPECT_EQ(u32(3200), 0u);
    EXPECT_EQ(u32(3204), 7u);
    EXPECT_EQ(u32(3208), 2u);
    EXPECT_EQ(u16(3212), 1);
    EXPECT_EQ(u16(3214), 0);
    EXPECT_EQ(u16(3216), 1000);
    EXPECT_EQ(u16(3218), 0);
    EXPECT_EQ(u16(3220), 2000);
    // Offset 3224 holds 3 although no given value is 3, so FillReelHeader sets it itself.
    EXPECT_EQ(u16(3224), 3);
    EXPECT_EQ(u16(3226), 1);
    EXPECT_EQ(u16(3254), 2);  // feet
    std::size_t nonZero = 0;
    for (std::uint8_t b : reel) nonZero += b != 0;
    EXPECT_EQ(nonZero, 10u);  // 7, 2, 1, 1000 and 2000 (2 bytes each), 3, 1, 2
}

TEST(SegYHeaders, TraceHeaderFieldsAreBigEndianAtTheirOffsets) {
    std::array<std::uint8_t, kSegYTraceHeaderSize> header{};
    // The 0x55 fill shows that the zero fields at offsets 4 and 166 are written, not left over.
    header.fill(0x55);
    LocalDateTime when;
    when.year = 2001;
    // Day 366 in 2001 is expected back unchanged, so the header stores the date fields as given,
    // without checking them against the year.
    when.dayOfYear = 366;
    when.hour = 14;
    when.minute = 32;
    when.second = 59;
    FillTraceHeader(SegYTraceValues{65535, SegYTiming{125, 250}, 32760, when}, header);
    const std::uint8_t* p = header.data();
    // The first value, 65535, appears at both offset 0 and offset 8; offset 12 holds 1.
    EXPECT_EQ(LoadU32BE(p + 0), 65535u);
    EXPECT_EQ(LoadU32BE(p + 4), 0u);
    EXPECT_EQ(LoadU32BE(p + 8), 65535u);
    EXPECT_EQ(LoadU32BE(p + 12), 1u);
    EXPECT_EQ(LoadU16BE(p + 28), 1);
    // The delay (250), the sample count (32760) and the interval (125) each go into a separate
    // field.
    EXPECT_EQ(LoadU16BE(p + 108), 250);
    EXPECT_EQ(LoadU16BE(p + 114), 32760);
    EXPECT_EQ(LoadU16BE(p + 116), 125);
    EXPECT_EQ(LoadU16BE(p + 156), 2001);
    EXPECT_EQ(LoadU16BE(p + 158), 366);
    EXPECT_EQ(LoadU16BE(p + 160), 14);
    EXPECT_EQ(LoadU16BE(p + 162), 32);
    EXPECT_EQ(LoadU16BE(p + 164), 59);
    EXPECT_EQ(LoadU16BE(p + 166), 0);
}

}  // namespace
}  // namespace velmora
