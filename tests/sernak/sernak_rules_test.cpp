// The pure rules of Sernak: the search order and its texts, the COM3
// settings, command names, menu enabling and check marks, the profile.

#include "sernak/core/sernak_commands.h"
#include "sernak/core/sernak_menu.h"
#include "serial/link_search.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora::test {
namespace {

// Reading the expected indices: the first 24 attempts all use 8 data bits and stop code 0, falling
// from 38400 to 300 baud. Each baud tries parity codes 2, 1 and 0 in turn, so index 3 is already
// 19200. That gives 8 bauds times 3 parities per group.
TEST(LinkSearch, SeventyTwoAttemptsInTheirOrder) {
    const auto order = SearchOrder(3);
    // Three groups of 24 make 72. SearchOrder(1) gives 24, so the argument decides how many of
    // these groups are produced.
    ASSERT_EQ(order.size(), 72u);
    EXPECT_EQ(order[0], (LineSettings{38400, 8, 2, 0}));
    EXPECT_EQ(order[1], (LineSettings{38400, 8, 1, 0}));
    EXPECT_EQ(order[2], (LineSettings{38400, 8, 0, 0}));
    EXPECT_EQ(order[3], (LineSettings{19200, 8, 2, 0}));
    EXPECT_EQ(order[23], (LineSettings{300, 8, 0, 0}));
    // The second group starts again at 38400 even, now with 7 data bits and stop code 1. The third
    // group, from index 48, uses 7 data bits and stop code 2, ending at 300 with no parity.
    EXPECT_EQ(order[24], (LineSettings{38400, 7, 2, 1}));
    EXPECT_EQ(order[48], (LineSettings{38400, 7, 2, 2}));
    EXPECT_EQ(order[71], (LineSettings{300, 7, 0, 2}));
    EXPECT_EQ(SearchOrder(1).size(), 24u);
    // Putting every attempt into a set of tuples catches repeats: any duplicate would leave fewer
    // than 72 members.
    std::set<std::tuple<int, int, int, int>> distinct;
    for (const auto& s : order) distinct.insert({s.baud, s.dataBits, s.parity, s.stopCode});
    EXPECT_EQ(distinct.size(), 72u);
}

// From these cases, parity code 0 prints none, 1 odd and 2 even. Stop code 0 prints 1 stop, while
// codes 1 and 2 both print 2 stop. A baud outside the search list, such as 57600, prints as
// unknown.
TEST(LinkSearch, TestingTexts) {
    const struct {
        LineSettings settings;
        const char* text;
    } cases[] = {
        {{38400, 8, 2, 0}, "Testing 38400, even, 8 data, 1 stop..."},
        {{9600, 8, 1, 0}, "Testing 9600, odd, 8 data, 1 stop..."},
        {{300, 7, 0, 2}, "Testing 300, none, 7 data, 2 stop..."},
        {{1200, 7, 2, 1}, "Testing 1200, even, 7 data, 2 stop..."},
        {{57600, 8, 0, 0}, "Testing unknown, none, 8 data, 1 stop..."},
    };
    for (const auto& c : cases) EXPECT_EQ(TestingText(c.settings), c.text);
}

// The second argument lands in the parity field unchanged. The third picks the framing: 0 gives 8
// data bits with stop code 0, and both 1 and 3 give 7 data bits with stop code 2.
TEST(LinkSearch, ComThreeSettingsByDataFormat) {
    EXPECT_EQ(Com3LineSettings(9600, 1, 0), (LineSettings{9600, 8, 1, 0}));
    EXPECT_EQ(Com3LineSettings(38400, 2, 1), (LineSettings{38400, 7, 2, 2}));
    EXPECT_EQ(Com3LineSettings(4800, 0, 3), (LineSettings{4800, 7, 0, 2}));
}

// Menu and item texts are lowercased and joined by hyphens. Spaces become hyphens, the apostrophe
// and the colon are dropped, and ": " yields a single hyphen. An empty menu text leaves only the
// item part.
TEST(SernakCommands, NamesFollowTheMenus) {
    EXPECT_EQ(CommandName("Units", "Feet"), "units-feet");
    EXPECT_EQ(CommandName("TVG", "Bottom Ref'd"), "tvg-bottom-refd");
    EXPECT_EQ(CommandName("Formats", "ISAH: Velmora"), "formats-isah-velmora");
    EXPECT_EQ(CommandName("", "Set Time"), "set-time");
    const struct {
        const char* name;
        MenuItem item;
        ChangeGroup group;
        int value;
    } cases[] = {
        {"units-feet", MenuItem::UnitsFeet, ChangeGroup::Units, 1},
        {"tvg-40logr", MenuItem::Tvg40LogR, ChangeGroup::Tvg, 2},
        {"sync-mode-internal", MenuItem::SyncInternal, ChangeGroup::SyncMode, 0},
        {"set-time", MenuItem::SetTime, ChangeGroup::SetTime, 0},
        {"formats-serial-to-bcd-lf", MenuItem::Format13, ChangeGroup::DepthLog, 13},
        {"formats-digitrace-cm", MenuItem::Format6, ChangeGroup::DepthLog, 6},
        {"logging-rate-10-second", MenuItem::LogRate7, ChangeGroup::LogRate, 7},
        {"primary-channel-lf", MenuItem::PrimaryLf, ChangeGroup::PrimaryChannel, 1},
        {"pinger-mode-on", MenuItem::PingerOn, ChangeGroup::PingerMode, 1},
        {"print-setup-on-recorder", MenuItem::PrintSetup, ChangeGroup::PrintSetup, 0},
    };
    // Each name must resolve to a command carrying its menu item, its change group and the value
    // it sends. The value follows the item's position in its group, for example Format13 sends 13
    // and LogRate7 sends 7.
    for (const auto& c : cases) {
        const DirectCommand* command = FindDirectCommand(c.name);
        ASSERT_NE(command, nullptr) << c.name;
        EXPECT_EQ(command->item, c.item) << c.name;
        EXPECT_EQ(command->group, c.group) << c.name;
        EXPECT_EQ(command->value, c.value) << c.name;
    }
    EXPECT_EQ(FindDirectCommand("formats-configurable"), nullptr);  // has its dialog
    // Rescan and identification are direct commands too, though neither belongs to a choice group
    // with a value.
    ASSERT_NE(FindDirectCommand("rescan-sounder-setup"), nullptr);
    ASSERT_NE(FindDirectCommand("identification"), nullptr);
    std::set<std::string> names;
    // insert().second is false for a name already seen, so every command name in the table must be
    // unique.
    for (const auto& c : DirectCommands()) EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_EQ(names.size(), 38u);  // 13 formats, 8 rates, 2+3+2+2+4 choices, time, print, rescan, identification
}

// The items enabled for a state, in menu order.
std::set<MenuItem> EnabledItems(const MenuState& state) {
    // Only entries of kind Item are tested, so menus, submenus and end markers are skipped. A
    // std::set orders by MenuItem value, so the comparison is by contents, not by where an item
    // sits in the layout.
    std::set<MenuItem> on;
    for (const auto& e : MenuLayout()) {
        if (e.kind == MenuEntry::Kind::Item && MenuEnabled(e.item, state)) on.insert(e.item);
    }
    return on;
}

TEST(SernakMenu, LowFlagWordZeroLeavesTheBasicCommands) {
    // With every bit of the fourth field clear, bit 0x0001 is clear too, which keeps COM4. What
    // remains is the file, port, time, units, upgrade and help commands, formats 0 to 11 and the
    // eight log rates. No printer, sounding, multiplexer or pinger item is enabled.
    MenuState s{0, true, 0x0000, 0x0000, true, true, false};
    std::set<MenuItem> want = {MenuItem::Load, MenuItem::Save, MenuItem::Exit, MenuItem::Rescan, MenuItem::PcPort,
                               MenuItem::Com1, MenuItem::Com2, MenuItem::Com3, MenuItem::Com4, MenuItem::SetTime,
                               MenuItem::SetDate, MenuItem::UnitsMeters, MenuItem::UnitsFeet, MenuItem::UnitsFathoms,
                               MenuItem::DownloadTag, MenuItem::InitializeNvm, MenuItem::ProgramPs,
                               MenuItem::ProgramTx, MenuItem::VerifyTx, MenuItem::Identification, MenuItem::About};
    // These loops assume the enumerators from Format0 to Format11, and from LogRate0 to LogRate7,
    // have consecutive values.
    for (int i = 0; i <= 11; ++i) want.insert(static_cast<MenuItem>(static_cast<int>(MenuItem::Format0) + i));
    for (int i = 0; i <= 7; ++i) want.insert(static_cast<MenuItem>(static_cast<int>(MenuItem::LogRate0) + i));
    EXPECT_EQ(EnabledItems(s), want);
}

TEST(SernakMenu, EnablingRules) {
    // full sets bit 0x0001 of the third field, which the cases show gates Format13. In the fourth
    // field, 0x0010 alone enables the printer banners, 0x0020 gates the HF multiplexer and 0x8000
    // gates the pinger. The cases also show that a false second field disables units but keeps
    // rescan, identification and the Upgrades, and that a true seventh field disables downloads,
    // ports, rescan and units. A true eighth field allows only another download among the
    // Upgrades.
    const MenuState full{0, true, 0x0001, 0x8074, true, true, false};
    const struct {
        const char* what;
        MenuState state;
        MenuItem item;
        bool enabled;
    } cases[] = {
        {"everything", full, MenuItem::MultiplexerLf, true},
        {"serial to BCD", full, MenuItem::Format12, true},
        {"no BCD bit", {0, true, 0, 0x8074, true, true, false}, MenuItem::Format13, false},
        {"no COM4", {0, true, 0, 0x0075, true, true, false}, MenuItem::Com4, false},
        {"LF not fitted", {0, true, 0, 0x0074, false, true, false}, MenuItem::LfControls, false},
        {"LF not fitted, mux", {0, true, 0, 0x0074, false, true, false}, MenuItem::MultiplexerLf, false},
        {"no HF mux bit", {0, true, 0, 0x0054, true, true, false}, MenuItem::MultiplexerHf, false},
        {"banners need only the printer", {0, true, 0, 0x0010, true, true, false}, MenuItem::PrinterBanners, true},
        {"basic needs sounding setup", {0, true, 0, 0x0010, true, true, false}, MenuItem::PrinterBasic, false},
        {"pinger bit", full, MenuItem::PingerOn, true},
        {"no pinger bit", {0, true, 0, 0x0074, true, true, false}, MenuItem::PingerOff, false},
        {"old firmware: no units", {0, false, 0, 0x0074, true, true, false}, MenuItem::UnitsFeet, false},
        {"old firmware: rescan", {0, false, 0, 0x0074, true, true, false}, MenuItem::Rescan, true},
        {"old firmware: identification", {0, false, 0, 0x0074, true, true, false}, MenuItem::Identification, true},
        // Below 4.0 the version warning tells the operator to upgrade: the Upgrades stay usable.
        {"old firmware: download", {0, false, 0, 0x0074, true, true, false}, MenuItem::DownloadTag, true},
        {"old firmware: program PS", {0, false, 0, 0x0074, true, true, false}, MenuItem::ProgramPs, true},
        {"failed download: download again", {0, true, 0, 0x0074, true, true, false, true}, MenuItem::DownloadTag, true},
        {"failed download: no program PS", {0, true, 0, 0x0074, true, true, false, true}, MenuItem::ProgramPs, false},
        {"failed download: no init NVM", {0, true, 0, 0x0074, true, true, false, true}, MenuItem::InitializeNvm, false},
        {"busy: no download", {0, true, 0, 0x0074, true, true, true}, MenuItem::DownloadTag, false},
        {"no link: PC Port", {-1, false, 0, 0, false, false, false}, MenuItem::PcPort, true},
        {"no link: rescan", {-2, true, 0, 0x0074, true, true, false}, MenuItem::Rescan, false},
        {"busy: PC Port", {0, true, 0, 0x0074, true, true, true}, MenuItem::PcPort, false},
        {"busy: rescan", {0, true, 0, 0x0074, true, true, true}, MenuItem::Rescan, false},
        {"busy: units", {0, true, 0, 0x0074, true, true, true}, MenuItem::UnitsMeters, false},
        {"help contents", full, MenuItem::HelpContents, false},
    };
    // Each case's text is streamed with a failure, so a broken rule is named by its case.
    for (const auto& c : cases) EXPECT_EQ(MenuEnabled(c.item, c.state), c.enabled) << c.what;
}

// Each group's current value picks exactly one checked item. DepthLogFlag 12 checks Format12,
// Units 2 checks fathoms, TVG 3 checks bottom referenced and SyncModeFlag 1 checks external. Items
// outside these groups are never checked.
TEST(SernakMenu, CheckMarksFollowTheCurrentRecord) {
    SounderSetup c;
    c.DepthLogFlag = 12;
    c.LogRate = 3;
    c.Units = 2;
    c.TVG = 3;
    c.SyncModeFlag = 1;
    c.PingerModeFlag = 0;
    c.PrimaryChannel = 1;
    std::set<MenuItem> checked;
    for (const auto& e : MenuLayout()) {
        if (e.kind == MenuEntry::Kind::Item && MenuChecked(e.item, c)) checked.insert(e.item);
    }
    EXPECT_EQ(checked, (std::set<MenuItem>{MenuItem::Format12, MenuItem::LogRate3, MenuItem::UnitsFathoms,
                                           MenuItem::TvgBottomRefd, MenuItem::SyncExternal, MenuItem::PingerOff,
                                           MenuItem::PrimaryLf}));
}

// Menu and Submenu entries open a level and EndMenu closes one. The depth must never go negative
// and must end at 0, so every open is closed. Menu texts met at depth 0 are the top-level menus.
TEST(SernakMenu, LayoutAndPrompts) {
    std::vector<std::string> top;
    int depth = 0;
    for (const auto& e : MenuLayout()) {
        if (e.kind == MenuEntry::Kind::Menu) {
            if (depth == 0) top.emplace_back(e.text);
            ++depth;
        } else if (e.kind == MenuEntry::Kind::Submenu) {
            ++depth;
        } else if (e.kind == MenuEntry::Kind::EndMenu) {
            --depth;
        }
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(top, (std::vector<std::string>{"&File", "Operational", "Com Ports", "Depth Logging", "&Setup",
                                             "&Upgrades", "&Help"}));
    // Some items carry status-line prompts, compared verbatim, while format and units items return
    // an empty prompt.
    EXPECT_EQ(MenuPrompt(MenuItem::Rescan), "Rescan the sounder for all it's setup parameters.");
    EXPECT_EQ(MenuPrompt(MenuItem::Com4), "Setup the 740 Echosounder's COM4.");
    EXPECT_EQ(MenuPrompt(MenuItem::Format7), "");
    EXPECT_EQ(MenuPrompt(MenuItem::UnitsFathoms), "");
}

}  // namespace
}  // namespace velmora::test
