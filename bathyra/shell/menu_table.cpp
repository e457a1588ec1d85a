/*
 * Builds Bathyra's menu bar, toolbar and prompt tables as plain data for the frame to turn into Qt
 * objects. Menu items and prompts share the command identifiers, and the Depth Log items and their
 * prompts use the same mapping, kDepthLogNone plus the format code, so PromptFor can reverse it.
 * PromptFor looks in the fixed table first and then in the depth-log range.
 */
#include "bathyra/shell/menu_table.h"

#include "bathyra/core/command_ids.h"
#include "bathyra/core/sounder_commands.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

// Items carry an identifier and no children; separators and submenus carry identifier 0 and are
// told apart by kind.
MenuNode Item(std::string text, int id) { return {MenuNode::Kind::Item, std::move(text), id, {}}; }
MenuNode Separator() { return {MenuNode::Kind::Separator, {}, 0, {}}; }
MenuNode Submenu(std::string text, std::vector<MenuNode> children) {
    return {MenuNode::Kind::Submenu, std::move(text), 0, std::move(children)};
}

// Example: format code 3 gives kDepthLogNone + 3, and code 0 gives the None item's identifier
// itself.
int DepthLogCommand(std::uint32_t code) { return command_id::kDepthLogNone + static_cast<int>(code); }

// The prompt names the format as the menu does, with "none" in lower case
// and no blank after a colon ("ISAH:Velmora").
std::string DepthLogPromptName(std::uint32_t code) {
    // Code 0 is not passed to DepthLogName; it is spelled in lower case here.
    if (code == 0) {
        return "none";
    }
    std::string name(DepthLogName(code));
    // Each erase removes the blank after a colon and the search resumes at that colon, now
    // followed by text, so "A: B: C" becomes "A:B:C".
    for (std::size_t at = name.find(": "); at != std::string::npos; at = name.find(": ", at)) {
        name.erase(at + 1, 1);
    }
    return name;
}

struct FixedPrompt {
    int id;
    std::string_view prompt;
    std::string_view tooltip;
};

// Each entry holds the status-bar prompt and then the tooltip. The declared size of 23 equals the
// entries listed, so adding a prompt means raising it.
constexpr std::array<FixedPrompt, 23> kPrompts = {{
    // The configuration commands carry no prompt text of their own; these say
    // what the commands do.
    {command_id::kLoadConfig, "Load a sounder configuration file", "Load Config"},
    {command_id::kSaveConfig, "Save the sounder setup to a configuration file", "Save Config"},
    {command_id::kThreeMinuteCheck, "Remote control: apply the configuration file whenever it changes",
     "3 Minute Check"},
    {command_id::kCheckForSounder, "Check the SCSI bus for the sounder", "Check SCSI for sounder"},
    {command_id::kStartLine, "Start Record Line Data", "Start Record Line Data"},
    {command_id::kEndLine, "End recording of Line Data", "End recording of Line Data"},
    {command_id::kUnitsMetres, "Set working units to metres", "Units=meters"},
    {command_id::kUnitsFeet, "Set working units to feet", "Units=feet"},
    {command_id::kUnitsFathoms, "Set working units to fathoms", "Units=fathoms"},
    {command_id::kTvgOff, "Turn TVG off", "TVG off"},
    {command_id::kTvg20LogR, "Set TVG = 20logR", "TVG=20logR"},
    {command_id::kTvg40LogR, "Set TVG = 40logR", "TVG=40logR"},
    {command_id::kTvgBottomReferenced, "Set TVG = Bottom referenced", "TVG=bottom ref'd"},
    {command_id::kPrimaryHf, "Set Primary Channel = HF", "Primary Channel = HF"},
    {command_id::kPrimaryLf, "Set Primary Channel = LF", "Primary Channel = LF"},
    {command_id::kSyncInternal, "Set sync mode to internal", "Sync mode = internal"},
    {command_id::kSyncExternal, "Set sync mode to external", "Sync mode = external"},
    {command_id::kFixMark, "Initiate Event Mark", "Event Mark"},
    {command_id::kBlankScreen, "Blank display screen", "Blank Screen"},
    // The framework's own commands.
    {command_id::kAppExit, "Quit the application", "Exit"},
    {command_id::kAppAbout, "Display program information and version number", "About"},
    {frame_command::kViewToolbar, "Show or hide the toolbar", "Toggle ToolBar"},
    {frame_command::kViewStatusBar, "Show or hide the status bar", "Toggle StatusBar"},
}};

}  // namespace

std::vector<MenuNode> BathyraMenuBar() {
    // The submenu lists None and then codes 2 through kLastDepthLogCode; code 1 gets no menu item.
    std::vector<MenuNode> depthLog = {Item("None", command_id::kDepthLogNone)};
    for (std::uint32_t code = 2; code <= kLastDepthLogCode; ++code) {
        depthLog.push_back(Item(std::string(DepthLogName(code)), DepthLogCommand(code)));
    }
    // The order here is the bar's order, left to right; Fix Mark and Blank Screen are items on the
    // bar itself rather than in a submenu.
    return {
        Submenu("&File", {Item("Load Config", command_id::kLoadConfig), Item("Save Config", command_id::kSaveConfig),
                          Separator(), Item("E&xit", command_id::kAppExit)}),
        Submenu("&Sounder", {Item("Check for Sounder", command_id::kCheckForSounder)}),
        Submenu("&Display", {Item("&Toolbar", frame_command::kViewToolbar),
                             Item("&Status Bar", frame_command::kViewStatusBar)}),
        Submenu("&Record", {Item("Start Line", command_id::kStartLine), Item("End Line", command_id::kEndLine)}),
        Submenu("Set&up",
                {
                    Submenu("Working Units", {Item("Metres", command_id::kUnitsMetres),
                                              Item("Feet", command_id::kUnitsFeet),
                                              Item("Fathoms", command_id::kUnitsFathoms)}),
                    Submenu("TVG", {Item("Off", command_id::kTvgOff), Item("20logR", command_id::kTvg20LogR),
                                    Item("40logR", command_id::kTvg40LogR),
                                    Item("Bottom Ref'd", command_id::kTvgBottomReferenced)}),
                    Submenu("Sync Mode", {Item("Internal", command_id::kSyncInternal),
                                          Item("External", command_id::kSyncExternal)}),
                    Submenu("Primary Channel",
                            {Item("HF", command_id::kPrimaryHf), Item("LF", command_id::kPrimaryLf)}),
                    Separator(),
                    Submenu("740 Serial...", {Submenu("Depth Log", std::move(depthLog))}),
                    Separator(),
                    Item("3 Minute Check", command_id::kThreeMinuteCheck),
                }),
        Item("Fix &Mark", command_id::kFixMark),
        Item("&Blank Screen", command_id::kBlankScreen),
        Submenu("&Help", {Item("&About Bathyra...", command_id::kAppAbout)}),
    };
}

std::vector<int> BathyraToolbar() {
    // A 0 between each pair of the five buttons puts a separator between every two of them.
    return {command_id::kAppExit,     0, command_id::kThreeMinuteCheck, 0, command_id::kBlankScreen, 0,
            command_id::kFixMark,     0, command_id::kAppAbout};
}

std::optional<CommandPrompt> PromptFor(int commandId) {
    // A fixed entry wins over the depth-log range; the search is linear.
    for (const FixedPrompt& p : kPrompts) {
        if (p.id == commandId) {
            return CommandPrompt{std::string(p.prompt), std::string(p.tooltip)};
        }
    }
    // Depth-log commands get the same text as prompt and tooltip, e.g. kDepthLogNone gives "Depth
    // log format = none".
    if (commandId >= command_id::kDepthLogNone && commandId <= command_id::kDepthLogLastFormat) {
        const auto code = static_cast<std::uint32_t>(commandId - command_id::kDepthLogNone);
        const std::string text = "Depth log format = " + DepthLogPromptName(code);
        return CommandPrompt{text, text};
    }
    // Any other identifier has neither prompt nor tooltip.
    return std::nullopt;
}

}  // namespace velmora
