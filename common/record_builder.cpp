/*
 * Builds ping and carrier records byte by byte from field structs. PingRecordSize is the gate for
 * ping records: it works out N from the event fields, checks the channel layout and the envelope
 * sizes, and returns 0 for anything it refuses. BuildPingRecord then zeroes exactly that many
 * bytes and writes the header, the event and one or two channel blocks in record order. Carrier
 * records follow the same pattern of size first, then write. The Make functions size a vector
 * first and build into it, so a refused record comes back as an empty vector.
 */
#include "common/record_builder.h"

#include "common/byte_order.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

// Event bytes after the N byte that the content needs: none for an empty event
// written without a number, else the number, the text and its terminator.
std::size_t EventContentSize(const EventFields& event) {
    // Example: text "FIX 4" needs 2 + 5 + 1 = 8 bytes, and an empty text needs 2.
    return kEventNumberSize + (event.text.empty() ? 0 : event.text.size() + 1);
}

// N for these fields, or nothing when they cannot be written.
std::optional<std::size_t> EventLength(const EventFields& event) {
    const std::size_t needed = EventContentSize(event);
    if (!event.length) {
        // Without a chosen N, the content must fit in 255 bytes. A 253-character text needs 256
        // and is refused.
        return needed <= kMaxEventLength ? std::optional<std::size_t>(needed) : std::nullopt;
    }
    const std::size_t chosen = *event.length;
    const bool emptyEvent = event.number == 0 && event.text.empty();
    // A chosen N must hold the content. A shorter N is accepted only for number 0 with no text,
    // and then only when N is 0 or 1, which leaves no room for the number.
    if (chosen >= needed || (emptyEvent && chosen < kEventNumberSize)) {
        return chosen;
    }
    return std::nullopt;
}

bool ValidLayout(ChannelLayout channels) {
    // Rejects any other value cast into the enum.
    return channels == ChannelLayout::Both || channels == ChannelLayout::HfOnly || channels == ChannelLayout::LfOnly;
}

void WriteHeader(const PingHeaderFields& h, std::uint8_t channelCount, std::size_t length, std::uint8_t* r) {
    using namespace ping_field;
    r[kRecordType] = h.recordType;
    // The default is the built length, which is at most 52 + 255 + 3248 = 3555 and so fits 16
    // bits. An override writes whatever it holds.
    StoreU16LE(r + kRecordLength, h.recordLength.value_or(static_cast<std::uint16_t>(length)));
    StoreU16LE(r + kRecordNumber, h.recordNumber);
    // An override here can make the field disagree with the blocks actually written.
    r[kChannelCount] = h.channelCount.value_or(channelCount);
    r[kHour] = h.hour;
    r[kMinute] = h.minute;
    r[kSecond] = h.second;
    StoreU16LE(r + kMilliseconds, h.milliseconds);
    r[kUnits] = h.units;
    StoreU16LE(r + kSoundSpeed, h.soundSpeed);
    StoreU16LE(r + kWindowStart, h.windowStart);
    StoreU16LE(r + kWindowEnd, h.windowEnd);
    StoreI16LE(r + kHeave, h.heave);
    StoreU16LE(r + kHeaveLatency, h.heaveLatency);
    StoreU16LE(r + kTide, h.tide);
    r[kTideLatency] = h.tideLatency;
    StoreF64LE(r + kLatitude, h.latitude);
    StoreF64LE(r + kLongitude, h.longitude);
    StoreU16LE(r + kPositionLatency, h.positionLatency);
    StoreU16LE(r + kPingLatency, h.pingLatency);
    r[kPingerMode] = h.pingerMode;
    r[kPrimaryChannel] = h.primaryChannel;
}

void WriteEvent(const EventFields& event, std::size_t length, std::uint8_t* r) {
    r[ping_field::kEventSource] = event.source;
    r[ping_field::kEventLength] = static_cast<std::uint8_t>(length);
    // The number is written only when N leaves room for its two bytes.
    if (length >= kEventNumberSize) {
        StoreU16LE(r + ping_field::kEventNumber, event.number);
    }
    // The terminating 0 and any padding up to a longer N are not written here. They come from the
    // zeroing in BuildPingRecord.
    if (!event.text.empty()) {
        std::memcpy(r + ping_field::kEventText, event.text.data(), event.text.size());
    }
}

void WriteBlock(const ChannelBlockFields& b, bool lf, std::uint8_t* block) {
    using namespace channel_field;
    // Bit 7 comes only from the block's position, so any bit 7 in channelBits is dropped.
    block[kChannel] = static_cast<std::uint8_t>((b.channelBits & 0x7F) | (lf ? kLfChannelBit : 0));
    block[kTransmitPower] = b.transmitPower;
    block[kReceiveGain] = b.receiveGain;
    block[kPulseType] = b.pulseType;
    block[kFilterType] = b.filterType;
    StoreU16LE(block + kDraft, b.draft);
    StoreF32LE(block + kDepth, b.depth);
    block[kMultiplexerChannel] = b.multiplexerChannel;
    block[kEchoStrength] = static_cast<std::uint8_t>(b.echoStrength);
    block[kProcessingGain] = b.processingGain;
    block[kSensitivity] = b.sensitivity;
    StoreU16LE(block + kTransmitBlanking, b.transmitBlanking);
    StoreU16LE(block + kEchoThreshold, b.echoThreshold);
    // A shorter envelope leaves the rest of the 1600 samples at the zeros already written.
    if (!b.envelope.empty()) {
        std::memcpy(block + kEnvelope, b.envelope.data(), b.envelope.size());
    }
}

}  // namespace

std::size_t PingRecordSize(const PingRecordFields& fields) {
    const auto eventLength = EventLength(fields.event);
    // Refused when the event cannot be written, when the layout is not one of the three, or when
    // either envelope has more than 1600 samples. The lf envelope is checked even when only hf is
    // written.
    if (!eventLength || !ValidLayout(fields.channels) || fields.hf.envelope.size() > kEnvelopeSamples ||
        fields.lf.envelope.size() > kEnvelopeSamples) {
        return 0;
    }
    const std::size_t blocks = fields.channels == ChannelLayout::Both ? 2 : 1;
    // Example: N = 8 with both channels gives 52 + 8 + 3248 = 3308.
    return kPingHeaderSize + *eventLength + blocks * kChannelBlockSize;
}

std::size_t BuildPingRecord(const PingRecordFields& fields, std::span<std::uint8_t> out) {
    const std::size_t length = PingRecordSize(fields);
    if (length == 0 || length > out.size()) {
        return 0;
    }
    std::uint8_t* r = out.data();
    // Only the record's own bytes are cleared, and bytes of `out` past `length` are left as they
    // were. Padding and unset bytes depend on this zeroing.
    std::memset(r, 0, length);
    // PingRecordSize has already returned a nonzero length, so EventLength has a value here.
    const std::size_t eventLength = *EventLength(fields.event);
    const std::uint8_t channelCount = fields.channels == ChannelLayout::Both ? 2 : 1;
    WriteHeader(fields.header, channelCount, length, r);
    WriteEvent(fields.event, eventLength, r);

    // Blocks begin right after the event bytes. When both channels are written, HF comes first and
    // LF follows 1624 bytes later.
    std::uint8_t* block = r + kPingHeaderSize + eventLength;
    // With LfOnly the HF block is skipped, so the LF block lands at the first block offset.
    if (fields.channels != ChannelLayout::LfOnly) {
        WriteBlock(fields.hf, false, block);
        block += kChannelBlockSize;
    }
    if (fields.channels != ChannelLayout::HfOnly) {
        WriteBlock(fields.lf, true, block);
    }
    return length;
}

std::vector<std::uint8_t> MakePingRecord(const PingRecordFields& fields) {
    std::vector<std::uint8_t> record(PingRecordSize(fields));
    // A refused record gives a zero-length vector, which BuildPingRecord turns down without
    // writing.
    BuildPingRecord(fields, record);
    return record;
}

std::size_t CarrierRecordSize(const CarrierRecordFields& fields) {
    if (fields.samples.size() > kMaxCarrierSamples) {
        return 0;
    }
    // Two bytes per sample. Example: 100 samples give the header plus 200 bytes.
    return kCarrierHeaderSize + 2 * fields.samples.size();
}

std::size_t BuildCarrierRecord(const CarrierRecordFields& fields, std::span<std::uint8_t> out) {
    const std::size_t length = CarrierRecordSize(fields);
    if (length == 0 || length > out.size()) {
        return 0;
    }
    std::uint8_t* r = out.data();
    r[carrier_field::kRecordId] = fields.recordId;
    r[carrier_field::kChannelIdentifier] = fields.channelIdentifier;
    StoreU16LE(r + carrier_field::kRecordLength, fields.recordLength.value_or(static_cast<std::uint16_t>(length)));
    StoreU16LE(r + carrier_field::kRecordNumber, fields.recordNumber);
    StoreF32LE(r + carrier_field::kDataRate, fields.dataRate);
    StoreI32LE(r + carrier_field::kRecordingDelay, fields.recordingDelay);
    std::uint8_t* sample = r + carrier_field::kSamples;
    // Samples are stored little-endian, one after another, from the sample offset.
    for (const std::int16_t s : fields.samples) {
        StoreI16LE(sample, s);
        sample += 2;
    }
    return length;
}

std::vector<std::uint8_t> MakeCarrierRecord(const CarrierRecordFields& fields) {
    std::vector<std::uint8_t> record(CarrierRecordSize(fields));
    BuildCarrierRecord(fields, record);
    return record;
}

}  // namespace velmora
