/*
 * Reads ping record fields from a byte span without ever reading past its end. ComputePingLayout
 * uses the channel count and N to work out where the channel blocks lie. PingRecordView works out
 * that layout once, at construction. Its accessors load little-endian values only when the whole
 * field lies inside the span and return 0 otherwise. Blocks come back as fixed 1624-byte views,
 * and only when every byte of the block is present.
 */
#include "common/ping_record.h"

#include "common/byte_order.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

// A truncated record therefore reads as N = 0 and channel count 0, which gives the two-block
// layout.
std::uint8_t ByteOrZero(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return offset < bytes.size() ? bytes[offset] : 0;
}

}  // namespace

PingLayout ComputePingLayout(std::span<const std::uint8_t> record) {
    PingLayout layout;
    layout.eventLength = ByteOrZero(record, ping_field::kEventLength);
    // Example: N = 10 puts the first block at 62.
    layout.firstBlockOffset = kPingHeaderSize + layout.eventLength;
    // Any count other than 1, including 0 or a missing byte, is taken as two blocks.
    if (ByteOrZero(record, ping_field::kChannelCount) == 1) {
        // With one block, bit 7 of its first byte tells which channel it is, and both channel
        // offsets point at it.
        const bool lf = (ByteOrZero(record, layout.firstBlockOffset) & kLfChannelBit) != 0;
        layout.blockCount = 1;
        layout.channels = lf ? ChannelLayout::LfOnly : ChannelLayout::HfOnly;
        layout.hfBlockOffset = layout.firstBlockOffset;
        layout.lfBlockOffset = layout.firstBlockOffset;
    } else {
        layout.blockCount = 2;
        layout.channels = ChannelLayout::Both;
        layout.hfBlockOffset = layout.firstBlockOffset;
        layout.lfBlockOffset = layout.firstBlockOffset + kChannelBlockSize;
    }
    // Example: N = 10 with two blocks needs 62 + 2 × 1624 = 3310 bytes.
    layout.requiredLength = layout.firstBlockOffset + layout.blockCount * kChannelBlockSize;
    return layout;
}

std::uint16_t ChannelBlockView::Draft() const { return LoadU16LE(&m_block[channel_field::kDraft]); }
float ChannelBlockView::Depth() const { return LoadF32LE(&m_block[channel_field::kDepth]); }
std::uint16_t ChannelBlockView::TransmitBlanking() const {
    return LoadU16LE(&m_block[channel_field::kTransmitBlanking]);
}
std::uint16_t ChannelBlockView::EchoThreshold() const { return LoadU16LE(&m_block[channel_field::kEchoThreshold]); }

PingRecordView::PingRecordView(std::span<const std::uint8_t> record)
    : m_record(record), m_layout(ComputePingLayout(record)) {}

std::uint8_t PingRecordView::U8(std::size_t offset) const { return ByteOrZero(m_record, offset); }

std::uint16_t PingRecordView::U16(std::size_t offset) const {
    // A field that is only partly inside the span reads as 0 rather than as half a value.
    return offset + 2 <= m_record.size() ? LoadU16LE(&m_record[offset]) : 0;
}

double PingRecordView::F64(std::size_t offset) const {
    return offset + 8 <= m_record.size() ? LoadF64LE(&m_record[offset]) : 0.0;
}

std::uint16_t PingRecordView::EventNumber() const {
    return EventLength() >= kEventNumberSize ? U16(ping_field::kEventNumber) : 0;
}

std::string_view PingRecordView::EventText() const {
    // With N = 7 in a long record, end = 59 and the text may use 5 bytes. With N of 2 or less, end
    // stays at or below 54 and the text is empty.
    const std::size_t end = std::min(kPingHeaderSize + EventLength(), m_record.size());
    if (end <= ping_field::kEventText) {
        return {};
    }
    const auto* first = reinterpret_cast<const char*>(m_record.data() + ping_field::kEventText);
    const std::size_t limit = end - ping_field::kEventText;
    const void* zero = std::memchr(first, 0, limit);
    // Without a terminating 0 the text runs up to the limit.
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - first) : limit;
    return {first, length};
}

std::span<const std::uint8_t> PingRecordView::EventBytes() const {
    // A span that stops before offset 50 has no event bytes. Otherwise the sub-block runs to 52 +
    // N or to the end of the span, whichever comes first.
    if (m_record.size() <= ping_field::kEvent) {
        return {};
    }
    const std::size_t end = std::min(kPingHeaderSize + EventLength(), m_record.size());
    return m_record.subspan(ping_field::kEvent, end - ping_field::kEvent);
}

std::optional<ChannelBlockView> PingRecordView::Block(std::size_t index) const {
    if (index >= m_layout.blockCount) {
        return std::nullopt;
    }
    return BlockAt(m_layout.firstBlockOffset + index * kChannelBlockSize);
}

std::optional<ChannelBlockView> PingRecordView::BlockAt(std::size_t offset) const {
    // The offset is compared first so that the subtraction cannot wrap when the offset lies past
    // the end.
    if (offset > m_record.size() || m_record.size() - offset < kChannelBlockSize) {
        return std::nullopt;
    }
    return ChannelBlockView(m_record.subspan(offset).first<kChannelBlockSize>());
}

char EventSourceLetter(std::uint8_t source) {
    constexpr std::string_view kLetters = "MSRTEP";
    // Source values are 1-based positions in the letter string.
    return source >= 1 && source <= kLetters.size() ? kLetters[source - 1] : '?';
}

}  // namespace velmora
