// The texts of the data windows and the items the ping store keeps, for
// pings built field by field.
#include "replotra/core/data_window_texts.h"

#include "common/record_builder.h"
#include "event_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace velmora {
namespace {

using test::MakeEvent;

// Builds a two-channel ping in feet (units 1) with every field set. LF copies HF except for a
// depth of 1234.5.
PingRecordFields Fields() {
    PingRecordFields f;
    f.header.recordNumber = 42;
    f.header.hour = 9;
    f.header.minute = 5;
    f.header.second = 7;
    f.header.milliseconds = 12;
    f.header.units = 1;
    f.header.soundSpeed = 4900;
    f.header.windowStart = 10;
    f.header.windowEnd = 60;
    f.header.heave = -123;
    f.header.latitude = -33.5;
    f.header.longitude = 151.25;
    f.header.primaryChannel = 1;
    f.hf = {.transmitPower = 3, .receiveGain = 7, .pulseType = 1, .filterType = 2, .draft = 45, .depth = 12.345f,
            .echoStrength = -12, .processingGain = 4, .sensitivity = 80, .transmitBlanking = 5, .echoThreshold = 0, .envelope = {}};
    f.lf = f.hf;
    f.lf.depth = 1234.5f;
    return f;
}

// Returns the value of the first line with the label. "(missing)" makes an absent label fail with
// a readable value.
std::string Value(std::span<const DataWindowLine> lines, std::string_view label) {
    for (const DataWindowLine& line : lines) {
        if (line.label == label) return line.value;
    }
    return "(missing)";
}

// Builds a one-column store holding the record in column 0 under the given selector.
CPingStore StoreOf(const PingRecordFields& fields, std::uint8_t selector) {
    CPingStore store;
    EXPECT_TRUE(store.Allocate(1));
    const std::vector<std::uint8_t> record = MakePingRecord(fields);
    store.SetColumn(0, record, selector, VmbPingStatus::Ok);
    return store;
}

// The record number is padded to five digits, and depth 12.345 shows as "12.35 ft". Draft 45 and
// blanking 5 show as hundredths, " 0.45 ft" and " 0.50 ft". The LF window shows depth 1234.5 as "
// 1234 ft".
TEST(DataWindowTexts, ChannelWindowOfATwoChannelPing) {
    const CPingStore store = StoreOf(Fields(), 0);
    const ChannelWindowTexts hf = MakeChannelWindowTexts(store, 0, false);
    EXPECT_EQ(Value(hf, "CHANNEL ID:"), "HF");
    EXPECT_EQ(Value(hf, "Record #:"), "00042");
    EXPECT_EQ(Value(hf, "Depth:"), "12.35 ft");
    EXPECT_EQ(Value(hf, "Echo Strength:"), "-12 dB");
    EXPECT_EQ(Value(hf, "Tx Power:"), "3");
    EXPECT_EQ(Value(hf, "Rx Gain:"), "7");
    EXPECT_EQ(Value(hf, "Processing Gain:"), "4");
    EXPECT_EQ(Value(hf, "Sensitivity:"), "80 %");
    EXPECT_EQ(Value(hf, "Draft:"), " 0.45 ft");
    EXPECT_EQ(Value(hf, "Tx Blank:"), " 0.50 ft");
    EXPECT_EQ(Value(hf, "Pulse Type #:"), "1");
    EXPECT_EQ(Value(hf, "Filter Type #:"), "2");
    EXPECT_EQ(Value(MakeChannelWindowTexts(store, 0, true), "Depth:"), " 1234 ft");
}

// With selector 1 and an HF-only layout, LF depth reads "Off" and every other LF item "N/A". The
// HF depth still shows.
TEST(DataWindowTexts, ASelectorOnePingShowsOffAndNotApplicableForLf) {
    PingRecordFields f = Fields();
    f.channels = ChannelLayout::HfOnly;
    const CPingStore store = StoreOf(f, 1);
    const ChannelWindowTexts lf = MakeChannelWindowTexts(store, 0, true);
    EXPECT_EQ(Value(lf, "CHANNEL ID:"), "LF");
    EXPECT_EQ(Value(lf, "Record #:"), "00042");
    EXPECT_EQ(Value(lf, "Depth:"), "Off");
    for (const char* label : {"Echo Strength:", "Tx Power:", "Rx Gain:", "Processing Gain:", "Sensitivity:",
                              "Draft:", "Tx Blank:", "Pulse Type #:", "Filter Type #:"}) {
        EXPECT_EQ(Value(lf, label), "N/A") << label;
    }
    EXPECT_EQ(Value(MakeChannelWindowTexts(store, 0, false), "Depth:"), "12.35 ft");
}

// Event source 5 reads "Serial Port(e)" and fix number 77 is padded to 00077. Here the record
// number is not padded. Heave -123 shows as -1.23 ft, and primary channel 1 shows as LF. Latitude
// -33.5 becomes 33 degrees 30 minutes S, and longitude 151.25 becomes 151 degrees 15 minutes E.
TEST(DataWindowTexts, ParameterWindowOfASourceFiveEvent) {
    PingRecordFields f = Fields();
    f.event = MakeEvent(5, 77, "FIX 12");
    const CPingStore store = StoreOf(f, 0);
    const ParameterWindowTexts p = MakeParameterWindowTexts(store, 0);
    EXPECT_EQ(Value(p, "Record #:"), "42");
    EXPECT_EQ(Value(p, "Time Stamp:"), "09:05:07.012");
    EXPECT_EQ(Value(p, "Working Units:"), "feet");
    EXPECT_EQ(Value(p, "Sound Speed:"), "4900 ft/s");
    EXPECT_EQ(Value(p, "Window Limits:"), "10 - 60 ft");
    EXPECT_EQ(Value(p, "Primary Channel:"), "LF");
    EXPECT_EQ(Value(p, "Fix Status:"), "Serial Port(e)");
    EXPECT_EQ(Value(p, "Fix Number:"), "00077");
    EXPECT_EQ(Value(p, "Heave:"), "-1.23 ft");
    EXPECT_EQ(Value(p, "Latitude:"), "33 30.00000 S");
    EXPECT_EQ(Value(p, "Longitude:"), "151 15.00000 E");
}

// Source 7 is past the named sources and reads "Unknown", while units 9 reads fathoms. DepthText
// gives 99.994 two decimals ("99.99") but 100 only one ("100.0"). A value below 10 is padded to
// five characters (" 5.00").
TEST(DataWindowTexts, NamesAndNumbers) {
    EXPECT_EQ(EventSourceName(0), "None");
    EXPECT_EQ(EventSourceName(2), "Serial Port(i)");
    EXPECT_EQ(EventSourceName(6), "SCSI Port");
    EXPECT_EQ(EventSourceName(7), "Unknown");
    EXPECT_EQ(WorkingUnitsName(0), "meters");
    EXPECT_EQ(WorkingUnitsName(9), "fathoms");
    EXPECT_EQ(DepthText(99.994f, "m"), "99.99 m");
    EXPECT_EQ(DepthText(100.0f, "m"), "100.0 m");
    EXPECT_EQ(DepthText(5.0f, "fm"), " 5.00 fm");
}

// Longitude degrees take three digits, so -4.25 becomes "004 15.00000 W". NaN, infinity and
// out-of-range values (latitude 91 or -1e300, longitude 180.5) all give "N/A".
TEST(DataWindowTexts, PositionsAreFormattedOnlyWhenRealOnes) {
    EXPECT_EQ(LatitudeText(52.5), "52 30.00000 N");
    EXPECT_EQ(LongitudeText(-4.25), "004 15.00000 W");
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 91.0,
                       -1e300}) {
        EXPECT_EQ(LatitudeText(bad), "N/A") << bad;
    }
    EXPECT_EQ(LongitudeText(180.5), "N/A");
    EXPECT_EQ(LongitudeText(std::numeric_limits<double>::quiet_NaN()), "N/A");
}

// A 200-byte event text is kept as 127 bytes. Rewriting column 0 with a source-1 event, number 0
// and length 0 replaces the earlier number 5, and the fix number then shows "00000".
TEST(PingStore, KeepsAtMost127TextBytesAndNoEventNumberBelowTwo) {
    PingRecordFields f = Fields();
    const std::string longText(200, 'x');
    f.event = MakeEvent(2, 5, longText);
    CPingStore store = StoreOf(f, 0);
    EXPECT_EQ(store.Record(0).EventText(), std::string(127, 'x'));
    EXPECT_EQ(store.Record(0).EventNumber(), 5);
    f.event = MakeEvent(1, 0, {}, 0);
    const std::vector<std::uint8_t> record = MakePingRecord(f);
    store.SetColumn(0, record, 0, VmbPingStatus::Ok);
    EXPECT_EQ(store.Record(0).EventNumber(), 0);
    EXPECT_EQ(Value(MakeParameterWindowTexts(store, 0), "Fix Number:"), "00000");
}

// MoveColumn(0, 2) copies column 2's record, selector and HF header into column 0. A record cut to
// 16 bytes under BlockIncomplete still gives its record number and units, while window end, lying
// past those bytes, reads 0.
TEST(PingStore, MovesCopyEveryItemAndADamagedPingKeepsWhatCouldBeRead) {
    CPingStore store;
    ASSERT_TRUE(store.Allocate(3));
    const std::vector<std::uint8_t> record = MakePingRecord(Fields());
    store.SetColumn(2, record, 1, VmbPingStatus::Ok);
    store.MoveColumn(0, 2);
    EXPECT_EQ(store.Record(0).RecordNumber(), 42);
    EXPECT_EQ(store.Selector(0), 1);
    EXPECT_EQ(store.HfHeader(0)[channel_field::kTransmitPower], 3);
    store.SetColumn(1, std::span<const std::uint8_t>(record.data(), 16), 0, VmbPingStatus::BlockIncomplete);
    EXPECT_EQ(store.Record(1).RecordNumber(), 42);
    EXPECT_EQ(store.Record(1).Units(), 1);
    EXPECT_EQ(store.Record(1).WindowEnd(), 0);  // beyond the bytes read
    EXPECT_EQ(store.Status(1), VmbPingStatus::BlockIncomplete);
}

}  // namespace
}  // namespace velmora
