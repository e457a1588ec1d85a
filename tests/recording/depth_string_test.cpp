/*
 * Checks BuildDepthString and DepthStringChecksum. BuildDepthString turns one ping record, built
 * by MakePingRecord and read through PingRecordView, into a comma-separated text line ending in
 * CRLF. A table of cases pins the format of each chosen item, where the checksum starts, and how
 * missing channels and invalid values are written. A further case sets every item to its widest
 * and checks the line still fits kDepthLineCapacity.
 */
#include "bathyra/recording/depth_string.h"

#include "common/record_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

namespace velmora {
namespace {

using enum DepthItem;

DepthStringItems Only(std::initializer_list<DepthItem> chosen, std::string preamble = {}) {
    DepthStringItems items;
    for (DepthItem item : chosen) items.Set(item, true);
    items.preamble = std::move(preamble);
    return items;
}

// Record 2589 at 23:45:20.695, with HF depth 24.65 and LF depth 31.5; each case changes only what
// it needs.
PingRecordFields BasePing() {
    PingRecordFields f;
    f.header.recordNumber = 2589;
    f.header.hour = 23;
    f.header.minute = 45;
    f.header.second = 20;
    f.header.milliseconds = 695;
    f.hf.depth = 24.65f;
    f.lf.depth = 31.5f;
    return f;
}

// Builds the record bytes, fails the running test if they come back empty, and returns the text
// BuildDepthString writes into a DepthLine.
std::string Line(const DepthStringItems& items, const PingRecordFields& fields, const SounderDate& date = {}) {
    const std::vector<std::uint8_t> record = MakePingRecord(fields);
    EXPECT_FALSE(record.empty());
    DepthLine line;
    BuildDepthString(items, PingRecordView(record), date, line);
    return std::string(line.View());
}

struct Case {
    const char* name;
    DepthStringItems items;
    PingRecordFields ping;
    std::string expected;
    SounderDate date{};
};

// Takes the ping by value, so each case edits its own copy of base.
PingRecordFields With(PingRecordFields f, const std::function<void(PingRecordFields&)>& change) {
    change(f);
    return f;
}

// When VmrHeader is chosen, the checksum skips the line's first character whatever item comes
// first; without it, the XOR starts at character 0.
TEST(DepthString, EachFieldHasItsFormat) {
    const PingRecordFields base = BasePing();
    // In 02589,234520.695,HF,00024.65*19 the record number is five digits and the time is HHMMSS.
    // The .695 milliseconds appear only when Time is also chosen. The depth is eight wide with two
    // decimals, and the checksum is two lowercase hex digits after '*'. Hundredths also hold for
    // draft 150 as 1.50 and tide 1234 as 12.34.
    const Case cases[] = {
        {"example of the format", Only({RecordNumber, Time, Milliseconds, HfHeader, HfDepth2, Checksum}), base,
         "02589,234520.695,HF,00024.65*19\r\n"},
        {"header skipped by the checksum", Only({VmrHeader, RecordNumber, Checksum}), base, "$PVMR99,02589*03\r\n"},
        {"checksum from the first character without the header", Only({UserPreamble, RecordNumber, Checksum}, "ABC"),
         base, "ABC,02589*5a\r\n"},
        {"checksum from the second character with the header, whatever comes first",
         Only({UserPreamble, VmrHeader, RecordNumber, Checksum}, "ABC"), base, "ABC,$PVMR99,02589*0a\r\n"},
        {"preamble flag with an empty text", Only({UserPreamble, RecordNumber}), base, ",02589\r\n"},
        {"fix indicator, no event", Only({FixIndicator}), base, "------\r\n"},
        {"fix indicator, code 5 whatever its number", Only({FixIndicator}),
         With(base, [](auto& f) { f.event.source = 5; f.event.number = 77; }), "E     \r\n"},
        {"fix indicator, front panel", Only({FixIndicator}),
         With(base, [](auto& f) { f.event.source = 1; f.event.number = 12; }), "M00012\r\n"},
        {"fix indicator, serial port with text", Only({FixIndicator}),
         With(base, [](auto& f) { f.event.source = 2; f.event.number = 65535; f.event.text = "FIX"; }), "S65535\r\n"},
        {"fix indicator, SCSI port", Only({FixIndicator}),
         With(base, [](auto& f) { f.event.source = 6; f.event.number = 4; }), "P00004\r\n"},
        {"fix indicator, unknown source", Only({FixIndicator}),
         With(base, [](auto& f) { f.event.source = 9; f.event.number = 4; }), "?00004\r\n"},
        {"date", Only({Date}), base, "01022001\r\n", SounderDate{false, 1, 2, 2001}},
        {"Julian date", Only({Date}), base, "J0322001\r\n", SounderDate{true, 32, 2, 2001}},
        {"time without milliseconds", Only({Time}), base, "234520\r\n"},
        {"milliseconds alone write nothing", Only({Milliseconds, RecordNumber}), base, "02589\r\n"},
        {"ping latency", Only({PingLatency}), With(base, [](auto& f) { f.header.pingLatency = 43; }), "00043\r\n"},
        {"HF block values", Only({HfHeader, HfDepth1, HfValid, HfMux, HfDraft, HfEchoStrength}),
         With(base, [](auto& f) { f.hf.multiplexerChannel = 3; f.hf.draft = 150; f.hf.echoStrength = -12; }),
         "HF,00024.65,1,03,  1.50,-0012\r\n"},
        {"LF block values", Only({LfHeader, LfDepth4, LfValid, LfMux, LfDraft, LfEchoStrength}),
         With(base, [](auto& f) { f.lf.multiplexerChannel = 8; f.lf.draft = 12345; f.lf.echoStrength = 100; }),
         "LF,00031.50,1,08,123.45,0100\r\n"},
        {"two depth items of a channel write one field", Only({HfDepth1, HfDepth3}), base, "00024.65\r\n"},
        {"LF-only ping with HF items", Only({HfDepth2, HfValid, LfDepth2}),
         With(base, [](auto& f) { f.channels = ChannelLayout::LfOnly; }), "00000.00,0,00031.50\r\n"},
        {"HF-only ping with LF items", Only({LfDepth2, LfValid}),
         With(base, [](auto& f) { f.channels = ChannelLayout::HfOnly; }), "00000.00,0\r\n"},
        {"a depth of 0 is not valid", Only({HfValid}), With(base, [](auto& f) { f.hf.depth = 0.0f; }), "0\r\n"},
        {"tide, its latency and sound speed", Only({Tide, TideLatency, SoundSpeed}),
         With(base, [](auto& f) { f.header.tide = 1234; f.header.tideLatency = 5; f.header.soundSpeed = 1500; }),
         "12.34,0005,1500\r\n"},
        {"heave of -1.5 units", Only({Heave, HeaveLatency}),
         With(base, [](auto& f) { f.header.heave = -150; f.header.heaveLatency = 7; }), "-00150 ,0007\r\n"},
        {"position in the southern and eastern hemispheres", Only({Position, PositionLatency}),
         With(base, [](auto& f) { f.header.latitude = -42.5; f.header.longitude = 3.25; f.header.positionLatency = 9; }),
         "42 30.000000S,003 15.000000E,0009\r\n"},
        {"position in the northern and western hemispheres", Only({Position}),
         With(base, [](auto& f) { f.header.latitude = 51.75; f.header.longitude = -122.1; }),
         "51 45.000000N,122  6.000000W\r\n"},
        {"a position that is not a number is written as zero", Only({Position}),
         With(base, [](auto& f) {
             // Both the NaN latitude and the 1e300 longitude print as 0 degrees, 0 minutes.
             f.header.latitude = std::numeric_limits<double>::quiet_NaN();
             f.header.longitude = 1e300;
         }),
         "00  0.000000N,000  0.000000E\r\n"},
        {"a position beyond 90 and 180 degrees is written as it comes", Only({Position}),
         With(base, [](auto& f) { f.header.latitude = 91.5; f.header.longitude = -200.25; }),
         "91 30.000000N,200 15.000000W\r\n"},
        {"no item: an empty line", DepthStringItems{}, base, "\r\n"},
        {"the checksum alone", Only({Checksum}), base, "*00\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Line(c.items, c.ping, c.date), c.expected) << c.name;
    }
}

// Every item on, a 600-character preamble cut to kMaxPreambleLength, depths at ±float max, heave
// -32768, event number 65535 and the widest date make the longest line. It must stay below
// kDepthLineCapacity and still end in CRLF.
TEST(DepthString, TheLongestStringFitsItsBuffer) {
    DepthStringItems items;
    items.on.fill(true);
    items.preamble = std::string(600, 'P');
    PingRecordFields f = BasePing();
    f.hf.depth = -std::numeric_limits<float>::max();
    f.lf.depth = std::numeric_limits<float>::max();
    f.header.heave = -32768;
    f.event.source = 1;
    f.event.number = 65535;
    const std::string line = Line(items, f, SounderDate{false, 255, 255, 65535});
    ASSERT_GE(line.size(), 2u);
    EXPECT_LT(line.size(), kDepthLineCapacity);
    EXPECT_EQ(line.substr(0, kMaxPreambleLength + 1), std::string(kMaxPreambleLength, 'P') + ",");
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    // The checksum still covers the whole string, from the character after the first.
    const std::size_t star = line.rfind('*');
    ASSERT_NE(star, std::string::npos);
    char expected[3] = {};
    // The start index is 1 because VmrHeader is among the items. %2.2x gives the two lowercase hex
    // digits the line carries.
    std::snprintf(expected, sizeof expected, "%2.2x", unsigned{DepthStringChecksum(line.substr(0, star), 1)});
    EXPECT_EQ(line.substr(star + 1, 2), expected);
}

// DepthStringChecksum is the XOR of every character from the start index on. An empty string, a
// lone skipped '$' or a start past the end gives 0, and "AB" from 1 gives 'B'.
TEST(DepthStringChecksum, XorsFromTheGivenCharacter) {
    EXPECT_EQ(DepthStringChecksum("", 0), 0);
    EXPECT_EQ(DepthStringChecksum("$", 1), 0);
    EXPECT_EQ(DepthStringChecksum("AB", 0), 'A' ^ 'B');
    EXPECT_EQ(DepthStringChecksum("AB", 1), 'B');
    EXPECT_EQ(DepthStringChecksum("AB", 5), 0);
}

}  // namespace
}  // namespace velmora
