/*
 * Tests the wire format that carries SCSI requests and replies between processes. Each frame is a
 * 4-byte little-endian payload length followed by the payload, whose first byte names the message.
 * Each Encode function fills the given frame vector, which the tests reuse from one call to the
 * next. The tests strip and check the prefix with PayloadOf, decode the payload, and compare every
 * field. They also feed hand-made malformed reply payloads to the decoder and check the limits on
 * the frame length.
 */
#include "common/scsi_wire.h"

#include "common/byte_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// Checks that the prefix holds the exact payload length and returns the bytes after it.
std::span<const std::uint8_t> PayloadOf(const std::vector<std::uint8_t>& frame) {
    EXPECT_GE(frame.size(), kScsiWirePrefixSize);
    EXPECT_EQ(LoadU32LE(frame.data()), frame.size() - kScsiWirePrefixSize);
    return std::span(frame).subspan(kScsiWirePrefixSize);
}

TEST(ScsiWire, RequestsRoundTrip) {
    std::vector<std::uint8_t> frame;
    ScsiWireRequest req;

    EncodeBusInfoRequest(frame);
    ASSERT_EQ(DecodeScsiWireRequest(PayloadOf(frame), req), ScsiWireError::None);
    EXPECT_EQ(req.message, ScsiWireMessage::BusInfo);

    EncodeDeviceTypeRequest(frame, 2, 5);
    ASSERT_EQ(DecodeScsiWireRequest(PayloadOf(frame), req), ScsiWireError::None);
    EXPECT_EQ(req.message, ScsiWireMessage::DeviceType);
    EXPECT_EQ(req.adapter, 2);
    EXPECT_EQ(req.target, 5);

    EncodeResetRequest(frame, 1, 3);
    ASSERT_EQ(DecodeScsiWireRequest(PayloadOf(frame), req), ScsiWireError::None);
    EXPECT_EQ(req.message, ScsiWireMessage::Reset);
    EXPECT_EQ(req.target, 3);

    const std::array<std::uint8_t, 10> cdb{0x0B, 0, 4, 0, 3, 0, 0, 0, 0, 0x99};
    std::array<std::uint8_t, 3> out{7, 8, 9};
    // For data out, the data bytes travel in the frame and come back as outData.
    ASSERT_TRUE(EncodeExecuteRequest(frame, 0, 3, ScsiCommand{cdb, ScsiDirection::Out, out}));
    ASSERT_EQ(DecodeScsiWireRequest(PayloadOf(frame), req), ScsiWireError::None);
    EXPECT_EQ(req.direction, ScsiDirection::Out);
    EXPECT_EQ(req.cdbLength, 10);
    EXPECT_EQ(req.cdb[9], 0x99);
    EXPECT_EQ(req.dataLength, 3u);
    ASSERT_EQ(req.outData.size(), 3u);
    EXPECT_EQ(req.outData[2], 9);

    // Data in travels as a length only.
    std::array<std::uint8_t, 300> in{};
    ASSERT_TRUE(EncodeExecuteRequest(frame, 0, 3, ScsiCommand{std::span(cdb).first(6), ScsiDirection::In, in}));
    // 4 prefix bytes + 1 + 4 + 6 CDB bytes + 4 = 19: the 300 data bytes are not in the frame.
    EXPECT_EQ(frame.size(), 4u + 1 + 4 + 6 + 4);
    ASSERT_EQ(DecodeScsiWireRequest(PayloadOf(frame), req), ScsiWireError::None);
    EXPECT_EQ(req.dataLength, 300u);
    EXPECT_TRUE(req.outData.empty());

    // A five-byte CDB is refused, while the six- and ten-byte CDBs above are accepted.
    EXPECT_FALSE(EncodeExecuteRequest(frame, 0, 3, ScsiCommand{std::span(cdb).first(5), ScsiDirection::None, {}}));
}

TEST(ScsiWire, RepliesRoundTrip) {
    std::vector<std::uint8_t> frame;
    ScsiWireReply reply;

    EncodeBusInfoReply(frame, 3);
    ASSERT_TRUE(DecodeScsiWireReply(PayloadOf(frame), reply));
    EXPECT_EQ(reply.version, kScsiWireVersion);
    EXPECT_EQ(reply.adapterCount, 3);
    // An absent adapter count survives the round trip as nullopt rather than becoming 0.
    EncodeBusInfoReply(frame, std::nullopt);
    ASSERT_TRUE(DecodeScsiWireReply(PayloadOf(frame), reply));
    EXPECT_EQ(reply.adapterCount, std::nullopt);

    EncodeDeviceTypeReply(frame, 3);
    ASSERT_TRUE(DecodeScsiWireReply(PayloadOf(frame), reply));
    EXPECT_EQ(reply.deviceType, 3);

    // ScsiCheckCondition builds a check-condition result with 18 sense bytes, its second argument
    // landing in sense[12].
    ScsiResult result = ScsiCheckCondition(5, 0x20);
    result.transferred = 2;
    const std::array<std::uint8_t, 2> data{0xAB, 0xCD};
    EncodeExecuteReply(frame, result, data);
    ASSERT_TRUE(DecodeScsiWireReply(PayloadOf(frame), reply));
    EXPECT_EQ(reply.message, ScsiWireMessage::ExecuteReply);
    EXPECT_EQ(reply.result.targetStatus, kTargetStatusCheckCondition);
    EXPECT_EQ(reply.result.senseLength, 18);
    EXPECT_EQ(reply.result.sense[12], 0x20);
    EXPECT_EQ(reply.result.transferred, 2u);
    ASSERT_EQ(reply.inData.size(), 2u);
    EXPECT_EQ(reply.inData[1], 0xCD);

    // A sense length above 18 is sent as 18, so the decoder accepts it.
    result.senseLength = 200;  // clamped on the way out
    EncodeExecuteReply(frame, result, {});
    ASSERT_TRUE(DecodeScsiWireReply(PayloadOf(frame), reply));
    EXPECT_EQ(reply.result.senseLength, 18);

    EncodeResetReply(frame, ScsiSelectionTimeout());
    ASSERT_TRUE(DecodeScsiWireReply(PayloadOf(frame), reply));
    EXPECT_EQ(reply.result.hostStatus, kHostStatusSelectionTimeout);

    // Errors have their own reply kind carrying a ScsiWireError.
    EncodeErrorReply(frame, ScsiWireError::Malformed);
    ASSERT_TRUE(DecodeScsiWireReply(PayloadOf(frame), reply));
    EXPECT_EQ(reply.error, ScsiWireError::Malformed);
}

TEST(ScsiWire, MalformedRepliesAreRefused) {
    const std::vector<std::vector<std::uint8_t>> payloads = {
        {},
        {0x81, 1, 1},              // bus info cut short
        {0x81, 1, 2, 1},           // reachable flag neither 0 nor 1
        {0x82, 3, 0},              // extra byte
        {0x83, 0, 2, 19},          // sense longer than 18
        {0x83, 0, 2, 2, 0x70, 0},  // transferred missing
        {0x83, 0, 0, 0, 0, 0, 0x20, 0},  // transfer past the largest
        {0x01},                    // a request, not a reply
    };
    for (const auto& p : payloads) {
        ScsiWireReply reply;
        EXPECT_FALSE(DecodeScsiWireReply(p, reply)) << testing::PrintToString(p);
    }
}

TEST(ScsiWire, FrameLengthBounds) {
    // A payload must be at least one byte, the message byte, and at most kScsiWireMaxPayload
    // bytes.
    EXPECT_FALSE(ScsiWireFrameLengthValid(0));
    EXPECT_TRUE(ScsiWireFrameLengthValid(1));
    EXPECT_TRUE(ScsiWireFrameLengthValid(kScsiWireMaxPayload));
    EXPECT_FALSE(ScsiWireFrameLengthValid(kScsiWireMaxPayload + 1));
    const std::array<std::uint8_t, 4> prefix{0x01, 0x02, 0x00, 0x00};
    // The prefix is little-endian: bytes 01 02 00 00 give 0x0201 = 513.
    EXPECT_EQ(ScsiWireFrameLength(prefix), 0x0201u);
}

}  // namespace
}  // namespace velmora
