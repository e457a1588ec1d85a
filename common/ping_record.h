#pragma once
// The ping data record: one per ping from the sounder (time, navigation, heave,
// tide, event mark, then one or two channel blocks with the digitised depth and
// 1600 envelope samples). It is also what binary line files store unchanged.
//
// PingRecordView reads it field by field from a byte span and never reads past
// that span: a field that lies beyond the end reads as 0, and a channel block
// that does not lie wholly inside the span is reported as absent.
// The layout is described in docs/records.md.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

inline constexpr std::uint8_t kPingRecordType = 0xB2;
// Fixed part of the record, up to and including the event length byte N.
inline constexpr std::size_t kPingHeaderSize = 52;
inline constexpr std::size_t kMaxEventLength = 255;
inline constexpr std::size_t kEventNumberSize = 2;
inline constexpr std::size_t kChannelBlockSize = 1624;
// Channel block bytes before the envelope samples.
inline constexpr std::size_t kChannelHeaderSize = 24;
inline constexpr std::size_t kEnvelopeSamples = 1600;
// The largest record the layout allows: N = 255 and two channel blocks.
inline constexpr std::size_t kMaxPingRecordSize = kPingHeaderSize + kMaxEventLength + 2 * kChannelBlockSize;
// The receive buffer for ping records.
inline constexpr std::size_t kPingBufferSize = 6625;

// Record offsets of the fixed fields.
namespace ping_field {
inline constexpr std::size_t kRecordType = 0;
inline constexpr std::size_t kRecordLength = 1;
inline constexpr std::size_t kRecordNumber = 3;
inline constexpr std::size_t kChannelCount = 5;
inline constexpr std::size_t kHour = 6;
inline constexpr std::size_t kMinute = 7;
inline constexpr std::size_t kSecond = 8;
inline constexpr std::size_t kMilliseconds = 9;
inline constexpr std::size_t kUnits = 11;
inline constexpr std::size_t kSoundSpeed = 12;
inline constexpr std::size_t kWindowStart = 14;
inline constexpr std::size_t kWindowEnd = 16;
inline constexpr std::size_t kHeave = 18;
inline constexpr std::size_t kHeaveLatency = 20;
inline constexpr std::size_t kTide = 22;
inline constexpr std::size_t kTideLatency = 24;
inline constexpr std::size_t kLatitude = 25;
inline constexpr std::size_t kLongitude = 33;
inline constexpr std::size_t kPositionLatency = 41;
inline constexpr std::size_t kPingLatency = 43;
inline constexpr std::size_t kPingerMode = 45;
inline constexpr std::size_t kPrimaryChannel = 46;
inline constexpr std::size_t kEvent = 50;  // start of the event sub-block
inline constexpr std::size_t kEventSource = 50;
inline constexpr std::size_t kEventLength = 51;
inline constexpr std::size_t kEventNumber = 52;
inline constexpr std::size_t kEventText = 54;
}  // namespace ping_field

// Channel block offsets.
namespace channel_field {
inline constexpr std::size_t kChannel = 0;
inline constexpr std::size_t kTransmitPower = 4;
inline constexpr std::size_t kReceiveGain = 5;
inline constexpr std::size_t kPulseType = 6;
inline constexpr std::size_t kFilterType = 7;
inline constexpr std::size_t kDraft = 8;
inline constexpr std::size_t kDepth = 10;
inline constexpr std::size_t kMultiplexerChannel = 14;
inline constexpr std::size_t kEchoStrength = 15;
inline constexpr std::size_t kProcessingGain = 16;
inline constexpr std::size_t kSensitivity = 17;
inline constexpr std::size_t kTransmitBlanking = 18;
inline constexpr std::size_t kEchoThreshold = 20;
inline constexpr std::size_t kEnvelope = 24;
}  // namespace channel_field

// Bit 7 of a channel block's first byte: set for LF, clear for HF.
inline constexpr std::uint8_t kLfChannelBit = 0x80;

// Which channels a ping carries; the value is the one stored in line-file indexes.
enum class ChannelLayout : std::uint8_t { Both = 0, HfOnly = 1, LfOnly = 2 };

// Where the parts of a record lie, as its fields say.
struct PingLayout {
    std::uint8_t eventLength = 0;                      // N: event bytes after the N byte, event number included
    std::size_t firstBlockOffset = kPingHeaderSize;    // 52 + N
    std::size_t blockCount = 2;                        // 1 when the channel count field is 1, else 2
    ChannelLayout channels = ChannelLayout::Both;
    std::size_t hfBlockOffset = kPingHeaderSize;       // in a one-channel record both offsets are the block's
    std::size_t lfBlockOffset = kPingHeaderSize + kChannelBlockSize;
    std::size_t requiredLength = kPingHeaderSize + 2 * kChannelBlockSize;  // 52 + N + blocks x 1624
};

// Works out the layout from the channel count (offset 5), N (offset 51) and, in a
// one-channel record, bit 7 of the block's first byte. Bytes beyond the span count as 0.
PingLayout ComputePingLayout(std::span<const std::uint8_t> record);

// One 1624-byte channel block.
class ChannelBlockView {
public:
    explicit ChannelBlockView(std::span<const std::uint8_t, kChannelBlockSize> block) : m_block(block) {}

    std::span<const std::uint8_t, kChannelBlockSize> Bytes() const { return m_block; }
    // The first 24 bytes, everything but the envelope.
    std::span<const std::uint8_t, kChannelHeaderSize> Header() const {
        return m_block.first<kChannelHeaderSize>();
    }
    std::span<const std::uint8_t, kEnvelopeSamples> Envelope() const {
        return m_block.subspan<channel_field::kEnvelope, kEnvelopeSamples>();
    }

    std::uint8_t ChannelByte() const { return m_block[channel_field::kChannel]; }
    bool IsLf() const { return (ChannelByte() & kLfChannelBit) != 0; }
    std::uint8_t TransmitPower() const { return m_block[channel_field::kTransmitPower]; }
    std::uint8_t ReceiveGain() const { return m_block[channel_field::kReceiveGain]; }
    std::uint8_t PulseType() const { return m_block[channel_field::kPulseType]; }
    std::uint8_t FilterType() const { return m_block[channel_field::kFilterType]; }
    std::uint16_t Draft() const;  // hundredths of a working unit
    float Depth() const;          // working units
    std::uint8_t MultiplexerChannel() const { return m_block[channel_field::kMultiplexerChannel]; }
    std::int8_t EchoStrength() const { return static_cast<std::int8_t>(m_block[channel_field::kEchoStrength]); }
    std::uint8_t ProcessingGain() const { return m_block[channel_field::kProcessingGain]; }
    std::uint8_t Sensitivity() const { return m_block[channel_field::kSensitivity]; }
    std::uint16_t TransmitBlanking() const;  // tenths of a working unit
    std::uint16_t EchoThreshold() const;

private:
    std::span<const std::uint8_t, kChannelBlockSize> m_block;
};

// A read-only view of a ping record held in a byte span (a receive buffer bounded
// by the announced length, or a record read back from a file).
class PingRecordView {
public:
    explicit PingRecordView(std::span<const std::uint8_t> record);

    std::span<const std::uint8_t> Bytes() const { return m_record; }

    std::uint8_t RecordType() const { return U8(ping_field::kRecordType); }
    std::uint16_t RecordLength() const { return U16(ping_field::kRecordLength); }
    std::uint16_t RecordNumber() const { return U16(ping_field::kRecordNumber); }
    std::uint8_t ChannelCount() const { return U8(ping_field::kChannelCount); }
    std::uint8_t Hour() const { return U8(ping_field::kHour); }
    std::uint8_t Minute() const { return U8(ping_field::kMinute); }
    std::uint8_t Second() const { return U8(ping_field::kSecond); }
    std::uint16_t Milliseconds() const { return U16(ping_field::kMilliseconds); }
    std::uint8_t Units() const { return U8(ping_field::kUnits); }
    std::uint16_t SoundSpeed() const { return U16(ping_field::kSoundSpeed); }
    std::uint16_t WindowStart() const { return U16(ping_field::kWindowStart); }
    std::uint16_t WindowEnd() const { return U16(ping_field::kWindowEnd); }
    std::int16_t Heave() const { return static_cast<std::int16_t>(U16(ping_field::kHeave)); }
    std::uint16_t HeaveLatency() const { return U16(ping_field::kHeaveLatency); }
    std::uint16_t Tide() const { return U16(ping_field::kTide); }
    std::uint8_t TideLatency() const { return U8(ping_field::kTideLatency); }
    double Latitude() const { return F64(ping_field::kLatitude); }
    double Longitude() const { return F64(ping_field::kLongitude); }
    std::uint16_t PositionLatency() const { return U16(ping_field::kPositionLatency); }
    std::uint16_t PingLatency() const { return U16(ping_field::kPingLatency); }
    std::uint8_t PingerMode() const { return U8(ping_field::kPingerMode); }
    std::uint8_t PrimaryChannel() const { return U8(ping_field::kPrimaryChannel); }

    std::uint8_t EventSource() const { return U8(ping_field::kEventSource); }
    std::uint8_t EventLength() const { return U8(ping_field::kEventLength); }
    // 0 when N is below 2 (the record carries no event number).
    std::uint16_t EventNumber() const;
    // The annotation text: from offset 54 up to its terminating 0, never beyond
    // 52 + N nor the end of the span. Empty when N is 2 or less.
    std::string_view EventText() const;
    // The event sub-block from offset 50 (source, N, number, text), cut at the span's end.
    std::span<const std::uint8_t> EventBytes() const;

    const PingLayout& Layout() const { return m_layout; }
    // True when every channel block lies inside the span.
    bool BlocksFit() const { return m_record.size() >= m_layout.requiredLength; }

    // The channel blocks in record order (index 0 or 1); none when the record has
    // no such block or it does not lie wholly inside the span.
    std::optional<ChannelBlockView> Block(std::size_t index) const;
    // The HF and LF blocks; in a one-channel record the one block serves both.
    std::optional<ChannelBlockView> HfBlock() const { return BlockAt(m_layout.hfBlockOffset); }
    std::optional<ChannelBlockView> LfBlock() const { return BlockAt(m_layout.lfBlockOffset); }

private:
    std::uint8_t U8(std::size_t offset) const;
    std::uint16_t U16(std::size_t offset) const;
    double F64(std::size_t offset) const;
    std::optional<ChannelBlockView> BlockAt(std::size_t offset) const;

    std::span<const std::uint8_t> m_record;
    PingLayout m_layout;
};

// The letter shown for an event source: 1 to 6 give "M", "S", "R", "T", "E", "P",
// 0 and any other value "?".
char EventSourceLetter(std::uint8_t source);

}  // namespace velmora
