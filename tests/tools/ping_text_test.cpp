/*
 * Checks vmbtool's text output for pings: AppendJsonString escaping, FormatPingJson on a built
 * record and on a damaged entry, and FormatPingColumns alignment against PingColumnsHeader.
 * BuiltPing makes real record bytes with MakePingRecord and points a VmbPing at them, so the
 * formatters decode genuine records.
 */
#include "tools/vmbtool/ping_text.h"

#include "common/record_builder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace velmora::vmbtool {
namespace {

TEST(VmbtoolPingText, JsonStringsEscapeEveryByteThatIsNotPrintableAscii) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"a\tb\nc\rd", "\"a\\tb\\nc\\rd\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {"52\xb0N", "\"52\\u00b0N\""},  // Latin-1 degree sign
        {"\xff", "\"\\u00ff\""},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendJsonString(out, c.text);
        EXPECT_EQ(out, c.json);
    }
}

// `record` is declared before `ping`, so it is built by the time the constructor body assigns it
// into ping.record.
struct BuiltPing {
    std::vector<std::uint8_t> record;
    VmbPing ping;

    explicit BuiltPing(const PingRecordFields& fields) : record(MakePingRecord(fields)) {
        ping.dataSetNumber = 17;
        ping.entry = 4;
        ping.record = record;
    }
};

PingRecordFields EventPing() {
    PingRecordFields f;
    f.header.recordNumber = 1234;
    f.header.hour = 9;
    f.header.minute = 5;
    f.header.second = 7;
    f.header.milliseconds = 45;
    // Units 1 shows as "ft" in the columns, and the JSON gives the raw number.
    f.header.units = 1;
    f.header.windowStart = 10;
    f.header.windowEnd = 60;
    // A heave of −5 prints as −0.05 in both outputs, which is a scale of hundredths.
    f.header.heave = -5;
    f.hf.depth = 12.25f;
    f.lf.depth = 13.5f;
    // Source 2 prints as "S", and source 0 prints as JSON null.
    f.event.source = 2;
    f.event.number = 77;
    f.event.text = "FIX \"7\"";
    return f;
}

TEST(VmbtoolPingText, JsonLineCarriesEveryDecodedField) {
    const BuiltPing built(EventPing());
    std::string line;
    FormatPingJson(built.ping, "001_1432.vmb", line);
    EXPECT_EQ(line,
              "{\"ping\":17,\"file\":\"001_1432.vmb\",\"entry\":4,\"status\":\"ok\",\"record\":1234,"
              "\"time\":\"09:05:07.045\",\"units\":1,\"window_start\":10,\"window_end\":60,"
              "\"hf_depth\":12.25,\"lf_depth\":13.5,\"heave\":-0.05,\"event_source\":\"S\","
              "\"event_number\":77,\"event_text\":\"FIX \\\"7\\\"\"}");
}

TEST(VmbtoolPingText, AbsentChannelReadsZeroAndOddValuesStayValidJson) {
    PingRecordFields f = EventPing();
    f.channels = ChannelLayout::LfOnly;
    // A NaN depth is written as null to keep the JSON valid, while the channel left out by LfOnly
    // reads as 0.
    f.lf.depth = std::numeric_limits<float>::quiet_NaN();
    f.event.source = 0;
    f.event.number = 0;
    f.event.text = {};
    const BuiltPing built(f);
    std::string line;
    FormatPingJson(built.ping, "x", line);
    EXPECT_NE(line.find("\"hf_depth\":0,\"lf_depth\":null,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"event_source\":null"), std::string::npos) << line;
}

TEST(VmbtoolPingText, DamagedPingShowsWhereAndWhy) {
    VmbPing ping;
    ping.dataSetNumber = 3;
    ping.entry = 9;
    ping.status = VmbPingStatus::BadExtent;
    ping.extent.status = VmbExtentStatus::OffsetPastEnd;
    std::string json;
    FormatPingJson(ping, "001_1432.vmb", json);
    EXPECT_EQ(json,
              "{\"ping\":3,\"file\":\"001_1432.vmb\",\"entry\":9,\"status\":\"bad record extent\","
              "\"extent\":\"offset lies at or past the end of the file\"}");
    std::string text;
    FormatPingColumns(ping, "001_1432.vmb", text);
    EXPECT_EQ(text, "     3 damaged: 001_1432.vmb entry 9: bad record extent "
                    "(offset lies at or past the end of the file)");
}

TEST(VmbtoolPingText, ColumnsLineUpWithTheHeader) {
    const BuiltPing built(EventPing());
    std::string line;
    FormatPingColumns(built.ping, "x", line);
    EXPECT_EQ(line, "    17   1234 09:05:07.045 ft        10    60     12.25     13.50    -0.05  S    77 FIX \"7\"");
    // The "time" heading starts at the same column as the formatted time in a ping line.
    EXPECT_EQ(PingColumnsHeader().find("time"), line.find("09:05"));
}

}  // namespace
}  // namespace velmora::vmbtool
