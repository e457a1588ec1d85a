#pragma once
// Replotra's menu bar, toolbar and accelerators as data, with every
// command's status-bar prompt and tooltip. The window turns this into Qt
// menus; enabling and check marks come from the view's command states.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct ReplotraMenuNode {
    enum class Kind { Item, Submenu, Separator };
    Kind kind = Kind::Item;
    std::string text;
    int id = 0;
    std::vector<ReplotraMenuNode> children;
};

std::vector<ReplotraMenuNode> ReplotraMenuBar();
// Toolbar buttons left to right; 0 stands for a separator.
std::vector<int> ReplotraToolbar();

struct ReplotraAccelerator {
    std::string_view keys;  // in QKeySequence's portable text
    int id;
};
std::vector<ReplotraAccelerator> ReplotraAccelerators();

struct ReplotraPrompt {
    std::string_view prompt;
    std::string_view tooltip;
};
std::optional<ReplotraPrompt> ReplotraPromptFor(int commandId);

inline constexpr std::string_view kReplotraIdlePrompt = "Ready";
inline constexpr std::string_view kReplotraVersion = "2.00";

}  // namespace velmora
