/*
 * Checks the shell's menu bar, toolbar, accelerator and prompt tables against fixed expectations.
 * Two recursive helpers walk the MenuNode tree: Collect gathers each item's identifier and text,
 * and Outline flattens a tree into one string that can be compared. The tests compare each
 * top-level menu's outline, the toolbar's identifier list and the key bindings. They then require
 * PromptFor to answer for every menu item and for every non-zero toolbar entry.
 */
#include "bathyra/core/command_ids.h"
#include "bathyra/shell/menu_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velmora {
namespace {

using namespace command_id;

// Walks the tree depth first and records each Item by identifier. Separators are skipped, but
// their children are still visited, as are a submenu's. A repeated identifier fails the test and
// the first text is kept, so the map's size counts distinct identifiers.
void Collect(const std::vector<MenuNode>& nodes, std::map<int, std::string>& items) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Item) {
            // emplace returns false in .second when the key is already present, which is what
            // marks a duplicate.
            EXPECT_TRUE(items.emplace(node.id, node.text).second) << "identifier twice: " << node.id;
        }
        // Recursion runs for every node kind, so items nested at any depth are collected.
        Collect(node.children, items);
    }
}

// The menu bar as text: "|" between items, "-" for a separator, submenus in brackets.
std::string Outline(const std::vector<MenuNode>& nodes) {
    std::string text;
    for (const MenuNode& node : nodes) {
        // The separator goes before every node except the first, so a list of one node gives no
        // leading or trailing "|".
        if (!text.empty()) text += "|";
        switch (node.kind) {
        case MenuNode::Kind::Separator: text += "-"; break;
        case MenuNode::Kind::Item: text += node.text + "=" + std::to_string(node.id); break;
        // Children are outlined recursively inside the brackets, so nested submenus, such as the
        // one under "740 Serial...", nest their brackets too.
        case MenuNode::Kind::Submenu: text += node.text + "[" + Outline(node.children) + "]"; break;
        }
    }
    return text;
}

TEST(MenuTable, EveryItemWithItsIdentifierAndSeparators) {
    std::map<int, std::string> items;
    Collect(BathyraMenuBar(), items);
    // 66 is the 62 identifiers from 32771 to 32832, each appearing once in the outlines below,
    // plus the four others: 57665, 59392, 59393 and 57664.
    EXPECT_EQ(items.size(), 66u);
    const std::vector<MenuNode> bar = BathyraMenuBar();
    const std::vector<std::string> expected = {
        "&File[Load Config=32771|Save Config=32772|-|Recorder Setup...=32773|-|E&xit=57665]",
        "&Sounder[Controls=32774|Hf=32775|Lf=32776|Range Setup=32777|Bar Check=32778|"
        "Multiplexer[HF=32779|LF=32780]|-|Check for Sounder=32781]",
        "&Display[Contrast=32782|-|Settings=32783|Event Annotation=32784|-|Depths=32785|-|&Toolbar=59392|"
        "&Status Bar=59393]",
        "&Record[Start Line=32786|End Line=32787|-|&Hardcopy=32788]",
        "Set&up[Working Units[Metres=32789|Feet=32790|Fathoms=32791]|TVG[Off=32792|20logR=32793|40logR=32794|"
        "Bottom Ref'd=32795]|Sync Mode[Internal=32802|External=32803]|Primary Channel[HF=32796|LF=32797]|-|"
        "Date=32798|Sync Time=32799|-|Event Marks=32800|SCSI Ping Rate=32801|Tracking Gate=32804|PingerMode=32805|"
        "740 Serial...[740 Com Ports[Com 1=32806|Com 2=32807|Com 3=32808|Com 4=32809]|Depth Log[None=32810|"
        "Configure=32811|ISAH: Velmora=32812|ISAH: Elac=32813|Echotrac Format=32814|Digitrace Format [dm]=32815|"
        "Digitrace Format [cm]=32816|Simrad EA200 (6 byte)=32817|Simrad EA200 (7 byte)=32818|Deso 20=32819|"
        "NMEA: SDDBT (HF)=32820|NMEA: SDDBT (LF)=32821|Serial to BCD (HF)=32822|Serial to BCD (LF)=32823]]|-|"
        "3 Minute Check=32824]",
        "Upgrades[Load Tag=32825|Initialize NVM=32826|Program PS=32827|Program Tx=32828]",
        "Fix &Mark=32829",
        "&Blank Screen=32830",
        "&Help[740 Identification=32831|Tech Support=32832|-|&About Bathyra...=57664]",
    };
    ASSERT_EQ(bar.size(), expected.size());
    for (std::size_t i = 0; i < bar.size(); ++i) {
        // Each top-level node is wrapped in a one-element vector, so a mismatch reports the single
        // menu that differs instead of the whole bar.
        EXPECT_EQ(Outline({bar[i]}), expected[i]);
    }
    // Only the two ends are checked: the last menu ("&Help") must be right aligned and the first
    // ("&File") must not.
    EXPECT_TRUE(bar.back().rightAligned);
    EXPECT_FALSE(bar.front().rightAligned);
}

TEST(MenuTable, ToolbarAndAccelerators) {
    // The zeros are plain list entries here. The prompt test below exempts them from needing a
    // prompt.
    EXPECT_EQ(BathyraToolbar(), (std::vector<int>{57665, 0, 32774, 32775, 32776, 32777, 32778, 0, 32824, 0, 32830, 0,
                                                  32829, 0, 57664, 0, 57669}));
    std::map<std::string, int> keys;
    // Keyed by the key text, so two bindings on the same keys would collapse into one entry and
    // lower the count checked next.
    for (const Accelerator& a : BathyraAccelerators()) keys[std::string(a.keys)] = a.id;
    // Sixteen distinct key texts, of which only three are checked by name.
    EXPECT_EQ(keys.size(), 16u);
    EXPECT_EQ(keys["Alt+Backspace"], 57643);
    EXPECT_EQ(keys["Shift+F1"], 57669);
    EXPECT_EQ(keys["F1"], 57670);
    for (const auto& [text, id] : keys) {
        // No key binding may target an identifier in the 32771 to 32832 range that the menu items
        // use.
        EXPECT_TRUE(id < 32771 || id > 32832) << text;
    }
}

// Spot-checks the prompt and tooltip strings for a sample of identifiers. The strings are compared
// exactly, character for character, so any edit to the table text must be repeated here.
TEST(MenuTable, PromptsAndTooltips) {
    struct Case {
        int id;
        const char* prompt;
        const char* tooltip;
    };
    const Case cases[] = {
        {32781, "Check the SCSI bus for the sounder", "Check SCSI for sounder"},
        {32786, "Start Record Line Data", "Start Record Line Data"},
        {32787, "End recording of Line Data", "End recording of Line Data"},
        {32789, "Set working units to metres", "Units=meters"},
        {32791, "Set working units to fathoms", "Units=fathoms"},
        {32795, "Set TVG = Bottom referenced", "TVG=bottom ref'd"},
        {32797, "Set Primary Channel = LF", "Primary Channel = LF"},
        {32803, "Set sync mode to external", "Sync mode = external"},
        {32810, "Depth log format = none", "Depth log format = none"},
        {32812, "Depth log format = ISAH:Velmora", "Depth log format = ISAH:Velmora"},
        {32820, "Depth log format = NMEA:SDDBT (HF)", "Depth log format = NMEA:SDDBT (HF)"},
        {32829, "Initiate Event Mark", "Event Mark"},
        {32830, "Blank display screen", "Blank Screen"},
        {32773, "Thermal Recorder Setup", "Thermal Recorder Setup"},
        {32774, "Open main sounder controls dialog box", "Open Controls dialog"},
        {32777, "Open Range Setup dialob box", "Open Range Setup"},
        {32780, "LF Multiplexer Setup and Depth Displays", "Open LF Multplexer"},
        {32785, "Open Depths Display dialogue box", "Open Depth Displays"},
        {32788, "Toggle thermal recording on/off", "Toggle thermal recording"},
        {32800, "Set up timebased event marks", "Timebased event marks"},
        {32805, "Pinger mode toggle and skew adjust", "Pinger mode adjustments"},
        {32807, "Configure COM2 for peripheral device", "Configure COM2"},
        {32808, "Configure COM3 for datalogger interface", "Configure COM3"},
        {32811, "Depth log format = Configure", "Depth log format = Configure"},
        {32827, "Program firmware permenantly into sounder", "Program PS"},
        {32831, "Display sounder ID information", "Display sounder details"},
        {32832, "Tech support contact info", "Tech support contact info"},
    };
    for (const Case& c : cases) {
        const auto prompt = PromptFor(c.id);
        // ASSERT ends the test at the first identifier without an entry, because the next two
        // lines dereference the result.
        ASSERT_TRUE(prompt) << c.id;
        EXPECT_EQ(prompt->prompt, c.prompt) << c.id;
        EXPECT_EQ(prompt->tooltip, c.tooltip) << c.id;
    }
}

// Uses the same depth-first walk as Collect, but requires PromptFor to find an entry for each
// item, naming the item's text on failure.
void ExpectPrompts(const std::vector<MenuNode>& nodes) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Item) {
            EXPECT_TRUE(PromptFor(node.id)) << node.text;
        }
        ExpectPrompts(node.children);
    }
}

TEST(MenuTable, EveryItemAndButtonHasAPromptAndTooltip) {
    ExpectPrompts(BathyraMenuBar());
    for (int id : BathyraToolbar()) {
        // Zero entries are not looked up, since they are exempt from needing a prompt.
        if (id != 0) {
            EXPECT_TRUE(PromptFor(id)) << id;
        }
    }
}

}  // namespace
}  // namespace velmora
