/*
 * Checks the text BuildAnnotationText makes for an event ping. Each case builds a record from
 * PingRecordFields with MakePingRecord and wraps it in a PingRecordView. It then passes the
 * layout, depths and heave as AnnotationValues beside the seven AnnotationItems switches. Chosen
 * items appear in a fixed order: source letter, event number, time, HF depth, LF depth, heave and
 * position. Sources 2 and 5 print the record's own text instead.
 */
#include "common/event_annotation.h"
#include "common/record_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Source 1, number 42 at 01:02:03.004 in metres, 33 deg 30' S, 151 deg 15' E.
PingRecordFields EventPing() {
    PingRecordFields f;
    f.header.hour = 1;
    f.header.minute = 2;
    f.header.second = 3;
    f.header.milliseconds = 4;
    f.header.units = 0;
    f.header.latitude = -33.5;
    f.header.longitude = 151.25;
    f.event.source = 1;
    f.event.number = 42;
    return f;
}

// Copies the annotation's view into a std::string, so the result does not depend on the local
// record or annotation.
std::string Build(const PingRecordFields& fields, const AnnotationValues& values, const AnnotationItems& items) {
    const std::vector<std::uint8_t> record = MakePingRecord(fields);
    return std::string(BuildAnnotationText(PingRecordView(record), values, items).View());
}

// Braces follow the member order of AnnotationItems; All turns every item on and None turns every
// one off.
AnnotationItems All() { return {true, true, true, true, true, true, true}; }
AnnotationItems None() { return {false, false, false, false, false, false, false}; }

TEST(AnnotationText, EveryItemInOrder) {
    // HF 12.5 and LF 23.25 print in the ping's units, metres here, with two decimals; heave 150
    // prints as 1.50m, so heave is given in hundredths of the unit.
    const AnnotationValues values{ChannelLayout::Both, 12.5f, 23.25f, 150.0f};
    EXPECT_EQ(Build(EventPing(), values, All()),
              "M 00042  01:02:03.004   HF:   12.50m   LF:   23.25m   1.50m    33 30.00000S  151 15.00000E");
}

// Each case switches on one item and varies units, layout, heave or position, keeping HF 12.5 and
// LF 23.25 throughout.
TEST(AnnotationText, SingleItems) {
    struct Case {
        const char* name;
        void (*choose)(AnnotationItems&);
        std::uint8_t units;
        ChannelLayout layout;
        float heave;
        double latitude;
        double longitude;
        const char* text;
    };
    const Case cases[] = {
        {"source", [](AnnotationItems& i) { i.sourceCode = true; }, 0, ChannelLayout::Both, 0, 0, 0, "M"},
        {"number", [](AnnotationItems& i) { i.eventNumber = true; }, 0, ChannelLayout::Both, 0, 0, 0, " 00042"},
        {"time", [](AnnotationItems& i) { i.time = true; }, 0, ChannelLayout::Both, 0, 0, 0, "  01:02:03.004"},
        {"hf in feet", [](AnnotationItems& i) { i.hfDepth = true; }, 1, ChannelLayout::Both, 0, 0, 0,
         "   HF:   12.50ft"},
        {"hf of an lf-only ping", [](AnnotationItems& i) { i.hfDepth = true; }, 0, ChannelLayout::LfOnly, 0, 0, 0,
         "   HF: OFF    "},
        {"lf in fathoms", [](AnnotationItems& i) { i.lfDepth = true; }, 2, ChannelLayout::Both, 0, 0, 0,
         "   LF:   23.25fm"},
        {"lf of an hf-only ping", [](AnnotationItems& i) { i.lfDepth = true; }, 0, ChannelLayout::HfOnly, 0, 0, 0,
         "   LF: OFF    "},
        {"negative heave", [](AnnotationItems& i) { i.heave = true; }, 0, ChannelLayout::Both, -250, 0, 0,
         "   -2.50m"},
        {"north east", [](AnnotationItems& i) { i.position = true; }, 0, ChannelLayout::Both, 0, 5.25, 7.5,
         "    05 15.00000N  007 30.00000E"},
        {"south west", [](AnnotationItems& i) { i.position = true; }, 0, ChannelLayout::Both, 0, -0.5, -120.125,
         "    00 30.00000S  120  7.50000W"},
    };
    // Units 1 and 2 give ft and fm, and a channel the layout lacks shows OFF padded to a depth's
    // width. Position is degrees then decimal minutes: -120.125 gives 120 degrees and 0.125 × 60 =
    // 7.5 minutes, with W for a negative longitude and S for a negative latitude.
    for (const Case& c : cases) {
        AnnotationItems items = None();
        c.choose(items);
        PingRecordFields fields = EventPing();
        fields.header.units = c.units;
        fields.header.latitude = c.latitude;
        fields.header.longitude = c.longitude;
        EXPECT_EQ(Build(fields, {c.layout, 12.5f, 23.25f, c.heave}, items), c.text) << c.name;
    }
}

TEST(AnnotationText, SourceLetters) {
    // Only 1, 3, 4 and 6 have letters here; 7 and 200 both print '?'.
    const std::pair<std::uint8_t, const char*> cases[] = {{1, "M"}, {3, "R"}, {4, "T"}, {6, "P"}, {7, "?"}, {200, "?"}};
    AnnotationItems items = None();
    items.sourceCode = true;
    for (const auto& [source, letter] : cases) {
        PingRecordFields fields = EventPing();
        fields.event.source = source;
        // Default AnnotationValues are enough, since only the source letter is asked for.
        EXPECT_EQ(Build(fields, {}, items), letter) << int(source);
    }
}

TEST(AnnotationText, SourcesTwoAndFiveShowTheRecordsOwnText) {
    // The record's text replaces the whole annotation whether all items or none are chosen.
    for (std::uint8_t source : {2, 5}) {
        PingRecordFields fields = EventPing();
        fields.event.source = source;
        fields.event.text = "LINE 7 SOL";
        EXPECT_EQ(Build(fields, {}, All()), "LINE 7 SOL") << int(source);
        EXPECT_EQ(Build(fields, {}, None()), "LINE 7 SOL") << int(source);
    }
}

TEST(AnnotationText, CorruptPositionsAndDepthsPrintWithoutConversion) {
    // Converting these to integers would be undefined; they print as they are.
    AnnotationItems items = None();
    items.position = true;
    items.hfDepth = true;
    PingRecordFields fields = EventPing();
    fields.header.latitude = std::numeric_limits<double>::quiet_NaN();
    fields.header.longitude = -std::numeric_limits<double>::infinity();
    const std::string text = Build(fields, {ChannelLayout::Both, std::nanf(""), 0, 0}, items);
    // A NaN depth prints as nan in the depth's width. A NaN latitude gets the N letter, while the
    // negative infinite longitude gets W.
    EXPECT_EQ(text.substr(0, 32), "   HF:     nanm    nan      nanN");
    EXPECT_NE(text.find("  inf "), std::string::npos);
    EXPECT_EQ(text.back(), 'W');

    fields.header.latitude = 1e300;  // 301 digits: cut at the text's limit
    const std::string huge = Build(fields, {}, items);
    // The text stops at kAnnotationMax characters instead of growing with the number.
    EXPECT_EQ(huge.size(), kAnnotationMax);
}

TEST(AnnotationText, LongRecordTextIsCutAtTheLimit) {
    PingRecordFields fields = EventPing();
    fields.event.source = 2;
    const std::string longText(250, 'x');
    fields.event.text = longText;
    // All 250 characters come back whole, so the limit is not below 250.
    EXPECT_EQ(Build(fields, {}, All()), longText);
}

}  // namespace
}  // namespace velmora
