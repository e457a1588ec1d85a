#pragma once
// Bathyra's menu bar, toolbar and accelerators as data: every item with its
// command identifier and the separators, and every command's status-bar
// prompt and tooltip.
// The frame turns this into Qt menus; enabling and check marks come from the
// core's command states.

#include "common/command_tables.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Framework commands that keep their standard identifiers.
namespace frame_command {
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kSave = 57603;
inline constexpr int kPrint = 57607;
inline constexpr int kUndo = 57643;
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;
inline constexpr int kContextHelp = 57669;
inline constexpr int kHelp = 57670;
}  // namespace frame_command

// The menu bar, left to right: submenus, and the two commands that sit on the
// bar itself ("Fix &Mark", "&Blank Screen"). "&Help" is last, right-aligned
// (`rightAligned`).
std::vector<MenuNode> BathyraMenuBar();

// Toolbar buttons left to right; 0 stands for a separator.
std::vector<int> BathyraToolbar();

// The accelerators and the standard commands they reach; none of Bathyra's
// own commands has one.
std::vector<Accelerator> BathyraAccelerators();

std::optional<CommandPrompt> PromptFor(int commandId);

// The idle prompt of the message pane.
inline constexpr std::string_view kIdlePrompt = "For Help, press F1";
// The initial text of the measurement pane.
inline constexpr std::string_view kMeasurementInitial = "?????.? ??";

}  // namespace velmora
