#pragma once
// Bathyra's menu bar and toolbar as data: the items built so far with their
// command identifiers, and every command's status-bar prompt and tooltip.
// The frame turns this into Qt menus; enabling and check marks come from the
// core's command states.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Framework commands that keep their standard identifiers.
namespace frame_command {
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
}  // namespace frame_command

struct MenuNode {
    enum class Kind { Item, Submenu, Separator };
    Kind kind = Kind::Item;
    std::string text;
    int id = 0;  // items only
    std::vector<MenuNode> children;  // submenus only
};

// The menu bar, left to right: submenus, and the two commands that sit on the
// bar itself ("Fix &Mark", "&Blank Screen"). "&Help" is last.
std::vector<MenuNode> BathyraMenuBar();

// Toolbar buttons left to right; 0 stands for a separator.
std::vector<int> BathyraToolbar();

struct CommandPrompt {
    std::string prompt;   // shown in the message pane while the item is highlighted
    std::string tooltip;  // the toolbar tooltip
};
std::optional<CommandPrompt> PromptFor(int commandId);

// The idle prompt of the message pane.
inline constexpr std::string_view kIdlePrompt = "For Help, press F1";
// The initial text of the measurement pane.
inline constexpr std::string_view kMeasurementInitial = "?????.? ??";

}  // namespace velmora
