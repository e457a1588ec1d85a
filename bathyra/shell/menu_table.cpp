#include "bathyra/shell/menu_table.h"

#include "bathyra/core/command_ids.h"
#include "bathyra/core/sounder_commands.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

MenuNode Item(std::string text, int id) { return {MenuNode::Kind::Item, std::move(text), id, {}}; }
MenuNode Separator() { return {MenuNode::Kind::Separator, {}, 0, {}}; }
MenuNode Submenu(std::string text, std::vector<MenuNode> children) {
    return {MenuNode::Kind::Submenu, std::move(text), 0, std::move(children)};
}

int DepthLogCommand(std::uint32_t code) { return command_id::kDepthLogNone + static_cast<int>(code); }

// The prompt names the format as the menu does, with "none" in lower case
// and no blank after a colon ("ISAH:Velmora").
std::string DepthLogPromptName(std::uint32_t code) {
    if (code == 0) {
        return "none";
    }
    std::string name(DepthLogName(code));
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

constexpr FixedPrompt kPrompts[] = {
    // The configuration commands carry no prompt text of their own; these say
    // what the commands do.
    {command_id::kLoadConfig, "Load a sounder configuration file", "Load Config"},
    {command_id::kSaveConfig, "Save the sounder setup to a configuration file", "Save Config"},
    {command_id::kThreeMinuteCheck, "Remote control: apply the configuration file whenever it changes",
     "3 Minute Check"},
    {command_id::kRecorderSetup, "Thermal Recorder Setup", "Thermal Recorder Setup"},
    {command_id::kControls, "Open main sounder controls dialog box", "Open Controls dialog"},
    {command_id::kHf, "Open HF Controls dialog box", "Open HF Controls"},
    {command_id::kLf, "Open LF Controls dialog box", "Open LF Controls"},
    {command_id::kRangeSetup, "Open Range Setup dialob box", "Open Range Setup"},
    {command_id::kBarCheck, "Open Bar Check dialog box", "Open BarCheck"},
    {command_id::kHfMultiplexer, "HF Multiplexer Setup and Depth Displays", "Open HF Multplexer"},
    {command_id::kLfMultiplexer, "LF Multiplexer Setup and Depth Displays", "Open LF Multplexer"},
    {command_id::kCheckForSounder, "Check the SCSI bus for the sounder", "Check SCSI for sounder"},
    {command_id::kContrast, "Adjust display contrast", "Adjust display contrast"},
    {command_id::kDisplaySettings, "Adjust display settings", "Adjust display settings"},
    {command_id::kEventAnnotation, "Setup event annotation on the display", "Setup event annotation"},
    {command_id::kDepths, "Open Depths Display dialogue box", "Open Depth Displays"},
    {command_id::kStartLine, "Start Record Line Data", "Start Record Line Data"},
    {command_id::kEndLine, "End recording of Line Data", "End recording of Line Data"},
    {command_id::kHardcopy, "Toggle thermal recording on/off", "Toggle thermal recording"},
    {command_id::kUnitsMetres, "Set working units to metres", "Units=meters"},
    {command_id::kUnitsFeet, "Set working units to feet", "Units=feet"},
    {command_id::kUnitsFathoms, "Set working units to fathoms", "Units=fathoms"},
    {command_id::kTvgOff, "Turn TVG off", "TVG off"},
    {command_id::kTvg20LogR, "Set TVG = 20logR", "TVG=20logR"},
    {command_id::kTvg40LogR, "Set TVG = 40logR", "TVG=40logR"},
    {command_id::kTvgBottomReferenced, "Set TVG = Bottom referenced", "TVG=bottom ref'd"},
    {command_id::kPrimaryHf, "Set Primary Channel = HF", "Primary Channel = HF"},
    {command_id::kPrimaryLf, "Set Primary Channel = LF", "Primary Channel = LF"},
    {command_id::kDate, "Set date", "Date"},
    {command_id::kSyncTime, "Sync sounder time to PC", "Sync sounder time to PC"},
    {command_id::kEventMarks, "Set up timebased event marks", "Timebased event marks"},
    {command_id::kScsiPingRate, "Set SCSI controlled sounder ping rate", "Set ping rate"},
    {command_id::kSyncInternal, "Set sync mode to internal", "Sync mode = internal"},
    {command_id::kSyncExternal, "Set sync mode to external", "Sync mode = external"},
    {command_id::kTrackingGate, "Set tracking gate", "Tracking Gate"},
    {command_id::kPingerMode, "Pinger mode toggle and skew adjust", "Pinger mode adjustments"},
    {command_id::kCom1, "Configure COM1 for peripheral device", "Configure COM1"},
    {command_id::kCom2, "Configure COM2 for peripheral device", "Configure COM2"},
    {command_id::kCom3, "Configure COM3 for datalogger interface", "Configure COM3"},
    {command_id::kCom4, "Configure COM4 for peripheral device", "Configure COM4"},
    {command_id::kLoadTag, "Load MPM firmware file", "Load Tag"},
    {command_id::kInitializeNvm, "Initialize non-volatile memory to defaults", "Init NVM to defaults"},
    {command_id::kProgramPs, "Program firmware permenantly into sounder", "Program PS"},
    {command_id::kProgramTx, "Program Transmitter control data into memory", "Program Tx"},
    {command_id::kFixMark, "Initiate Event Mark", "Event Mark"},
    {command_id::kBlankScreen, "Blank display screen", "Blank Screen"},
    {command_id::kIdentification, "Display sounder ID information", "Display sounder details"},
    {command_id::kTechSupport, "Tech support contact info", "Tech support contact info"},
    // The framework's own commands.
    {command_id::kAppExit, "Quit the application", "Exit"},
    {command_id::kAppAbout, "Display program information and version number", "About"},
    {frame_command::kViewToolbar, "Show or hide the toolbar", "Toggle ToolBar"},
    {frame_command::kViewStatusBar, "Show or hide the status bar", "Toggle StatusBar"},
    {frame_command::kContextHelp, "Display help for clicked on buttons, menus and windows", "Help"},
    {frame_command::kHelp, "List Help topics", "Help Topics"},
    {frame_command::kNew, "Create a new document", "New"},
    {frame_command::kOpen, "Open an existing document", "Open"},
    {frame_command::kSave, "Save the active document", "Save"},
    {frame_command::kPrint, "Print the active document", "Print"},
    {frame_command::kUndo, "Undo the last action", "Undo"},
    {frame_command::kCut, "Cut the selection and put it on the Clipboard", "Cut"},
    {frame_command::kCopy, "Copy the selection and put it on the Clipboard", "Copy"},
    {frame_command::kPaste, "Insert Clipboard contents", "Paste"},
    {frame_command::kNextPane, "Switch to the next window pane", "Next Pane"},
    {frame_command::kPreviousPane, "Switch back to the previous window pane", "Previous Pane"},
};

}  // namespace

std::vector<MenuNode> BathyraMenuBar() {
    using namespace command_id;
    std::vector<MenuNode> depthLog = {Item("None", kDepthLogNone), Item("Configure", kDepthLogConfigure)};
    for (std::uint32_t code = 2; code <= kLastDepthLogCode; ++code) {
        depthLog.push_back(Item(std::string(DepthLogName(code)), DepthLogCommand(code)));
    }
    MenuNode help = Submenu("&Help", {Item("740 Identification", kIdentification), Item("Tech Support", kTechSupport),
                                      Separator(), Item("&About Bathyra...", kAppAbout)});
    help.rightAligned = true;
    return {
        Submenu("&File", {Item("Load Config", kLoadConfig), Item("Save Config", kSaveConfig), Separator(),
                          Item("Recorder Setup...", kRecorderSetup), Separator(), Item("E&xit", kAppExit)}),
        Submenu("&Sounder", {Item("Controls", kControls), Item("Hf", kHf), Item("Lf", kLf),
                             Item("Range Setup", kRangeSetup), Item("Bar Check", kBarCheck),
                             Submenu("Multiplexer", {Item("HF", kHfMultiplexer), Item("LF", kLfMultiplexer)}),
                             Separator(), Item("Check for Sounder", kCheckForSounder)}),
        Submenu("&Display", {Item("Contrast", kContrast), Separator(), Item("Settings", kDisplaySettings),
                             Item("Event Annotation", kEventAnnotation), Separator(), Item("Depths", kDepths),
                             Separator(), Item("&Toolbar", frame_command::kViewToolbar),
                             Item("&Status Bar", frame_command::kViewStatusBar)}),
        Submenu("&Record",
                {Item("Start Line", kStartLine), Item("End Line", kEndLine), Separator(), Item("&Hardcopy", kHardcopy)}),
        Submenu("Set&up",
                {
                    Submenu("Working Units", {Item("Metres", kUnitsMetres), Item("Feet", kUnitsFeet),
                                              Item("Fathoms", kUnitsFathoms)}),
                    Submenu("TVG", {Item("Off", kTvgOff), Item("20logR", kTvg20LogR), Item("40logR", kTvg40LogR),
                                    Item("Bottom Ref'd", kTvgBottomReferenced)}),
                    Submenu("Sync Mode", {Item("Internal", kSyncInternal), Item("External", kSyncExternal)}),
                    Submenu("Primary Channel", {Item("HF", kPrimaryHf), Item("LF", kPrimaryLf)}),
                    Separator(),
                    Item("Date", kDate),
                    Item("Sync Time", kSyncTime),
                    Separator(),
                    Item("Event Marks", kEventMarks),
                    Item("SCSI Ping Rate", kScsiPingRate),
                    Item("Tracking Gate", kTrackingGate),
                    Item("PingerMode", kPingerMode),
                    Submenu("740 Serial...",
                            {Submenu("740 Com Ports", {Item("Com 1", kCom1), Item("Com 2", kCom2),
                                                       Item("Com 3", kCom3), Item("Com 4", kCom4)}),
                             Submenu("Depth Log", std::move(depthLog))}),
                    Separator(),
                    Item("3 Minute Check", kThreeMinuteCheck),
                }),
        Submenu("Upgrades", {Item("Load Tag", kLoadTag), Item("Initialize NVM", kInitializeNvm),
                             Item("Program PS", kProgramPs), Item("Program Tx", kProgramTx)}),
        Item("Fix &Mark", kFixMark),
        Item("&Blank Screen", kBlankScreen),
        std::move(help),
    };
}

std::vector<int> BathyraToolbar() {
    using namespace command_id;
    return {kAppExit, 0, kControls, kHf, kLf, kRangeSetup, kBarCheck, 0, kThreeMinuteCheck, 0, kBlankScreen, 0,
            kFixMark, 0, kAppAbout, 0, frame_command::kContextHelp};
}

std::vector<Accelerator> BathyraAccelerators() {
    using namespace frame_command;
    return {
        {"Ctrl+N", kNew},       {"Ctrl+O", kOpen},          {"Ctrl+S", kSave},         {"Ctrl+P", kPrint},
        {"Ctrl+Z", kUndo},      {"Alt+Backspace", kUndo},   {"Ctrl+X", kCut},          {"Shift+Del", kCut},
        {"Ctrl+C", kCopy},      {"Ctrl+Ins", kCopy},        {"Ctrl+V", kPaste},        {"Shift+Ins", kPaste},
        {"F6", kNextPane},      {"Shift+F6", kPreviousPane}, {"Shift+F1", kContextHelp}, {"F1", kHelp},
    };
}

std::optional<CommandPrompt> PromptFor(int commandId) {
    for (const FixedPrompt& p : kPrompts) {
        if (p.id == commandId) {
            return CommandPrompt{std::string(p.prompt), std::string(p.tooltip)};
        }
    }
    if (commandId >= command_id::kDepthLogNone && commandId <= command_id::kDepthLogLastFormat) {
        const auto code = static_cast<std::uint32_t>(commandId - command_id::kDepthLogNone);
        const std::string text = "Depth log format = " + DepthLogPromptName(code);
        return CommandPrompt{text, text};
    }
    return std::nullopt;
}

}  // namespace velmora
