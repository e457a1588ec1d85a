#include "bathyra/core/command_ids.h"
#include "bathyra/shell/menu_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velmora {
namespace {

using namespace command_id;

void Collect(const std::vector<MenuNode>& nodes, std::map<int, std::string>& items) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Item) {
            EXPECT_TRUE(items.emplace(node.id, node.text).second) << "identifier twice: " << node.id;
        }
        Collect(node.children, items);
    }
}

TEST(MenuTable, BuiltCommandsWithTheirIdentifiers) {
    std::map<int, std::string> items;
    Collect(BathyraMenuBar(), items);
    const std::map<int, std::string> expected = {
        {kLoadConfig, "Load Config"}, {kSaveConfig, "Save Config"},
        {kThreeMinuteCheck, "3 Minute Check"},
        {kAppExit, "E&xit"},          {kCheckForSounder, "Check for Sounder"},
        {59392, "&Toolbar"},          {59393, "&Status Bar"},
        {32789, "Metres"},            {32790, "Feet"},
        {32791, "Fathoms"},           {32792, "Off"},
        {32793, "20logR"},            {32794, "40logR"},
        {32795, "Bottom Ref'd"},      {32802, "Internal"},
        {32803, "External"},          {32796, "HF"},
        {32797, "LF"},                {32810, "None"},
        {32812, "ISAH: Velmora"},     {32813, "ISAH: Elac"},
        {32814, "Echotrac Format"},   {32815, "Digitrace Format [dm]"},
        {32816, "Digitrace Format [cm]"}, {32817, "Simrad EA200 (6 byte)"},
        {32818, "Simrad EA200 (7 byte)"}, {32819, "Deso 20"},
        {32820, "NMEA: SDDBT (HF)"},  {32821, "NMEA: SDDBT (LF)"},
        {32822, "Serial to BCD (HF)"}, {32823, "Serial to BCD (LF)"},
        {32829, "Fix &Mark"},         {32830, "&Blank Screen"},
        {kAppAbout, "&About Bathyra..."},
        {kStartLine, "Start Line"},   {kEndLine, "End Line"},
    };
    EXPECT_EQ(items, expected);
    const std::vector<MenuNode> bar = BathyraMenuBar();
    EXPECT_EQ(bar.back().text, "&Help");
}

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
    };
    for (const Case& c : cases) {
        const auto prompt = PromptFor(c.id);
        ASSERT_TRUE(prompt) << c.id;
        EXPECT_EQ(prompt->prompt, c.prompt) << c.id;
        EXPECT_EQ(prompt->tooltip, c.tooltip) << c.id;
    }
}

TEST(MenuTable, EveryToolbarButtonHasATooltip) {
    for (int id : BathyraToolbar()) {
        if (id != 0) {
            EXPECT_TRUE(PromptFor(id)) << id;
        }
    }
}

}  // namespace
}  // namespace velmora
