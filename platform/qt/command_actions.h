#pragma once
// The actions of a main window's commands: the menu items, made from the menu
// table into the menus, and the toolbar buttons, made from the toolbar's list,
// each kept by command identifier so that the window finds them and refreshes
// their enabled and checked states. The window makes each action (its text,
// prompts and handler); this keeps them and lays them out.

#include "common/command_tables.h"

#include <QAction>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QIcon;
class QMenu;
class QObject;
class QToolBar;

namespace velmora {

// A command's action: the identifier as its data, the object name
// "command<id>", and its prompt as status tip and its tooltip when it has them.
QAction* NewCommandAction(QObject* parent, const QString& text, int commandId,
                          const std::optional<CommandPrompt>& prompt);

// Shows a command's state on its action: enabled, and checked; an action
// becomes checkable once it has shown a check mark (the radio-like items).
void ShowCommandState(QAction& action, bool enabled, bool checked);

// The same from the program's answer, which is none for a command the
// program does not know: its action is disabled.
template <class State>
void ShowCommandState(QAction& action, const std::optional<State>& state) {
    if (!state) {
        action.setEnabled(false);
        return;
    }
    ShowCommandState(action, state->enabled, state->checked);
}

class CommandActions {
public:
    // Makes the action of a command from its text: the menu item's text, or
    // the tooltip for a toolbar button.
    using MakeAction = std::function<QAction*(const QString& text, int commandId)>;
    using PromptFor = std::function<std::optional<CommandPrompt>(int commandId)>;

    // `context` holds the menus' connections; `refresh` runs as a menu opens.
    CommandActions(QObject& context, MakeAction makeAction, PromptFor promptFor, std::function<void()> refresh);

    // Adds `nodes` to `menu` (items kept as menu items, separators,
    // submenus) and refreshes the states as `menu` or a submenu opens.
    void FillMenu(QMenu& menu, const std::vector<MenuNode>& nodes);
    // Makes and keeps the menu item of `item`, for an item on the bar itself.
    QAction* MakeMenuItem(const MenuNode& item);
    // Adds a button per command to `bar`, a separator for each 0: the
    // tooltip as text, `icon`'s icon, the object name "button<id>".
    void FillToolBar(QToolBar& bar, const std::vector<int>& commandIds, const std::function<QIcon(int)>& icon);

    // The menu item of a command, else its toolbar button, else null.
    QAction* Action(int commandId) const;
    QAction* ToolBarAction(int commandId) const;
    // Calls `update` on every menu item, then on every toolbar button.
    void ForEach(const std::function<void(QAction*, int commandId)>& update) const;

private:
    QObject& m_context;
    MakeAction m_makeAction;
    PromptFor m_promptFor;
    std::function<void()> m_refresh;
    std::map<int, QAction*> m_menuItems;
    std::map<int, QAction*> m_toolButtons;
};

}  // namespace velmora
