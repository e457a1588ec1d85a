// Frames of the data link: the header's bounds, and builders and readers that
// never run past their buffers.
#include "platform/ipc/link_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(LinkFrame, HeaderIsCheckedBeforeAnyPayloadIsTrusted) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        HeaderStatus status;
        std::uint16_t length;
    };
    // The length is little-endian in bytes 2 and 3 (0x00, 0x02 gives 512) and byte 1 must be zero.
    // Fewer than four bytes is Incomplete, and a length above 512 or a nonzero byte 1 is
    // Malformed.
    const Case cases[] = {
        {"empty", {}, HeaderStatus::Incomplete, 0},
        {"three bytes", {0x02, 0, 5}, HeaderStatus::Incomplete, 0},
        {"short request", {0x02, 0, 5, 0}, HeaderStatus::Ok, 5},
        {"largest payload", {0x04, 0, 0x00, 0x02}, HeaderStatus::Ok, 512},
        {"one byte too long", {0x04, 0, 0x01, 0x02}, HeaderStatus::Malformed, 0},
        {"huge length", {0x02, 0, 0xFF, 0xFF}, HeaderStatus::Malformed, 0},
        {"reserved byte set", {0x02, 1, 5, 0}, HeaderStatus::Malformed, 0},
    };
    for (const Case& c : cases) {
        LinkFrameHeader header;
        EXPECT_EQ(ParseLinkHeader(c.bytes, header), c.status) << c.name;
        // The length is only defined when the header parsed Ok.
        if (c.status == HeaderStatus::Ok) {
            EXPECT_EQ(header.length, c.length) << c.name;
        }
    }
}

TEST(LinkFrame, WriterAndReaderAgreeAndStopAtTheirBounds) {
    LinkFrameWriter writer(LinkFrameType::Request);
    writer.AddU16(128);
    writer.AddName("Depths");
    const std::span<const std::uint8_t> bytes = writer.Bytes();
    // Four header bytes, two for the U16, one length byte for the name and six name characters.
    ASSERT_EQ(bytes.size(), 4u + 2 + 1 + 6);
    EXPECT_EQ(bytes[0], 0x02);
    LinkFrameHeader header;
    ASSERT_EQ(ParseLinkHeader(bytes, header), HeaderStatus::Ok);
    // The reader is given only the payload after the four-byte header.
    LinkPayloadReader reader(bytes.subspan(4));
    EXPECT_EQ(reader.U16(), 128);
    EXPECT_EQ(reader.Name(), "Depths");
    EXPECT_TRUE(reader.Ok());
    EXPECT_TRUE(reader.AtEnd());
    // This read runs past the payload's end, so it is the one that marks the reader bad.
    reader.U8();
    EXPECT_FALSE(reader.Ok()) << "a read past the payload marks it bad";

    // A name whose length byte promises more than is there.
    const std::uint8_t lying[] = {10, 'a', 'b'};
    // The length byte says 10 but only two characters follow, so Name returns empty instead of
    // reading past the array.
    LinkPayloadReader liar(lying);
    EXPECT_EQ(liar.Name(), "");
    EXPECT_FALSE(liar.Ok());

    LinkFrameWriter tooLong(LinkFrameType::Connect);
    // 256 characters cannot fit a one-byte name length, and the failed add leaves the writer
    // giving no bytes at all.
    EXPECT_FALSE(tooLong.AddName(std::string(256, 'x')));
    EXPECT_TRUE(tooLong.Bytes().empty());
    LinkFrameWriter full(LinkFrameType::Poke);
    // One byte past the payload limit is rejected whole, and the writer's bytes are left empty.
    const std::vector<std::uint8_t> big(kMaxLinkPayload + 1, 0);
    EXPECT_FALSE(full.AddBytes(big));
    EXPECT_TRUE(full.Bytes().empty());
}

TEST(LinkFrame, NamesCompareWithoutRegardToAsciiCase) {
    EXPECT_TRUE(SameLinkName("HypackData", "hypackDATA"));
    EXPECT_FALSE(SameLinkName("HypackData", "HypackDat"));
    EXPECT_FALSE(SameLinkName("Depths", "Depthz"));
    // Bytes outside ASCII are compared exactly as they are.
    EXPECT_FALSE(SameLinkName("\xC4", "\xE4")) << "only ASCII letters fold";
}

}  // namespace
}  // namespace velmora
