#pragma once
// Replotra's menu bar, toolbar and accelerators as data, with every
// command's status-bar prompt and tooltip. The window turns this into Qt
// menus; enabling and check marks come from the view's command states.

#include "common/command_tables.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

std::vector<MenuNode> ReplotraMenuBar();
// Toolbar buttons left to right; 0 stands for a separator.
std::vector<int> ReplotraToolbar();

std::vector<Accelerator> ReplotraAccelerators();

std::optional<CommandPrompt> ReplotraPromptFor(int commandId);

inline constexpr std::string_view kReplotraIdlePrompt = "Ready";
inline constexpr std::string_view kReplotraVersion = "2.00";

}  // namespace velmora
