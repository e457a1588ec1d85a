/*
 * Tests the recent depths file: the 5-character depth texts, one line per ping in a file whose
 * name comes from the host clock, and refusals and failed opens that are reported once. A
 * ScriptedHost supplies the clock and collects the messages; pings come from the rig's record
 * builder.
 */
#include "bathyra/recording/recent_depths.h"
#include "bathyra/recording/recording_messages.h"
#include "recording_rig.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace msg = recording_message;

// Depths are kept at 5 characters: two decimals below 100, one from 100 to 999.9, a whole number
// with a leading zero from 1000 on, and "00.00" for a depth that is not present.
TEST(RecentDepths, DepthTextsByTheirSize) {
    struct Case {
        float depth;
        bool present;
        const char* text;
    };
    const Case cases[] = {
        {123.456f, true, "123.5"}, {1234.6f, true, "01235"}, {7.5f, true, "07.50"}, {99.99f, true, "99.99"},
        {100.0f, true, "100.0"},   {999.9f, true, "999.9"},  {1000.0f, true, "01000"}, {12.0f, false, "00.00"},
        {0.0f, true, "00.00"},
    };
    for (const Case& c : cases) {
        std::array<char, 64> buffer{};
        EXPECT_EQ(RecentDepthText(c.depth, c.present, buffer), c.text) << c.depth;
    }
}

TEST(RecentDepths, OneLinePerPingInAFileNamedFromTheClock) {
    TempDir dir;
    ScriptedHost host;
    host.SetNow(At(14, 5));
    RecentDepthsFile file(host);
    file.SetStoragePath(dir.path());
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.Path(), dir.file("s2001032_1405.dat"));
    // An HF-only ping has no LF depth, so its line shows "00.00" for LF.
    PingRecordFields hfOnly = RigPing(2, ChannelLayout::HfOnly);
    hfOnly.hf.depth = 123.456f;
    PingRecordFields both = RigPing(3);
    both.hf.depth = 7.5f;
    both.lf.depth = 1234.6f;
    file.WritePing(PingRecordView(MakePingRecord(hfOnly)));
    file.WritePing(PingRecordView(MakePingRecord(both)));
    // Opening while a file is open is refused.
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{std::string(msg::kRecentDepthsStillOpen)});
    file.Close();
    // Each line holds the record's time to the millisecond, then the LF and HF depths: record 2
    // gives 14:32:02.014 (2 * 7 milliseconds).
    EXPECT_EQ(ReadFileText(dir.file("s2001032_1405.dat")),
              "143202.014,LF,00.00,HF,123.5\r\n"
              "143203.021,LF,01235,HF,07.50\r\n");
    // Unlike finished line files, a closed recent depths file stays writable.
    EXPECT_FALSE(IsReadOnly(dir.file("s2001032_1405.dat")));

    // A file opened in the same minute gets the same name and starts afresh.
    file.Rotate(true);
    file.WritePing(PingRecordView(MakePingRecord(both)));
    // Rotate(false) closes the file and opens no new one.
    file.Rotate(false);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileText(dir.file("s2001032_1405.dat")), "143203.021,LF,01235,HF,07.50\r\n");
}

// A failed open is reported once; later rotations into the same folder stay silent, until a file
// has been written again.
TEST(RecentDepths, AFolderThatIsNotThereIsReportedOnceUntilAFileWorksAgain) {
    TempDir dir;
    ScriptedHost host;
    host.SetNow(At(14, 5));
    RecentDepthsFile file(host);
    file.SetStoragePath(dir.file("missing"));
    EXPECT_FALSE(file.Open());
    const std::vector<std::string> once{std::string(msg::kRecentDepthsOpenFailed)};
    EXPECT_EQ(host.MessageTexts(), once);
    file.WritePing(PingRecordView(MakePingRecord(RigPing(1))));  // nothing open: nothing happens
    // Unattended rotations into the same missing folder say nothing more.
    for (int i = 0; i < 3; ++i) file.Rotate(true);
    EXPECT_EQ(host.MessageTexts(), once);

    // Once a file is written again, a new failure is reported again.
    file.SetStoragePath(dir.path());
    // This rotation succeeds, and the write resets the reporting, so the next failure gives a
    // second message.
    file.Rotate(true);
    file.WritePing(PingRecordView(MakePingRecord(RigPing(1))));
    EXPECT_EQ(ReadFileText(dir.file("s2001032_1405.dat")).size(), 30u);
    file.SetStoragePath(dir.file("missing"));
    file.Rotate(true);
    EXPECT_EQ(host.MessageTexts().size(), 2u);
}

}  // namespace
}  // namespace velmora::test
