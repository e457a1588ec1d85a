/*
 * Checks ParseDisplayOption, which takes one name and value, stores it in DisplayOverrides and
 * reports Applied, BadValue with an error message, or NotDisplayOption for names it does not
 * handle. It also checks ApplyDisplayOverrides, which copies only the given options onto
 * DisplaySettings.
 */
#include "bathyra/echo/display_options.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DisplayOptions, ValuesAndRefusals) {
    struct Case {
        const char* name;
        const char* value;
        DisplayOptionResult result;
    };
    // display-mode takes 4 and 99 but not 10, trailing text or empty text; contrast takes 6 but
    // not 7 or -1; switches take on but not yes.
    const Case cases[] = {
        {"display-mode", "4", DisplayOptionResult::Applied},    {"display-mode", "99", DisplayOptionResult::Applied},
        {"display-mode", "10", DisplayOptionResult::BadValue},  {"display-mode", "4x", DisplayOptionResult::BadValue},
        {"display-mode", "", DisplayOptionResult::BadValue},    {"contrast", "6", DisplayOptionResult::Applied},
        {"contrast", "7", DisplayOptionResult::BadValue},       {"contrast", "-1", DisplayOptionResult::BadValue},
        {"scroll", "on", DisplayOptionResult::Applied},         {"colour", "yes", DisplayOptionResult::BadValue},
        {"pings", "5", DisplayOptionResult::NotDisplayOption},
    };
    for (const Case& c : cases) {
        DisplayOverrides overrides;
        std::string error;
        EXPECT_EQ(ParseDisplayOption(c.name, c.value, overrides, error), c.result) << c.name << "=" << c.value;
        // An error message appears exactly when the value is refused.
        EXPECT_EQ(error.empty(), c.result != DisplayOptionResult::BadValue) << c.name << "=" << c.value;
    }
}

TEST(DisplayOptions, OverridesOnlyWhatWasGiven) {
    DisplayOverrides overrides;
    std::string error;
    ParseDisplayOption("display-mode", "99", overrides, error);
    ParseDisplayOption("reverse-video", "on", overrides, error);
    ParseDisplayOption("heave-overlay", "on", overrides, error);
    DisplaySettings settings;
    settings.mode = display_mode::kStacked;
    settings.colour = true;
    ApplyDisplayOverrides(overrides, settings);
    // Mode 99 selects the palette test, and the mode it replaces is kept in paletteTestMode; unset
    // options such as colour and scroll keep their values.
    EXPECT_EQ(settings.mode, display_mode::kPaletteTest);
    EXPECT_EQ(settings.paletteTestMode, display_mode::kStacked);  // what the profile keeps
    EXPECT_TRUE(settings.reverseVideo);
    EXPECT_TRUE(settings.heaveOverlay);
    EXPECT_TRUE(settings.colour);
    EXPECT_FALSE(settings.scroll);
}

}  // namespace
}  // namespace velmora
