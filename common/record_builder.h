#pragma once
// Composes ping data records and carrier data records from plain field structs,
// for the sounder simulator and the tests. Fill the structs, then either write
// into a caller's buffer (no allocation; returns the record's length) or get a
// new vector. Anything that would not make a valid record, or would not fit the
// buffer, is refused: length 0 (or an empty vector) and nothing is written.
//
//     PingRecordFields ping;
//     ping.header.recordNumber = 17;
//     ping.hf.depth = 12.5f;
//     ping.event.source = 2;
//     ping.event.text = "FIX 4";
//     std::size_t n = BuildPingRecord(ping, buffer);

#include "common/carrier_record.h"
#include "common/ping_record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

// The fixed fields of a ping record (offsets 0 to 49). Record length and channel
// count are normally worked out from the record; the overrides make odd records.
struct PingHeaderFields {
    std::uint8_t recordType = kPingRecordType;
    std::uint16_t recordNumber = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint16_t milliseconds = 0;
    std::uint8_t units = 0;  // 0 metres, 1 feet, 2 fathoms
    std::uint16_t soundSpeed = 0;
    std::uint16_t windowStart = 0;
    std::uint16_t windowEnd = 0;
    std::int16_t heave = 0;  // hundredths of a working unit
    std::uint16_t heaveLatency = 0;
    std::uint16_t tide = 0;  // hundredths of a working unit
    std::uint8_t tideLatency = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    std::uint16_t positionLatency = 0;
    std::uint16_t pingLatency = 0;
    std::uint8_t pingerMode = 0;
    std::uint8_t primaryChannel = 0;
    std::optional<std::uint16_t> recordLength;  // default: the built length
    std::optional<std::uint8_t> channelCount;   // default: 2 for both channels, 1 for one
};

// The event sub-block. The event length N counts the event number's two bytes,
// the text and its terminating 0.
struct EventFields {
    std::uint8_t source = 0;  // 0 no event, 1 to 6 the sources M S R T E P
    std::uint16_t number = 0;
    std::string_view text;    // stored with a terminating 0 when not empty
    // N to write. Default: the shortest that holds the number and the text.
    // A longer N pads with zeros; 0 writes no event bytes at all, which needs
    // number 0 and no text. A length too short for the content is refused.
    std::optional<std::uint8_t> length;
};

// One channel block. Which channel it is (bit 7 of the first byte) follows from
// where it is put in PingRecordFields.
struct ChannelBlockFields {
    std::uint8_t channelBits = 0;  // bits 0 to 6 of the first byte, passed on unchanged
    std::uint8_t transmitPower = 0;
    std::uint8_t receiveGain = 0;
    std::uint8_t pulseType = 0;
    std::uint8_t filterType = 0;
    std::uint16_t draft = 0;  // hundredths of a working unit
    float depth = 0.0f;
    std::uint8_t multiplexerChannel = 0;
    std::int8_t echoStrength = 0;
    std::uint8_t processingGain = 0;
    std::uint8_t sensitivity = 0;
    std::uint16_t transmitBlanking = 0;  // tenths of a working unit
    std::uint16_t echoThreshold = 0;
    // Up to 1600 samples; fewer are padded with zeros, more are refused.
    std::span<const std::uint8_t> envelope;
};

struct PingRecordFields {
    PingHeaderFields header;
    EventFields event;
    ChannelLayout channels = ChannelLayout::Both;  // which of hf and lf are written
    ChannelBlockFields hf;
    ChannelBlockFields lf;
};

// The length the record will have, or 0 when the fields cannot make one.
std::size_t PingRecordSize(const PingRecordFields& fields);
// Writes the record at the start of `out`; returns its length, or 0 (nothing written).
std::size_t BuildPingRecord(const PingRecordFields& fields, std::span<std::uint8_t> out);
// The record in a new vector; empty when refused.
std::vector<std::uint8_t> MakePingRecord(const PingRecordFields& fields);

struct CarrierRecordFields {
    std::uint8_t recordId = kCarrierRecordId;
    std::uint8_t channelIdentifier = 0;
    std::uint16_t recordNumber = 0;
    float dataRate = 0.0f;            // samples per second
    std::int32_t recordingDelay = 0;  // in samples
    std::span<const std::int16_t> samples;      // at most kMaxCarrierSamples
    std::optional<std::uint16_t> recordLength;  // default: the built length
};

std::size_t CarrierRecordSize(const CarrierRecordFields& fields);
std::size_t BuildCarrierRecord(const CarrierRecordFields& fields, std::span<std::uint8_t> out);
std::vector<std::uint8_t> MakeCarrierRecord(const CarrierRecordFields& fields);

}  // namespace velmora
