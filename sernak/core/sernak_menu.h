#pragma once
// Sernak's menu items: their layout, status-bar prompts, enabling and check
// marks. Enabling and check marks are pure functions of the link and the
// sounder's identification, so they are tested without a window.

#include "serial/sounder_setup.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

enum class MenuItem {
    Load, Save, Exit,
    HfControls, LfControls, MainSettings, BarCheck, MultiplexerHf, MultiplexerLf, Rescan,
    PcPort, Com1, Com2, Com3, Com4,
    Format0, Format1, Format2, Format3, Format4, Format5, Format6, Format7, Format8, Format9, Format10,
    Format11, Format12, Format13,
    LogRate0, LogRate1, LogRate2, LogRate3, LogRate4, LogRate5, LogRate6, LogRate7,
    PrinterBasic, PrinterOverlays, PrinterBanners, AlarmSetup, EventMarks, SetTime, SetDate,
    PrimaryHf, PrimaryLf, UnitsMeters, UnitsFeet, UnitsFathoms, SyncInternal, SyncExternal,
    PingerOff, PingerOn, TvgOff, Tvg20LogR, Tvg40LogR, TvgBottomRefd, PrintSetup,
    DownloadTag, InitializeNvm, ProgramPs, ProgramTx, VerifyTx,
    Identification, HelpContents, HelpSearch, About,
};

// What the enabling and check marks depend on.
struct MenuState {
    int linkState = -1;          // 0 open and answering, -1 not established, -2 abandoned
    bool firmwareFlag = false;   // MPM firmware 4.0 or later
    std::int32_t flagsHigh = 0;
    std::int32_t flagsLow = 0;
    bool lfFitted = false;
    bool hfFitted = false;
    bool busy = false;           // an exchange runs: every command waits for it
    bool upgradeBlocked = false; // a failed download: no programming until the sounder identifies itself
};

bool MenuEnabled(MenuItem item, const MenuState& state);
bool MenuChecked(MenuItem item, const SounderSetup& current);

// One entry of the menu bar: a top-level menu, a submenu, an item or a separator.
struct MenuEntry {
    enum class Kind { Menu, Submenu, Item, Separator, EndMenu } kind;
    std::string_view text;
    MenuItem item = MenuItem::Exit;  // for items
};

// The whole menu bar in order: Menu/Submenu open a level, EndMenu closes it.
const std::vector<MenuEntry>& MenuLayout();

// The status-bar prompt of an item, empty when it has none.
std::string_view MenuPrompt(MenuItem item);

}  // namespace velmora
