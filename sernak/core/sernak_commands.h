#pragma once
// Sernak's change commands: which set sentences each sends, which queries
// verify it, and its two result texts; and the commands without a dialog,
// with the value each puts in the desired record and its command-line name.

#include "sernak/core/sernak_menu.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class ChangeGroup {
    MainSettings, HfControls, LfControls, BarCheck, MultiplexerHf, MultiplexerLf,
    Com1, Com2, Com3, Com4, DepthLog, LogRate, PrinterBasic, PrinterOverlays, PrinterBanners,
    Alarm, EventMarks, SetTime, SetDate, PrimaryChannel, Units, SyncMode, PingerMode, Tvg, PrintSetup,
};

struct ChangeSpec {
    std::vector<int> sets;     // sent in this order
    std::vector<int> queries;  // run in this order, stopping at the first failure
    std::string_view success;
    std::string_view warning;
};

const ChangeSpec& ChangeFor(ChangeGroup group);

// A command that needs no dialog.
enum class DirectKind { Change, Rescan, Identification };

struct DirectCommand {
    MenuItem item;
    std::string name;       // the menu path in lower case joined by dashes
    DirectKind kind = DirectKind::Change;
    ChangeGroup group = ChangeGroup::Units;
    int value = 0;          // the value put in the desired record
};

const std::vector<DirectCommand>& DirectCommands();
const DirectCommand* FindDirectCommand(std::string_view name);
std::optional<DirectCommand> DirectCommandFor(MenuItem item);

// A menu path as a command name: lower case, every run of blanks and
// punctuation one dash, apostrophes dropped ("Bottom Ref'd" -> "bottom-refd").
std::string CommandName(std::string_view submenu, std::string_view item);

}  // namespace velmora
