/*
 * Decides from a MenuState snapshot which menu items can be chosen and which carry a check mark
 * for the sounder's current setup. It also holds the menu bar as one flat list and gives each
 * item's status-bar prompt. Enabling works in tiers: busy blocks nearly everything, then "linked"
 * (link state exactly 0), then "ready" (linked plus the firmware flag), then "sounding" (ready
 * plus the sounding-setup capability bit). Further capability bits and fitted channels narrow
 * single items. Check marks rely on each radio group being contiguous in MenuItem, so an item's
 * offset from the group's first member is compared with one setup field.
 */
#include "sernak/core/sernak_menu.h"

#include "serial/firmware_identification.h"

namespace velmora {

namespace {

using Kind = MenuEntry::Kind;
namespace flag = setup_flag;

// Offset of an item within its enum group, for example Format3 from Format0 gives 3.
int IndexFrom(MenuItem item, MenuItem first) { return static_cast<int>(item) - static_cast<int>(first); }
// Inclusive range test on the enum's underlying values. It is correct only while each group stays
// declared in order and unbroken in MenuItem.
bool Between(MenuItem item, MenuItem first, MenuItem last) {
    return static_cast<int>(item) >= static_cast<int>(first) && static_cast<int>(item) <= static_cast<int>(last);
}

}  // namespace

// The order of the early returns matters. PcPort and Exit are blocked only while busy, so the port
// can be chosen without any link. Help Contents and Search are always disabled, and About stays
// enabled even while busy.
bool MenuEnabled(MenuItem item, const MenuState& s) {
    if (item == MenuItem::PcPort || item == MenuItem::Exit) return !s.busy;
    if (item == MenuItem::HelpContents || item == MenuItem::HelpSearch) return false;
    if (item == MenuItem::About) return true;
    if (s.busy) return false;
    // Only 0 counts as linked. Both -1 (not established) and -2 (abandoned) disable everything
    // below.
    const bool linked = s.linkState == 0;
    const bool ready = linked && s.firmwareFlag;
    const bool sounding = ready && (s.flagsLow & flag::kLowSoundingSetup) != 0;
    const bool printer = (s.flagsLow & flag::kLowPrinter) != 0;
    switch (item) {
    case MenuItem::InitializeNvm:
    case MenuItem::ProgramPs:
    case MenuItem::ProgramTx:
    // The upgrade commands do not need the firmware flag, so they stay usable when the scan finds
    // firmware too old. upgradeBlocked turns them off after a failed download. Download Tag itself
    // is in the linked-only group below, so another download can still run.
    case MenuItem::VerifyTx: return linked && !s.upgradeBlocked;
    case MenuItem::Rescan:
    case MenuItem::DownloadTag:
    case MenuItem::Identification: return linked;
    // The capability bit marks COM4 as absent, so the item is enabled when the bit is clear.
    case MenuItem::Com4: return ready && (s.flagsLow & flag::kLowNoCom4) == 0;
    case MenuItem::MainSettings:
    case MenuItem::BarCheck:
    case MenuItem::AlarmSetup:
    case MenuItem::EventMarks:
    case MenuItem::PrimaryHf:
    case MenuItem::PrimaryLf:
    case MenuItem::SyncInternal:
    case MenuItem::SyncExternal:
    case MenuItem::TvgOff:
    case MenuItem::Tvg20LogR:
    case MenuItem::Tvg40LogR:
    case MenuItem::TvgBottomRefd: return sounding;
    case MenuItem::HfControls: return sounding && s.hfFitted;
    case MenuItem::LfControls: return sounding && s.lfFitted;
    // A multiplexer item needs both the multiplexer capability bit and the matching channel
    // fitted. One of these without the other leaves it disabled.
    case MenuItem::MultiplexerHf: return sounding && (s.flagsLow & flag::kLowHfMultiplexer) != 0 && s.hfFitted;
    case MenuItem::MultiplexerLf: return sounding && (s.flagsLow & flag::kLowLfMultiplexer) != 0 && s.lfFitted;
    case MenuItem::Format12:
    // Gated by a bit of the high capability word, unlike the other checks, which read the low
    // word.
    case MenuItem::Format13: return ready && (s.flagsHigh & flag::kHighSerialToBcd) != 0;
    case MenuItem::PrinterBasic:
    case MenuItem::PrinterOverlays:
    case MenuItem::PrintSetup: return sounding && printer;
    // Banners need the printer bit but not the sounding-setup bit, whereas Basic, Overlays and
    // Print Setup need both.
    case MenuItem::PrinterBanners: return ready && printer;
    case MenuItem::PingerOff:
    case MenuItem::PingerOn: return sounding && (s.flagsLow & flag::kLowPingerMode) != 0;
    // Everything not named above, including Format0..Format11, the log rates, Units, Com 1..3,
    // Load and Save, needs only a link and the firmware flag.
    default: return ready;  // Load, Save, Com 1..3, Set Time, Set Date, formats, rates, units
    }
}

// Each radio group maps to one setup field. The item whose offset equals the field's value is
// checked, for example DepthLogFlag 4 checks Format4. A value outside a group's range checks none
// of its items, and items in no group are never checked.
bool MenuChecked(MenuItem item, const SounderSetup& c) {
    if (Between(item, MenuItem::Format0, MenuItem::Format13)) return c.DepthLogFlag == IndexFrom(item, MenuItem::Format0);
    if (Between(item, MenuItem::LogRate0, MenuItem::LogRate7)) return c.LogRate == IndexFrom(item, MenuItem::LogRate0);
    // PrimaryChannel 0 checks HF and 1 checks LF, following the enum order.
    if (Between(item, MenuItem::PrimaryHf, MenuItem::PrimaryLf)) return c.PrimaryChannel == IndexFrom(item, MenuItem::PrimaryHf);
    if (Between(item, MenuItem::UnitsMeters, MenuItem::UnitsFathoms)) return c.Units == IndexFrom(item, MenuItem::UnitsMeters);
    if (Between(item, MenuItem::SyncInternal, MenuItem::SyncExternal)) return c.SyncModeFlag == IndexFrom(item, MenuItem::SyncInternal);
    if (Between(item, MenuItem::PingerOff, MenuItem::PingerOn)) return c.PingerModeFlag == IndexFrom(item, MenuItem::PingerOff);
    // TVG 0..3 map in enum order to Off, 20logR, 40logR and Bottom Ref'd.
    if (Between(item, MenuItem::TvgOff, MenuItem::TvgBottomRefd)) return c.TVG == IndexFrom(item, MenuItem::TvgOff);
    return false;
}

// Built once on first call as a function-local static and returned by reference, so every caller
// shares the same vector. Each Menu or Submenu entry is closed by a matching EndMenu further on.
// Non-item entries keep the default item value, which carries no meaning for them.
const std::vector<MenuEntry>& MenuLayout() {
    static const std::vector<MenuEntry> kLayout = {
        {Kind::Menu, "&File"},
        {Kind::Item, "&Load", MenuItem::Load},
        {Kind::Item, "&Save", MenuItem::Save},
        {Kind::Separator, ""},
        {Kind::Item, "E&xit", MenuItem::Exit},
        {Kind::EndMenu, ""},
        {Kind::Menu, "Operational"},
        {Kind::Item, "HF Controls", MenuItem::HfControls},
        {Kind::Item, "LF Controls", MenuItem::LfControls},
        {Kind::Item, "Main Settings", MenuItem::MainSettings},
        {Kind::Item, "BarCheck Parameters", MenuItem::BarCheck},
        {Kind::Submenu, "Multiplexers"},
        {Kind::Item, "HF", MenuItem::MultiplexerHf},
        {Kind::Item, "LF", MenuItem::MultiplexerLf},
        {Kind::EndMenu, ""},
        {Kind::Separator, ""},
        {Kind::Item, "Rescan Sounder Setup", MenuItem::Rescan},
        {Kind::EndMenu, ""},
        {Kind::Menu, "Com Ports"},
        {Kind::Item, "PC Port", MenuItem::PcPort},
        {Kind::Submenu, "740 Ports"},
        {Kind::Item, "Com 1", MenuItem::Com1},
        {Kind::Item, "Com 2", MenuItem::Com2},
        {Kind::Item, "Com 3", MenuItem::Com3},
        {Kind::Item, "Com 4", MenuItem::Com4},
        {Kind::EndMenu, ""},
        {Kind::EndMenu, ""},
        {Kind::Menu, "Depth Logging"},
        {Kind::Submenu, "Formats"},
        {Kind::Item, "None", MenuItem::Format0},
        {Kind::Item, "Configurable", MenuItem::Format1},
        {Kind::Item, "ISAH: Velmora", MenuItem::Format2},
        {Kind::Item, "ISAH: Elac", MenuItem::Format3},
        {Kind::Item, "Echotrac Format", MenuItem::Format4},
        {Kind::Item, "Digitrace [dm]", MenuItem::Format5},
        {Kind::Item, "Digitrace [cm]", MenuItem::Format6},
        {Kind::Item, "Simrad EA200 (6 byte)", MenuItem::Format7},
        {Kind::Item, "Simrad EA200 (7 byte)", MenuItem::Format8},
        {Kind::Item, "Deso 20", MenuItem::Format9},
        {Kind::Item, "NMEA: SDDBT (HF)", MenuItem::Format10},
        {Kind::Item, "NMEA: SDDBT (LF)", MenuItem::Format11},
        {Kind::Item, "Serial to BCD (HF)", MenuItem::Format12},
        {Kind::Item, "Serial to BCD (LF)", MenuItem::Format13},
        {Kind::EndMenu, ""},
        {Kind::Submenu, "Logging Rate"},
        {Kind::Item, "At ping rate", MenuItem::LogRate0},
        {Kind::Item, "5 per second", MenuItem::LogRate1},
        {Kind::Item, "3 per second", MenuItem::LogRate2},
        {Kind::Item, "2 per second", MenuItem::LogRate3},
        {Kind::Item, "1 second", MenuItem::LogRate4},
        {Kind::Item, "2 second", MenuItem::LogRate5},
        {Kind::Item, "5 second", MenuItem::LogRate6},
        {Kind::Item, "10 second", MenuItem::LogRate7},
        {Kind::EndMenu, ""},
        {Kind::EndMenu, ""},
        {Kind::Menu, "&Setup"},
        {Kind::Submenu, "Printer Setup"},
        {Kind::Item, "Basic", MenuItem::PrinterBasic},
        {Kind::Item, "Overlays", MenuItem::PrinterOverlays},
        {Kind::Item, "Banners", MenuItem::PrinterBanners},
        {Kind::EndMenu, ""},
        {Kind::Item, "Alarm Setup", MenuItem::AlarmSetup},
        {Kind::Item, "Event Marks", MenuItem::EventMarks},
        {Kind::Separator, ""},
        {Kind::Item, "Set Time", MenuItem::SetTime},
        {Kind::Item, "Set Date", MenuItem::SetDate},
        {Kind::Separator, ""},
        {Kind::Submenu, "Primary Channel"},
        {Kind::Item, "HF", MenuItem::PrimaryHf},
        {Kind::Item, "LF", MenuItem::PrimaryLf},
        {Kind::EndMenu, ""},
        {Kind::Submenu, "Units"},
        {Kind::Item, "Meters", MenuItem::UnitsMeters},
        {Kind::Item, "Feet", MenuItem::UnitsFeet},
        {Kind::Item, "Fathoms", MenuItem::UnitsFathoms},
        {Kind::EndMenu, ""},
        {Kind::Submenu, "Sync Mode"},
        {Kind::Item, "Internal", MenuItem::SyncInternal},
        {Kind::Item, "External", MenuItem::SyncExternal},
        {Kind::EndMenu, ""},
        {Kind::Submenu, "Pinger Mode"},
        {Kind::Item, "Off", MenuItem::PingerOff},
        {Kind::Item, "On", MenuItem::PingerOn},
        {Kind::EndMenu, ""},
        {Kind::Submenu, "TVG"},
        {Kind::Item, "Off", MenuItem::TvgOff},
        {Kind::Item, "20logR", MenuItem::Tvg20LogR},
        {Kind::Item, "40logR", MenuItem::Tvg40LogR},
        {Kind::Item, "Bottom Ref'd", MenuItem::TvgBottomRefd},
        {Kind::EndMenu, ""},
        {Kind::Separator, ""},
        {Kind::Item, "Print Setup on Recorder", MenuItem::PrintSetup},
        {Kind::EndMenu, ""},
        {Kind::Menu, "&Upgrades"},
        {Kind::Item, "Download Tag", MenuItem::DownloadTag},
        {Kind::Item, "Initialize NVM", MenuItem::InitializeNvm},
        {Kind::Item, "Program PS", MenuItem::ProgramPs},
        {Kind::Item, "Program Tx", MenuItem::ProgramTx},
        {Kind::Item, "Verify Tx", MenuItem::VerifyTx},
        {Kind::EndMenu, ""},
        {Kind::Menu, "&Help"},
        {Kind::Item, "Identification", MenuItem::Identification},
        {Kind::Separator, ""},
        {Kind::Item, "Contents", MenuItem::HelpContents},
        {Kind::Item, "Search...", MenuItem::HelpSearch},
        {Kind::Separator, ""},
        {Kind::Item, "&About Sernak...", MenuItem::About},
        {Kind::EndMenu, ""},
    };
    return kLayout;
}

// The views point at string literals, so they stay valid for the life of the program. Items
// without a case get an empty view, among them Format7..Format13, PrinterOverlays, PrinterBanners,
// the primary channels, Fathoms, SyncExternal, PrintSetup, InitializeNvm, VerifyTx, the Help items
// and About.
std::string_view MenuPrompt(MenuItem item) {
    switch (item) {
    case MenuItem::Load: return "Load the Echosounder from a saved .ini file.";
    case MenuItem::Save: return "Save the current configuration into an .ini file.";
    case MenuItem::HfControls: return "Modify HF channel sounding controls.";
    case MenuItem::LfControls: return "Modify LF channel sounding controls.";
    case MenuItem::MainSettings: return "Modify basic operational options.";
    case MenuItem::BarCheck: return "Adjust the barcheck calibration parameters.";
    case MenuItem::MultiplexerHf: return "Setup HF Multiplexer channels.";
    case MenuItem::MultiplexerLf: return "Setup LF Multiplexer channels.";
    case MenuItem::Rescan: return "Rescan the sounder for all it's setup parameters.";
    case MenuItem::PcPort: return "Setup the PC's communications port.";
    case MenuItem::Com1: return "Setup the 740 Echosounder's COM1.";
    case MenuItem::Com2: return "Setup the 740 Echosounder's COM2.";
    case MenuItem::Com3: return "Setup the 740 Echosounder's COM3.";
    case MenuItem::Com4: return "Setup the 740 Echosounder's COM4.";
    case MenuItem::Format0: return "No depth log output from the echosounder.";
    case MenuItem::Format1: return "Configure the echosounder's depth log output format.";
    case MenuItem::Format2: return "Set the echosounder's depth log format to the ISAH:VMR format.";
    case MenuItem::Format3: return "Set the echosounder's depth log format to the ISAH:ELAC format.";
    case MenuItem::Format4: return "Set the echosounder to output the Echotrac depth log string.";
    case MenuItem::Format5: return "Set the echosounder to output the Digitrace (dm units) depth log string.";
    case MenuItem::Format6: return "Set the echosounder to output the Digitrace (cm units) depth log string.";
    case MenuItem::LogRate0: return "Log depth output string once every ping.";
    case MenuItem::LogRate1: return "Log depth output string 5 times a second.";
    case MenuItem::LogRate2: return "Log depth output string 3 times a second.";
    case MenuItem::LogRate3: return "Log depth output string 2 times a second.";
    case MenuItem::LogRate4: return "Log depth output string once a second.";
    case MenuItem::LogRate5: return "Log depth output string once every 2 seconds.";
    case MenuItem::LogRate6: return "Log depth output string once every 5 seconds.";
    case MenuItem::LogRate7: return "Log depth output string once every 10 seconds.";
    case MenuItem::PrinterBasic: return "Modify the echosounder's printer setup options.";
    case MenuItem::AlarmSetup: return "Modify Alarm trigger and sound setup.";
    case MenuItem::EventMarks: return "Modify event mark setup.";
    case MenuItem::SetTime: return "Sync echosounder time to PC time.";
    case MenuItem::SetDate: return "Set echosounder date.";
    case MenuItem::UnitsMeters: return "Set working units to meters.";
    case MenuItem::UnitsFeet: return "Set working units to feet.";
    case MenuItem::SyncInternal: return "Select the desired ping synchronization method.";
    case MenuItem::PingerOff: return "Toggle Pinger Mode off.";
    case MenuItem::PingerOn: return "Toggle Pinger Mode on.";
    case MenuItem::TvgOff: return "Turn TVG off.";
    case MenuItem::Tvg20LogR: return "Turn TVG to 20logR.";
    case MenuItem::Tvg40LogR: return "Turn TVG to 40logR.";
    case MenuItem::TvgBottomRefd: return "Turn TVG to bottom referenced.";
    case MenuItem::DownloadTag: return "Download firmware tag file into SRAM.";
    case MenuItem::ProgramPs: return "Program firmware currently in SRAM permenantly into EPROM";
    case MenuItem::ProgramTx: return "Program Transmit data for current firmware in Tx Prom.";
    case MenuItem::Identification: return "Display echosounder identification information";
    case MenuItem::Exit: return "Quit the application.";
    default: return {};
    }
}

}  // namespace velmora
