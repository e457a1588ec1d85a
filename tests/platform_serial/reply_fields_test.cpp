// Cutting reply lines into fields, the status-line bound and its report.

#include "serial/firmware_identification.h"
#include "serial/pulse_type_list.h"
#include "serial/reply_fields.h"
#include "serial/status_lines.h"
#include "serial/status_report.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

TEST(ReplyFields, DecimalHexAndReal) {
    struct Dec {
        const char* text;
        std::int32_t value;
    };
    // Leading spaces and a sign are taken, and reading stops at a comma or any non-digit. Empty
    // text or a non-digit start gives 0, and values beyond int32 are clamped to its limits.
    for (const Dec c : {Dec{"12", 12}, Dec{"  7", 7}, Dec{"-00012", -12}, Dec{"+5", 5}, Dec{"3,4", 3}, Dec{"", 0},
                        Dec{"x1", 0}, Dec{"99999999999", 2147483647}, Dec{"-99999999999", -2147483647 - 1}}) {
        EXPECT_EQ(ParseDecimalField(c.text), c.value) << c.text;
    }
    EXPECT_EQ(ParseHexField("0F"), 0x0F);
    // Hex parsing also skips leading spaces and stops at a comma.
    EXPECT_EQ(ParseHexField("ab,"), 0xAB);
    EXPECT_EQ(ParseHexField(" 4074"), 0x4074);
    EXPECT_DOUBLE_EQ(ParseRealField("4.01"), 4.01);
    EXPECT_DOUBLE_EQ(ParseRealField(" 33.0"), 33.0);
    // "inf" and empty text both give 0.0, not infinity or an error.
    EXPECT_DOUBLE_EQ(ParseRealField("inf"), 0.0);
    EXPECT_DOUBLE_EQ(ParseRealField(""), 0.0);
}

TEST(ReplyFields, FieldsNeverReadPastTheLine) {
    // Asking for a field the line does not have gives empty text.
    EXPECT_EQ(FieldText("$PVMR05,1", 10, 3), "");
    EXPECT_EQ(FieldText("$PVMR05,1,4", 10, 3), "4");
    // Offset 8 is exactly the end of "$PVMR21," and past the end of "$PVMR21"; both give empty
    // text instead of reading beyond the line.
    EXPECT_EQ(TextFrom("$PVMR21,", 8), "");
    EXPECT_EQ(TextFrom("$PVMR21", 8), "");
    // An identification reply with a single field still parses, and the fields the reply lacks
    // keep their defaults, such as version 0.0.
    const FirmwareIdentification id = ParseIdentification("$PVMR00,505");
    EXPECT_EQ(id.MpmPartNumber, "Q71-505");
    EXPECT_EQ(id.MpmVersion, 0.0);
    EXPECT_EQ(id.CompilationFlags, " h");
}

TEST(ReplyFields, PulseTypeListCounts) {
    // A count of -1, or no count at all, yields no list.
    EXPECT_FALSE(ParsePulseTypeList("$PVMR97,-1"));
    EXPECT_FALSE(ParsePulseTypeList("$PVMR97,"));
    const auto one = ParsePulseTypeList("$PVMR97,00,0.1 ms    ");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->count, 1);
    // Trailing spaces are trimmed from a name; an index outside the list gives empty text instead
    // of failing.
    EXPECT_EQ(one->Name(0), "0.1 ms");
    EXPECT_EQ(one->Name(-1), "");
    EXPECT_EQ(one->Name(1), "");
}

TEST(StatusLines, EveryWriteIsCutAt124Characters) {
    StatusLines lines;
    lines.Set(1, std::string(130, 'a'));
    EXPECT_EQ(lines.Line(1).size(), 124u);
    lines.Set(2, std::string(120, 'b'));
    // 120 + 16 = 136 characters are cut to 124, and a further append stays at 124.
    lines.Append(2, "programming HF, ");
    EXPECT_EQ(lines.Line(2).size(), 124u);
    lines.Append(2, "more");
    EXPECT_EQ(lines.Line(2).size(), 124u);
    lines.Set(0, "ignored");
    lines.Set(7, "ignored");
    EXPECT_EQ(lines.Line(7), "");
    lines.Clear();
    EXPECT_EQ(lines.Line(1), "");
}

// What a window or a headless run hears: each line it is told of once per
// change, cut as shown, and nothing for lines that did not change.
TEST(StatusReport, TheObserverHearsEachChangeOnce) {
    StatusLines lines;
    StatusReport report(lines);
    std::vector<std::pair<int, std::string>> heard;
    report.SetObserver([&](int line, const std::string& text) { heard.emplace_back(line, text); });

    report.SetLine(1, std::string(130, 'a'));
    report.SetLine(3, "Handshake OK");
    report.SetLine(9, "ignored");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(1, std::string(124, 'a')));
    EXPECT_EQ(heard[1], std::make_pair(3, std::string("Handshake OK")));

    // Another writer (a download) changes lines 2 and 4; only changes within
    // the lines passed on are told, and only once.
    heard.clear();
    lines.Set(2, "Sending S1 records");
    lines.Set(4, "not passed on");
    report.PassOnChanges(2);
    report.PassOnChanges(2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(2, std::string("Sending S1 records")));

    // Clearing tells of the lines that held text.
    heard.clear();
    report.ClearLines();
    EXPECT_EQ(heard, (std::vector<std::pair<int, std::string>>{{1, ""}, {2, ""}, {3, ""}, {4, ""}}));
    for (int line = 1; line <= StatusLines::kCount; ++line) EXPECT_EQ(lines.Line(line), "");

    std::string progress;
    // With no sink set, Progress does nothing.
    report.Progress("no sink: nothing happens");
    report.SetProgressSink([&](std::string_view text) { progress = text; });
    report.Progress("Trying 19200 baud");
    EXPECT_EQ(progress, "Trying 19200 baud");
}

}  // namespace
}  // namespace velmora
