#pragma once
// The shapes of a window program's command tables: the menu bar as a tree of
// items, submenus and separators, the accelerators, and a command's prompts.
// Each program fills them with its own commands; its window turns them into
// menus, toolbar buttons and shortcuts.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct MenuNode {
    enum class Kind { Item, Submenu, Separator };
    Kind kind = Kind::Item;
    std::string text;
    int id = 0;                      // items only
    std::vector<MenuNode> children;  // submenus only
    bool rightAligned = false;       // a submenu that stands at the bar's right end
};

// A key sequence (in QKeySequence's portable text) and the command it reaches.
struct Accelerator {
    std::string_view keys;
    int id;
};

struct CommandPrompt {
    std::string prompt;   // shown in the message pane while the item is highlighted
    std::string tooltip;  // the toolbar button's tooltip
};

}  // namespace velmora
