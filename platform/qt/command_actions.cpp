/*
 * Builds command actions through caller-supplied factories and keeps them in two maps by command
 * id, with menu items and toolbar buttons apart. FillMenu and FillToolBar lay out and record the
 * actions. Action, ToolBarAction and ForEach find them afterwards, and each menu's opening calls
 * the refresh callback so the states are current when shown.
 */
#include "platform/qt/command_actions.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

namespace velmora {

namespace {

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QAction* NewCommandAction(QObject* parent, const QString& text, int commandId,
                          const std::optional<CommandPrompt>& prompt) {
    auto* action = new QAction(text, parent);
    action->setData(commandId);
    action->setObjectName(QString("command%1").arg(commandId));
    if (prompt) {
        action->setStatusTip(ToQString(prompt->prompt));
        action->setToolTip(ToQString(prompt->tooltip));
    }
    return action;
}

void ShowCommandState(QAction& action, bool enabled, bool checked) {
    action.setEnabled(enabled);
    // Checkability sticks: after checked=true, a later checked=false leaves a checkable, unchecked
    // item rather than a plain one.
    action.setCheckable(checked || action.isCheckable());
    action.setChecked(checked);
}

CommandActions::CommandActions(QObject& context, MakeAction makeAction, PromptFor promptFor,
                               std::function<void()> refresh)
    : m_context(context),
      m_makeAction(std::move(makeAction)),
      m_promptFor(std::move(promptFor)),
      m_refresh(std::move(refresh)) {}

QAction* CommandActions::MakeMenuItem(const MenuNode& item) {
    // Map assignment replaces any action already kept for the same id, so the last one made is the
    // one found.
    return m_menuItems[item.id] = m_makeAction(ToQString(item.text), item.id);
}

void CommandActions::FillMenu(QMenu& menu, const std::vector<MenuNode>& nodes) {
    // Connected on every menu, submenus included through the recursion, with m_context as receiver
    // so the connection ends when that object is destroyed.
    QObject::connect(&menu, &QMenu::aboutToShow, &m_context, [this] { m_refresh(); });
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
            case MenuNode::Kind::Separator:
                menu.addSeparator();
                break;
            case MenuNode::Kind::Item:
                menu.addAction(MakeMenuItem(node));
                break;
            case MenuNode::Kind::Submenu:
                // addMenu returns the new submenu, which is filled from the node's children.
                FillMenu(*menu.addMenu(ToQString(node.text)), node.children);
                break;
        }
    }
}

void CommandActions::FillToolBar(QToolBar& bar, const std::vector<int>& commandIds,
                                 const std::function<QIcon(int)>& icon) {
    for (int commandId : commandIds) {
        if (commandId == 0) {
            bar.addSeparator();
            continue;
        }
        const std::optional<CommandPrompt> prompt = m_promptFor(commandId);
        // A command with no prompt gets an empty text.
        QAction* action = m_makeAction(prompt ? ToQString(prompt->tooltip) : QString(), commandId);
        action->setIcon(icon(commandId));
        // Replaces whatever object name makeAction gave, so a button and the menu item of the same
        // command differ by name.
        action->setObjectName(QString("button%1").arg(commandId));
        m_toolButtons[commandId] = action;
        bar.addAction(action);
    }
}

QAction* CommandActions::Action(int commandId) const {
    const auto found = m_menuItems.find(commandId);
    // A command found in both maps answers with its menu item.
    return found == m_menuItems.end() ? ToolBarAction(commandId) : found->second;
}

QAction* CommandActions::ToolBarAction(int commandId) const {
    const auto found = m_toolButtons.find(commandId);
    return found == m_toolButtons.end() ? nullptr : found->second;
}

void CommandActions::ForEach(const std::function<void(QAction*, int commandId)>& update) const {
    // Within each map the ids come in ascending order.
    for (const auto* actions : {&m_menuItems, &m_toolButtons}) {
        for (const auto& [commandId, action] : *actions) {
            update(action, commandId);
        }
    }
}

}  // namespace velmora
