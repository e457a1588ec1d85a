// The CSV rows of pings: fields, quoting, one-channel pings, damaged pings.
#include "replotra/core/ping_csv.h"

#include "common/record_builder.h"
#include "event_fields.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

using test::MakeEvent;

VmbPing PingOf(const std::vector<std::uint8_t>& record, std::uint8_t selector) {
    VmbPing ping;
    ping.dataSetNumber = 7;
    ping.entry = 3;
    ping.selector = selector;
    ping.record = record;
    return ping;
}

// The header values come out in hundredths: heave -5 is written as -0.05 and tide 120 as 1.20. The
// time is 23:59:58.007, and the depths are rounded to 12.35 and 150.2.
PingRecordFields Fields() {
    PingRecordFields f;
    f.header.recordNumber = 300;
    f.header.hour = 23;
    f.header.minute = 59;
    f.header.second = 58;
    f.header.milliseconds = 7;
    f.header.heave = -5;
    f.header.tide = 120;
    f.header.latitude = 52.5;
    f.header.longitude = -4.25;
    f.hf.depth = 12.345f;
    f.lf.depth = 150.25f;
    return f;
}

TEST(PingCsv, RowOfATwoChannelPingWithAQuotedText) {
    PingRecordFields f = Fields();
    // A comma and quotes make the field quoted with its quotes doubled. The byte \xE9 comes out as
    // the UTF-8 pair \xC3\xA9.
    f.event = MakeEvent(2, 9, "line 4, \"start\" \xE9");
    const auto record = MakePingRecord(f);
    EXPECT_EQ(PingCsvRow(PingOf(record, 0), "001_1432.vmb"),
              "7,001_1432.vmb,3,300,23:59:58.007,m,0,0,12.35,150.2,-0.05,1.20,52.50000000,-4.25000000,S,9,"
              "\"line 4, \"\"start\"\" \xC3\xA9\",ok");
}

TEST(PingCsv, OneChannelPingsLeaveTheOtherDepthEmpty) {
    PingRecordFields f = Fields();
    // With only the LF channel and selector 2, the HF depth is empty. Units 1 writes "ft".
    f.channels = ChannelLayout::LfOnly;
    f.header.units = 1;
    const auto record = MakePingRecord(f);
    EXPECT_EQ(PingCsvRow(PingOf(record, 2), "a.vmb"),
              "7,a.vmb,3,300,23:59:58.007,ft,0,0,,150.2,-0.05,1.20,52.50000000,-4.25000000,,0,,ok");
}

// A NaN latitude, a longitude of 200 and an infinite depth each give an empty field, not a number.
TEST(PingCsv, UnrealPositionsAndDepthsGiveEmptyFields) {
    PingRecordFields f = Fields();
    f.header.latitude = std::numeric_limits<double>::quiet_NaN();
    f.header.longitude = 200.0;
    f.hf.depth = std::numeric_limits<float>::infinity();
    const auto record = MakePingRecord(f);
    EXPECT_EQ(PingCsvRow(PingOf(record, 0), "a.vmb"), "7,a.vmb,3,300,23:59:58.007,m,0,0,,150.2,-0.05,1.20,,,,0,,ok");
}

TEST(PingCsv, ADamagedPingGivesItsPlaceAndStatusInEveryColumn) {
    VmbPing ping = PingOf({}, 0);
    ping.status = VmbPingStatus::BlockIncomplete;
    const std::string row = PingCsvRow(ping, "a.vmb");
    // The same comma count as the header means the damaged row keeps every column.
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), std::count(PingCsvHeader().begin(), PingCsvHeader().end(), ','));
    EXPECT_EQ(row.rfind("7,a.vmb,3,", 0), 0u);
    EXPECT_NE(row.find(VmbPingStatusText(VmbPingStatus::BlockIncomplete)), std::string::npos);
}

TEST(PingCsv, FieldQuoting) {
    EXPECT_EQ(CsvField("plain"), "plain");
    EXPECT_EQ(CsvField("a\nb"), "\"a\nb\"");
    EXPECT_EQ(CsvField("\""), "\"\"\"\"");
}

}  // namespace
}  // namespace velmora
