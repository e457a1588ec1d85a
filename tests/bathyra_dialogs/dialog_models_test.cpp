// The formatting and display dialogs' models, without widgets.
#include "bathyra/dialogs/display_dialog_models.h"
#include "common/depth_format_model.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace velmora {
namespace {

using D = DepthItem;

// Sets the listed items on a default-constructed item set.
DepthStringItems Only(std::initializer_list<DepthItem> items) {
    DepthStringItems s;
    for (DepthItem i : items) s.Set(i, true);
    return s;
}

// Examples use fixed sample values. Each item adds its text and a comma, milliseconds join the
// time with a dot, and the checksum replaces the last comma, so record, time, ms and checksum give
// "02589,234520.695*5B". Milliseconds without the time add nothing.
TEST(DepthFormatModel, ExampleStrings) {
    struct Case {
        std::initializer_list<DepthItem> items;
        const char* preamble;
        const char* example;
    };
    const Case cases[] = {
        {{D::RecordNumber, D::Time, D::Milliseconds, D::Checksum}, "", "02589,234520.695*5B"},
        {{D::Checksum}, "", "*5B"},
        {{D::Milliseconds}, "", ""},
        {{D::RecordNumber, D::Time}, "", "02589,234520,"},
        {{D::UserPreamble, D::Date}, "ABC", "ABC,22071996,"},
        {{D::VmrHeader, D::HfHeader, D::HfDepth2, D::HfValid, D::HfDraft, D::HfEchoStrength, D::LfHeader, D::LfDepth4,
          D::LfEchoStrength, D::HfMux, D::LfMux},
         "",
         "$PVMR99,HF,24.65,1,+01.00,-023,LF,26.40,-035,"},
        {{D::FixIndicator, D::PingLatency, D::Tide, D::TideLatency, D::SoundSpeed, D::Heave, D::HeaveLatency,
          D::Position, D::PositionLatency, D::Checksum},
         "",
         "F0012,00010,-03.00,0020,1463,-04.00 ,0015,42 30.789534N,109 12.975312W,0100*5B"},
    };
    for (const Case& c : cases) {
        DepthStringItems items = Only(c.items);
        items.preamble = c.preamble;
        EXPECT_EQ(DepthFormatModel(items, DepthFormatMode::Sounder).Example(), c.example);
    }
}

// Latency items and milliseconds are enabled only with their parent item. The depth items of one
// channel exclude each other. Clearing Heave clears and disables its latency, and checking Heave
// again re-enables the latency but leaves it unchecked.
TEST(DepthFormatModel, DependantsAndExclusions) {
    DepthFormatModel m(Only({D::HfDepth1, D::LfDepth1, D::Heave, D::HeaveLatency}), DepthFormatMode::Sounder);
    EXPECT_TRUE(m.Enabled(D::HeaveLatency));
    EXPECT_FALSE(m.Enabled(D::TideLatency));
    EXPECT_FALSE(m.Enabled(D::Milliseconds));
    EXPECT_FALSE(m.PreambleEnabled());

    m.Click(D::HfDepth2, true);
    EXPECT_FALSE(m.Checked(D::HfDepth1));
    EXPECT_TRUE(m.Checked(D::LfDepth1));  // the other channel is not affected

    m.Click(D::Heave, false);
    EXPECT_FALSE(m.Checked(D::HeaveLatency));
    EXPECT_FALSE(m.Enabled(D::HeaveLatency));
    m.Click(D::Heave, true);
    EXPECT_TRUE(m.Enabled(D::HeaveLatency));
    EXPECT_FALSE(m.Checked(D::HeaveLatency));

    // The two headers: the VMR header clears the preamble's box but keeps its text and edit.
    m.Click(D::UserPreamble, true);
    EXPECT_TRUE(m.PreambleEnabled());
    m.SetPreamble("SURVEY");
    m.Click(D::VmrHeader, true);
    EXPECT_FALSE(m.Checked(D::UserPreamble));
    EXPECT_EQ(m.Preamble(), "SURVEY");
    EXPECT_TRUE(m.PreambleEnabled());
    m.Click(D::UserPreamble, true);
    EXPECT_FALSE(m.Checked(D::VmrHeader));
    // With neither header checked, clearing the preamble's box also empties its text and disables
    // the edit.
    m.Click(D::UserPreamble, false);
    EXPECT_EQ(m.Preamble(), "");
    EXPECT_FALSE(m.PreambleEnabled());
}

// In AsciiFile mode HfDepth1 is disabled but stays checked. ClearAll clears everything except
// HfEchoStrength and also empties the preamble, so the example shrinks to that item's "-023,".
TEST(DepthFormatModel, ClearAllKeepsEchoStrengthAndAsciiModeDisablesDepths) {
    DepthStringItems items = Only({D::HfMux, D::LfMux, D::HfEchoStrength, D::Time, D::Milliseconds, D::HfDepth1,
                                   D::UserPreamble});
    items.preamble = "X";
    DepthFormatModel m(items, DepthFormatMode::AsciiFile);
    EXPECT_FALSE(m.Enabled(D::HfDepth1));
    EXPECT_TRUE(m.Checked(D::HfDepth1));  // kept and passed back
    EXPECT_TRUE(m.Enabled(D::HfDepth2));
    m.ClearAll();
    EXPECT_FALSE(m.Checked(D::HfMux));
    EXPECT_FALSE(m.Checked(D::LfMux));
    EXPECT_FALSE(m.Checked(D::Time));
    EXPECT_TRUE(m.Checked(D::HfEchoStrength));
    EXPECT_EQ(m.Preamble(), "");
    EXPECT_FALSE(m.Enabled(D::Milliseconds));
    EXPECT_FALSE(m.Enabled(D::LfDepth3));
    EXPECT_FALSE(m.PreambleEnabled());
    EXPECT_EQ(m.Example(), "-023,");
}

// A preamble of up to 16 printable ASCII characters passes, and so does an empty one; 17
// characters, non-ASCII bytes or a tab give an error.
TEST(DepthFormatModel, PreambleChecks) {
    DepthStringItems items;
    for (const auto& [text, ok] : {std::pair{"0123456789ABCDEF", true}, std::pair{"0123456789ABCDEFG", false},
                                   std::pair{"caf\xc3\xa9", false}, std::pair{"a\tb", false}, std::pair{"", true}}) {
        items.preamble = text;
        EXPECT_EQ(!DepthFormatModel(items, DepthFormatMode::Sounder).PreambleError().has_value(), ok) << text;
    }
    EXPECT_EQ(DepthItemControlId(D::LfMux), 1154);
    EXPECT_EQ(DepthItemControlId(D::Checksum), 1163);
    EXPECT_TRUE(DepthItemHidden(D::TideLatency));
    EXPECT_FALSE(DepthItemHidden(D::Heave));
}

// Contrast runs from 0 to 6. A line step moves by 1 within the range, a page step goes to the end,
// the thumb position is clamped (9 → 6), and any other action leaves the value unchanged.
TEST(DisplayDialogs, ContrastScrollActions) {
    EXPECT_EQ(ContrastAfter(ScrollAction::LineRight, 6, 0), 6);
    EXPECT_EQ(ContrastAfter(ScrollAction::LineLeft, 0, 0), 0);
    EXPECT_EQ(ContrastAfter(ScrollAction::LineRight, 2, 0), 3);
    EXPECT_EQ(ContrastAfter(ScrollAction::PageLeft, 4, 0), 0);
    EXPECT_EQ(ContrastAfter(ScrollAction::PageRight, 1, 0), 6);
    EXPECT_EQ(ContrastAfter(ScrollAction::Thumb, 1, 5), 5);
    EXPECT_EQ(ContrastAfter(ScrollAction::Thumb, 1, 9), 6);
    EXPECT_EQ(ContrastAfter(ScrollAction::Other, 3, 0), 3);
}

// With these flags the LF carrier mode is unavailable. The first Test keeps the settings shown
// when the dialog opened, and Cancel restores them; a contrast changed in the meantime by another
// dialog is not rolled back.
TEST(DisplayDialogs, TestThenCancelRestoresExactly) {
    DisplaySettings view;
    view.mode = display_mode::kPaletteTest;
    view.paletteTestMode = display_mode::kStacked;
    view.colour = true;
    view.contrast = 2;
    const DisplaySettings before = view;
    DisplaySettingsModel m(view, true, false);
    EXPECT_EQ(m.Mode(), display_mode::kStacked);  // the mode chosen before, with Palette Test
    EXPECT_TRUE(m.PaletteTest());
    EXPECT_FALSE(m.ModeEnabled(display_mode::kLfCarrier));
    EXPECT_TRUE(m.ModeEnabled(display_mode::kHfCarrier));

    m.ChooseMode(display_mode::kHfOnly);
    m.SetPaletteTest(false);
    m.SetBox(DisplayBox::ReverseVideo, true);
    m.Test(view);
    EXPECT_EQ(view.mode, display_mode::kHfOnly);
    EXPECT_TRUE(view.reverseVideo);
    m.ChooseMode(display_mode::kLfOnly);
    m.Test(view);  // the values kept at the first Test stay
    view.contrast = 5;  // changed meanwhile by the Contrast dialog
    m.Cancel(view);
    DisplaySettings expected = before;
    expected.contrast = 5;
    EXPECT_EQ(view, expected);
}

// Scope HF and the carrier modes disable the boxes, kNone disables them, and Stacked and HF Only
// enable them. Scope Dual keeps whatever state the previous mode left. Accepting with Palette Test
// on stores kPaletteTest and keeps the chosen mode as paletteTestMode.
TEST(DisplayDialogs, BoxesFollowTheMode) {
    DisplaySettings view;
    view.mode = display_mode::kScopeHf;
    EXPECT_FALSE(DisplaySettingsModel(view, true, true).BoxesEnabled());
    view.mode = display_mode::kHfCarrier;  // carrier modes at opening too
    EXPECT_FALSE(DisplaySettingsModel(view, true, true).BoxesEnabled());
    view.mode = display_mode::kScopeDual;
    DisplaySettingsModel m(view, true, true);
    EXPECT_TRUE(m.BoxesEnabled());
    for (const auto& [mode, enabled] : {std::pair{display_mode::kNone, false}, std::pair{display_mode::kScopeDual, false},
                                        std::pair{display_mode::kStacked, true}, std::pair{display_mode::kScopeDual, true},
                                        std::pair{display_mode::kLfCarrier, false}, std::pair{display_mode::kHfOnly, true}}) {
        m.ChooseMode(mode);
        EXPECT_EQ(m.BoxesEnabled(), enabled) << mode;
    }
    m.SetPaletteTest(true);
    m.Accept(view);
    EXPECT_EQ(view.mode, display_mode::kPaletteTest);
    EXPECT_EQ(view.paletteTestMode, display_mode::kHfOnly);
}

// The first argument picks m, ft or fm. The strength reads "n/a" when the fourth argument is 2 or
// when the channel is off, which also shows "OFF" as its depth.
TEST(DisplayDialogs, DepthsDisplayRows) {
    EXPECT_EQ(DepthsDisplayRow(0, true, "12.34", 0, -23), (DepthsRow{"12.34 m", "-23 dB"}));
    EXPECT_EQ(DepthsDisplayRow(1, true, "40.5", 2, -23), (DepthsRow{"40.5 ft", "n/a"}));
    EXPECT_EQ(DepthsDisplayRow(2, true, "6.7", 0, 0), (DepthsRow{"6.7 fm", "0 dB"}));
    EXPECT_EQ(DepthsDisplayRow(0, false, "12.34", 0, -23), (DepthsRow{"OFF", "n/a"}));
}

}  // namespace
}  // namespace velmora
