// Replotra's profile values: defaults, every value held to what the program
// can use on reading, and the write-read round trip.
#include "replotra/core/replay_settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// An empty Profile holds no keys, so each value checked here comes from the defaults; the three
// data windows each get their own default rect, and the parameter window at index 2 starts
// inactive.
TEST(ReplaySettings, DefaultsOfAnEmptyProfile) {
    const ReplayProfileValues v = ReadReplayValues(Profile());
    EXPECT_EQ(v.display.displayMode, 3);
    EXPECT_EQ(v.display.contrast, 0);
    EXPECT_FALSE(v.display.colour);
    EXPECT_TRUE(v.display.echogramOn);
    EXPECT_TRUE(v.display.embeddedGrid);
    EXPECT_EQ(v.annotation, (AnnotationItems{true, true, true, true, true, false, false}));
    EXPECT_EQ(v.windows[0].rect, (ScreenRect{0, 225, 200, 525}));
    EXPECT_EQ(v.windows[1].rect, (ScreenRect{0, 0, 200, 300}));
    EXPECT_EQ(v.windows[2].rect, (ScreenRect{0, 225, 225, 525}));
    EXPECT_FALSE(v.windows[2].active);
}

TEST(ReplaySettings, ValuesOutOfRangeAreHeldToUsableOnes) {
    Profile profile;
    // Contrast 40 reads as 6 and later -3 reads as 0, so contrast is held to 0..6. Display Mode 9
    // and 0 both read as 3, so a bad mode falls back to 3 and is not pulled to the nearer end.
    profile.WriteInt("Display Settings", "Contrast", 40);
    profile.WriteInt("Display Settings", "Display Mode", 9);
    profile.WriteInt("Display Settings", "Colour Mode", 7);
    // A rect text with fewer than four numbers or with a non-number falls back to that kind's
    // default rect, while a well-formed text is used as written.
    profile.WriteString("HF Data Window", "Rect", "0012 0034");  // short
    profile.WriteString("LF Data Window", "Rect", "12 x 3 4");    // malformed
    profile.WriteString("Parameter Data Window", "Rect", "0010 0020 0300 0400");
    ReplayProfileValues v = ReadReplayValues(profile);
    EXPECT_EQ(v.display.contrast, 6);
    EXPECT_EQ(v.display.displayMode, 3);
    EXPECT_TRUE(v.display.colour);
    EXPECT_EQ(v.windows[0].rect, DefaultDataWindowRect(DataWindowKind::Hf));
    EXPECT_EQ(v.windows[1].rect, DefaultDataWindowRect(DataWindowKind::Lf));
    EXPECT_EQ(v.windows[2].rect, (ScreenRect{10, 20, 300, 400}));
    // Writing to the same keys replaces the earlier values, so the second read sees only the low
    // out-of-range ones.
    profile.WriteInt("Display Settings", "Contrast", -3);
    profile.WriteInt("Display Settings", "Display Mode", 0);
    v = ReadReplayValues(profile);
    EXPECT_EQ(v.display.contrast, 0);
    EXPECT_EQ(v.display.displayMode, 3);
}

TEST(ReplaySettings, RectTexts) {
    // Leading zeros and a leading minus are both accepted, so -010 reads as -10.
    EXPECT_EQ(ParseRectStrict("0000 0225 0200 0525"), (ScreenRect{0, 225, 200, 525}));
    EXPECT_EQ(ParseRectStrict("-010 0020 0300 0400"), (ScreenRect{-10, 20, 300, 400}));
    // Too few or too many fields, commas, letters and a number too large to hold all give an empty
    // result. The streamed text names the case that failed.
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5", "1,2,3,4", "a b c d", "1 2 3 99999999999"}) {
        EXPECT_FALSE(ParseRectStrict(bad)) << bad;
    }
}

TEST(ReplaySettings, WrittenValuesReadBackTheSame) {
    test::TempDir dir;
    Profile profile(dir.file("Replotra.ini"));
    ReplayProfileValues v = DefaultReplayValues();
    v.display = {4, true, 5, true, false, true, true, true, false};
    v.annotation = {false, true, false, true, false, true, true};
    v.windows[1] = {true, {5, 6, 207, 308}};
    WriteReplayValues(profile, v);
    ASSERT_TRUE(profile.Save().ok());
    // Reading through a fresh Profile on the saved file shows that the values came back from disk
    // and not from the profile still in memory.
    EXPECT_EQ(ReadReplayValues(Profile(dir.file("Replotra.ini"))), v);
    const std::string text = test::ReadFileText(dir.file("Replotra.ini"));
    // Rects are written as four zero-padded four-digit fields, the same form ParseRectStrict reads
    // back.
    EXPECT_NE(text.find("Rect=0005 0006 0207 0308"), std::string::npos) << text;
    EXPECT_NE(text.find("[Event Annotation]"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
