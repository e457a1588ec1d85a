/*
 * Builds Replotra's menu tree, toolbar order, keyboard accelerators and per-command prompt texts
 * as plain values, and each call returns a fresh copy. Menus are nested MenuNode values made by
 * three small helpers, and every entry names its command by an id from command_ids.h.
 * ReplotraPromptFor has a prompt and a tooltip for every id used in the menu, toolbar and
 * accelerator lists.
 */
#include "replotra/core/menu_table.h"

#include "replotra/core/command_ids.h"


namespace velmora {

namespace cmd = replotra_command;

namespace {

using Node = MenuNode;

// Items carry text and a command id; separators have neither, and submenus carry only text and
// children, with id 0.
Node Item(std::string text, int id) { return Node{Node::Kind::Item, std::move(text), id, {}}; }
Node Separator() { return Node{Node::Kind::Separator, {}, 0, {}}; }
Node Submenu(std::string text, std::vector<Node> children) {
    return Node{Node::Kind::Submenu, std::move(text), 0, std::move(children)};
}

}  // namespace

std::vector<MenuNode> ReplotraMenuBar() {
    // An ampersand marks the next letter as the mnemonic, and the text after a tab is the shortcut
    // shown beside the item; the key bindings themselves come from ReplotraAccelerators.
    return {
        Submenu("&File", {Item("&Open...\tCtrl+O", cmd::kFileOpen), Item("&Save to bitmap", cmd::kSaveToBitmap),
                          Item("&Close", cmd::kFileClose), Separator(),
                          Submenu("Thermal Recorder ...", {Item("Setup", cmd::kRecorderSetup),
                                                           Item("Send Data", cmd::kRecorderSendData)}),
                          Separator(), Item("&Print...\tCtrl+P", cmd::kPrint),
                          Item("P&rint Setup...", cmd::kPrintSetup), Separator(), Item("E&xit", cmd::kExit)}),
        Submenu("&Display", {Item("&Contrast", cmd::kDisplayContrast), Item("&Settings", cmd::kDisplaySettings),
                             Item("Event Annotation", cmd::kEventAnnotation)}),
        Submenu("&View", {Item("Line Left", cmd::kLineLeft), Item("Line Right", cmd::kLineRight),
                          Item("Page Left", cmd::kPageLeft), Item("Page Right", cmd::kPageRight), Separator(),
                          Item("&LF Channel Data", cmd::kLfChannelData), Item("&HF Channel Data", cmd::kHfChannelData),
                          Item("&Parameter Data", cmd::kParameterData), Separator(),
                          Item("&Toolbar", cmd::kViewToolbar), Item("&Status Bar", cmd::kViewStatusBar)}),
        Submenu("&Help", {Item("&Help Topics", cmd::kHelpTopics), Separator(),
                          Item("&About Replotra...", cmd::kAbout)}),
    };
}

std::vector<int> ReplotraToolbar() {
    // The zeros split the buttons into six groups: exit, file commands, scrolling, the two channel
    // windows, about, and context help alone at the end; the parameter window has no button.
    return {cmd::kExit,          0, cmd::kFileOpen,       cmd::kSaveToBitmap,  cmd::kPrint, 0,
            cmd::kPageLeft,      cmd::kLineLeft,          cmd::kLineRight,     cmd::kPageRight, 0,
            cmd::kHfChannelData, cmd::kLfChannelData,     0,                   cmd::kAbout, 0,
            cmd::kContextHelp};
}

std::vector<Accelerator> ReplotraAccelerators() {
    // Ctrl+N reaches kFileNew, which no menu or toolbar button offers, and Ctrl+S saves the
    // bitmap.
    return {{"Ctrl+N", cmd::kFileNew},    {"Ctrl+O", cmd::kFileOpen},     {"Ctrl+P", cmd::kPrint},
            {"Ctrl+S", cmd::kSaveToBitmap}, {"F1", cmd::kHelpTopics},     {"Shift+F1", cmd::kContextHelp}};
}

std::optional<CommandPrompt> ReplotraPromptFor(int commandId) {
    struct Texts {
        std::string_view prompt;
        std::string_view tooltip;
    };
    struct Entry {
        int id;
        Texts texts;
    };
    // A constexpr table of string_views stays in static storage; only the matching entry is copied
    // into strings.
    constexpr Entry kPrompts[] = {
        {cmd::kFileNew, {"Create a new document", "New"}},
        {cmd::kFileOpen, {"Open the data set of a recorded line", "Open"}},
        {cmd::kFileClose, {"Close the data set", "Close"}},
        {cmd::kSaveToBitmap, {"Save the echogram to a bitmap file", "Save to bitmap"}},
        {cmd::kPrint, {"Print the data set or a range of it", "Print"}},
        {cmd::kPrintSetup, {"Change the printer and printing options", "Print Setup"}},
        {cmd::kExit, {"Quit the application", "Exit"}},
        {cmd::kAbout, {"Display program information, version number and copyright", "About"}},
        {cmd::kHelpTopics, {"List Help topics", "Help Topics"}},
        {cmd::kContextHelp, {"Display help for clicked on buttons, menus and windows", "Help"}},
        {cmd::kDisplayContrast, {"Change the contrast of the echogram", "Contrast"}},
        {cmd::kDisplaySettings, {"Change the display mode and the echogram presentation", "Settings"}},
        {cmd::kEventAnnotation, {"Choose what the annotation of each event shows", "Event Annotation"}},
        {cmd::kLineLeft, {"Scroll the echogram one ping to the left", "Line Left"}},
        {cmd::kLineRight, {"Scroll the echogram one ping to the right", "Line Right"}},
        {cmd::kPageLeft, {"Scroll the echogram a quarter of the view to the left", "Page Left"}},
        {cmd::kPageRight, {"Scroll the echogram a quarter of the view to the right", "Page Right"}},
        {cmd::kLfChannelData, {"Show or hide the LF channel data window", "LF Channel Data"}},
        {cmd::kHfChannelData, {"Show or hide the HF channel data window", "HF Channel Data"}},
        {cmd::kParameterData, {"Show or hide the parameter data window", "Parameter Data"}},
        {cmd::kRecorderSetup, {"Set up the thermal recorder", "Thermal Recorder Setup"}},
        {cmd::kRecorderSendData, {"Send the data set to the thermal recorder", "Send Data"}},
        {cmd::kViewToolbar, {"Show or hide the toolbar", "Toggle ToolBar"}},
        {cmd::kViewStatusBar, {"Show or hide the status bar", "Toggle StatusBar"}},
    };
    // A linear search over the 24 entries in which the first matching id wins; an id without an
    // entry, such as the separator 0, gives nullopt.
    for (const Entry& entry : kPrompts) {
        if (entry.id == commandId) {
            return CommandPrompt{std::string(entry.texts.prompt), std::string(entry.texts.tooltip)};
        }
    }
    return std::nullopt;
}

}  // namespace velmora
