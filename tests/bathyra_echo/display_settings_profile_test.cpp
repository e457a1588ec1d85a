/*
 * Checks that ReadDisplaySettings and WriteDisplaySettings round-trip DisplaySettings through a
 * Profile. Values are stored as ints under the "Display Settings" and "Event Annotation" sections.
 * The tests also cover first-run defaults and how out-of-range values read back.
 */
#include "bathyra/echo/display_settings_profile.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DisplaySettingsProfile, FirstRunDefaults) {
    // An empty profile yields the default for every key.
    const Profile empty;
    const DisplaySettings s = ReadDisplaySettings(empty);
    EXPECT_EQ(s.mode, display_mode::kOverlayed);
    EXPECT_FALSE(s.scroll);
    EXPECT_EQ(s.contrast, 0);
    EXPECT_TRUE(s.echogramOn);
    EXPECT_FALSE(s.colour);
    EXPECT_FALSE(s.reverseVideo);
    EXPECT_FALSE(s.heaveOverlay);
    EXPECT_FALSE(s.correctedOverlay);
    EXPECT_FALSE(s.uncorrectedOverlay);
    EXPECT_FALSE(s.embeddedGridText);
    // Events are annotated with source, number, time and both depths.
    const AnnotationItems expected{true, true, true, true, true, false, false};
    EXPECT_EQ(s.annotation, expected);
}

TEST(DisplaySettingsProfile, WrittenSettingsReadBack) {
    DisplaySettings s;
    s.mode = display_mode::kStacked;
    s.scroll = true;
    s.contrast = 4;
    s.echogramOn = false;
    s.colour = true;
    s.reverseVideo = true;
    s.heaveOverlay = true;
    s.correctedOverlay = true;
    s.uncorrectedOverlay = true;
    s.embeddedGridText = true;
    s.annotation = {false, true, false, true, false, true, true};
    Profile profile;
    WriteDisplaySettings(profile, s);
    DisplaySettings expected = s;
    // paletteTestMode is not written, so it reads back as the default and the expectation is set
    // to match.
    expected.paletteTestMode = DisplaySettings{}.paletteTestMode;
    EXPECT_EQ(ReadDisplaySettings(profile), expected);
    // Switches are stored as 0 or 1.
    EXPECT_EQ(profile.GetInt("Display Settings", "EchoGram On", -1), 0);
    EXPECT_EQ(profile.GetInt("Event Annotation", "GPS Position", -1), 1);
    EXPECT_EQ(profile.GetInt("Event Annotation", "Time Stamp", -1), 0);
}

TEST(DisplaySettingsProfile, PaletteTestKeepsTheModeItStandsFor) {
    DisplaySettings s;
    s.mode = display_mode::kPaletteTest;
    s.paletteTestMode = display_mode::kHfOnly;
    Profile profile;
    WriteDisplaySettings(profile, s);
    // The palette test is stored as the mode it stands for, so reading gives kHfOnly and not the
    // palette test.
    EXPECT_EQ(profile.GetInt("Display Settings", "Mode", -1), display_mode::kHfOnly);
    EXPECT_EQ(ReadDisplaySettings(profile).mode, display_mode::kHfOnly);
}

TEST(DisplaySettingsProfile, OutOfRangeValuesReadAsUsableOnes) {
    struct Case {
        int mode;
        int contrast;
        int expectedMode;
        int expectedContrast;
    };
    // Contrast is clamped to the range 0 to 6. A mode such as 12 or -1 reads as the overlayed
    // default, while 99 and 9 are kept as the palette test and kLfCarrier.
    const Case cases[] = {{12, 9, display_mode::kOverlayed, 6}, {-1, -4, display_mode::kOverlayed, 0},
                          {99, 3, display_mode::kPaletteTest, 3}, {9, 6, display_mode::kLfCarrier, 6}};
    for (const Case& c : cases) {
        Profile profile;
        profile.WriteInt("Display Settings", "Mode", c.mode);
        profile.WriteInt("Display Settings", "Contrast", c.contrast);
        const DisplaySettings s = ReadDisplaySettings(profile);
        EXPECT_EQ(s.mode, c.expectedMode) << c.mode;
        EXPECT_EQ(s.contrast, c.expectedContrast) << c.contrast;
    }
}

}  // namespace
}  // namespace velmora
