/*
 * ChangeFor indexes a static table by the numeric value of a ChangeGroup, so the rows must stay in
 * the enum's order. On its first call, DirectCommands walks MenuLayout, tracking enclosing
 * submenus on a stack. Each recognised item becomes a command whose value is its offset within its
 * run of items and whose name comes from CommandName. FindDirectCommand and DirectCommandFor
 * search that cached list from the start, by name or by menu item.
 */
#include "sernak/core/sernak_commands.h"

#include <cctype>
#include <utility>

namespace velmora {

const ChangeSpec& ChangeFor(ChangeGroup group) {
    // There is one row for each of the 25 ChangeGroup enumerators, in enum order. HF and LF
    // controls both send 15, 41 and 42, and both multiplexer rows send sentence 32.
    // PrinterOverlays sets only 24 but also queries 36. PrintSetup has no queries, so
    // SendAndVerify reports it as verified with the same text either way.
    static const ChangeSpec kSpecs[] = {
        {{4, 5, 14, 40}, {4, 5, 14, 40}, "Main operational parameter modifications were successful.",
         "WARNING: Main operational parameter modifications failed!"},
        {{6, 7, 8, 15, 41, 42}, {6, 7, 8, 15, 41, 42}, "HF Control parameter modifications were successful.",
         "WARNING: HF Control parameter modifications failed!"},
        {{9, 10, 11, 15, 41, 42}, {9, 10, 11, 15, 41, 42}, "LF Control parameter modifications were successful.",
         "WARNING: LF Control parameter modifications failed!"},
        {{12, 13}, {12, 13}, "Bar Check parameter modifications were successful.",
         "WARNING: Bar Check parameter modifications failed!"},
        {{32}, {32}, "HF Multiplexer parameter modifications were successful.",
         "WARNING: HF Multiplexer parameter modifications failed!"},
        {{32}, {32}, "LF Multiplexer parameter modifications were successful.",
         "WARNING: LF Multiplexer parameter modifications failed!"},
        {{17}, {17}, "Com 1 parameter modifications were successful.", "WARNING: Com 1 parameter modifications failed!"},
        {{18}, {18}, "Com 2 parameter modifications were successful.", "WARNING: Com 2 parameter modifications failed!"},
        {{19}, {19}, "Com 3 parameter modifications were successful.", "WARNING: Com 3 parameter modifications failed!"},
        {{20}, {20}, "Com 4 parameter modifications were successful.", "WARNING: Com 4 parameter modifications failed!"},
        {{30}, {30}, "Depth logging parameter modifications were successful.",
         "WARNING: Depth logging parameter modifications failed!"},
        {{31}, {31}, "Log Rate parameter modifications were successful.", "WARNING: Log Rate parameter modifications failed!"},
        {{22, 23, 25}, {22, 23, 25}, "Printer option modifications were successful.",
         "WARNING: Printer option modifications failed!"},
        {{24}, {24, 36}, "Printer option modifications were successful.", "WARNING: Printer option modifications failed!"},
        {{21, 26, 27}, {21, 26, 27}, "Printer banner modifications were successful.",
         "WARNING: Printer banner modifications failed!"},
        {{16}, {16}, "Alarm parameter modifications were successful.", "WARNING: Alarm parameter modifications failed!"},
        {{34}, {34}, "Event mark parameter modifications were successful.",
         "WARNING: Event mark parameter modifications failed!"},
        {{38}, {38}, "Time synching was successful.", "WARNING: Time synching failed!"},
        {{29}, {29}, "Date setting was successful.", "WARNING: Date setting failed!"},
        {{36}, {36}, "Primary channel modification was successful.", "WARNING: Primary channel modification failed!"},
        {{1}, {1}, "Working units modification was successful.", "WARNING: Working units modification failed!"},
        {{35}, {35}, "Sync Mode modification was successful.", "WARNING: Sync Mode modification failed!"},
        {{37}, {37}, "Pinger Mode modification was successful.", "WARNING: Pinger Mode modification failed!"},
        {{33}, {33}, "TVG modification was successful.", "WARNING: TVG modification failed!"},
        {{39}, {}, "Parameter setup print command was sent.", "Parameter setup print command was sent."},
    };
    // There is no bounds check; group must be one of the enumerators.
    return kSpecs[static_cast<int>(group)];
}

// Any non-alphanumeric character, and the end of each part, only marks a pending dash. The dash is
// written just before the next letter or digit, and only once the name is not empty, so leading,
// trailing and repeated separators never add a dash. Apostrophes are skipped without marking a
// dash, so "Ref'd" stays "refd".
std::string CommandName(std::string_view submenu, std::string_view item) {
    std::string name;
    bool dash = false;
    auto add = [&](std::string_view text) {
        for (char c : text) {
            if (c == '\'') continue;
            if (std::isalnum(static_cast<unsigned char>(c))) {
                if (dash && !name.empty()) name += '-';
                dash = false;
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else {
                dash = true;
            }
        }
        // The boundary between submenu and item becomes a dash even when the submenu ends in a
        // letter, for example "Units" and "Feet" give "units-feet".
        dash = true;
    };
    if (!submenu.empty()) add(submenu);
    add(item);
    return name;
}

const std::vector<DirectCommand>& DirectCommands() {
    // Built once under C++ static initialisation and kept for the whole program, so pointers into
    // the list stay valid.
    static const std::vector<DirectCommand> kCommands = [] {
        std::vector<DirectCommand> list;
        // Walk the menu layout so the names follow the menus exactly.
        std::vector<std::string_view> submenus;
        for (const MenuEntry& e : MenuLayout()) {
            if (e.kind == MenuEntry::Kind::Submenu) submenus.push_back(e.text);
            if (e.kind == MenuEntry::Kind::Menu) submenus.push_back({});
            if (e.kind == MenuEntry::Kind::EndMenu && !submenus.empty()) submenus.pop_back();
            if (e.kind != MenuEntry::Kind::Item) continue;
            // Each matched branch replaces the default group and value. Rescan and Identification
            // change only the kind, leaving the default group.
            DirectCommand c{e.item, {}, DirectKind::Change, ChangeGroup::Units, 0};
            const int i = static_cast<int>(e.item);
            // Relies on each run of items being consecutive in MenuItem; for example, Format13
            // gives 13.
            auto from = [&](MenuItem first) { return i - static_cast<int>(first); };
            // Format1 is left out here, ahead of the Format range test, so no command is made for
            // it.
            if (e.item == MenuItem::Format1) continue;  // Configurable has its dialog
            if (e.item >= MenuItem::Format0 && e.item <= MenuItem::Format13) {
                c.group = ChangeGroup::DepthLog, c.value = from(MenuItem::Format0);
            } else if (e.item >= MenuItem::LogRate0 && e.item <= MenuItem::LogRate7) {
                c.group = ChangeGroup::LogRate, c.value = from(MenuItem::LogRate0);
            } else if (e.item >= MenuItem::PrimaryHf && e.item <= MenuItem::PrimaryLf) {
                c.group = ChangeGroup::PrimaryChannel, c.value = from(MenuItem::PrimaryHf);
            } else if (e.item >= MenuItem::UnitsMeters && e.item <= MenuItem::UnitsFathoms) {
                c.group = ChangeGroup::Units, c.value = from(MenuItem::UnitsMeters);
            } else if (e.item >= MenuItem::SyncInternal && e.item <= MenuItem::SyncExternal) {
                c.group = ChangeGroup::SyncMode, c.value = from(MenuItem::SyncInternal);
            } else if (e.item >= MenuItem::PingerOff && e.item <= MenuItem::PingerOn) {
                c.group = ChangeGroup::PingerMode, c.value = from(MenuItem::PingerOff);
            } else if (e.item >= MenuItem::TvgOff && e.item <= MenuItem::TvgBottomRefd) {
                c.group = ChangeGroup::Tvg, c.value = from(MenuItem::TvgOff);
            } else if (e.item == MenuItem::SetTime) {
                c.group = ChangeGroup::SetTime;
            } else if (e.item == MenuItem::PrintSetup) {
                c.group = ChangeGroup::PrintSetup;
            } else if (e.item == MenuItem::Rescan) {
                c.kind = DirectKind::Rescan;
            } else if (e.item == MenuItem::Identification) {
                c.kind = DirectKind::Identification;
            } else {
                // Every other item gets no command.
                continue;
            }
            // Items of a submenu are named with it; top-level items alone.
            c.name = CommandName(submenus.empty() ? std::string_view{} : submenus.back(), e.text);
            list.push_back(std::move(c));
        }
        return list;
    }();
    return kCommands;
}

}  // namespace velmora

namespace velmora {

// Returns a pointer into the static list, or nullptr when no name matches.
const DirectCommand* FindDirectCommand(std::string_view name) {
    for (const DirectCommand& c : DirectCommands()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// Returns a copy of the first command for the item, or nullopt when the list has none.
std::optional<DirectCommand> DirectCommandFor(MenuItem item) {
    for (const DirectCommand& c : DirectCommands()) {
        if (c.item == item) return c;
    }
    return std::nullopt;
}

}  // namespace velmora
