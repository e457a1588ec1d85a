/*
 * Builds the main window's menu bar from the flat MenuLayout list and keeps each action's enabled
 * and checked state in step with the program through the Commands callbacks. BuildMenus walks the
 * entries with a stack of open menus, records each item's QAction in m_actions, and wires every
 * action to run its item and then refresh. RefreshMenus runs after building, after each triggered
 * item, and whenever a top-level menu is about to show. closeEvent asks mayClose; on a refusal it
 * records a pending close for the program to carry out later.
 */
#include "sernak/shell/sernak_frame.h"

#include "serial/shell/status_lines_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>

#include <vector>

namespace velmora {

namespace {

// Items that carry a check mark.
bool Checkable(MenuItem item) {
    // This relies on the enum order: Format0..LogRate7 and PrimaryHf..TvgBottomRefd are inclusive
    // value ranges, so any item placed between those bounds becomes checkable too.
    const int i = static_cast<int>(item);
    auto in = [i](MenuItem a, MenuItem b) { return i >= static_cast<int>(a) && i <= static_cast<int>(b); };
    return in(MenuItem::Format0, MenuItem::LogRate7) || in(MenuItem::PrimaryHf, MenuItem::TvgBottomRefd);
}

}  // namespace

SernakFrame::SernakFrame(const StatusLines& lines, Commands commands) : m_commands(std::move(commands)) {
    setWindowTitle(QStringLiteral("Sernak"));
    m_pView = new StatusLinesView(lines, this);
    setCentralWidget(m_pView);
    BuildMenus();
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(640, 220);
}

void SernakFrame::BuildMenus() {
    // stack.back() is the menu receiving entries. Menu pushes a new top-level menu, Submenu nests
    // one under the current menu, and EndMenu pops. Entries that arrive while the stack is empty
    // are dropped rather than dereferencing an empty stack.
    std::vector<QMenu*> stack;
    for (const MenuEntry& e : MenuLayout()) {
        const QString text = QString::fromUtf8(e.text.data(), static_cast<int>(e.text.size()));
        switch (e.kind) {
        case MenuEntry::Kind::Menu: {
            QMenu* menu = menuBar()->addMenu(text);
            // Only top-level menus get this hook. A submenu opens only through its parent, and
            // RefreshMenus updates every action anyway.
            connect(menu, &QMenu::aboutToShow, this, &SernakFrame::RefreshMenus);
            stack.push_back(menu);
            break;
        }
        case MenuEntry::Kind::Submenu:
            if (!stack.empty()) stack.push_back(stack.back()->addMenu(text));
            break;
        case MenuEntry::Kind::EndMenu:
            if (!stack.empty()) stack.pop_back();
            break;
        case MenuEntry::Kind::Separator:
            if (!stack.empty()) stack.back()->addSeparator();
            break;
        case MenuEntry::Kind::Item: {
            if (stack.empty()) break;
            QAction* action = stack.back()->addAction(text);
            const std::string_view prompt = MenuPrompt(e.item);
            action->setStatusTip(QString::fromUtf8(prompt.data(), static_cast<int>(prompt.size())));
            action->setCheckable(Checkable(e.item));
            const MenuItem item = e.item;
            // item is captured by value because e belongs to the loop. The refresh after run shows
            // any state change the command made.
            connect(action, &QAction::triggered, this, [this, item] {
                if (m_commands.run) m_commands.run(item);
                RefreshMenus();
            });
            // If the layout holds an item twice, the later action replaces the earlier one here,
            // so only the later action is refreshed and returned by Action.
            m_actions[e.item] = action;
            break;
        }
        }
    }
    RefreshMenus();
}

void SernakFrame::RefreshMenus() {
    // Without a state callback, a default MenuState is used; without a current callback, every
    // checkable item is shown unchecked.
    const MenuState state = m_commands.state ? m_commands.state() : MenuState{};
    for (auto& [item, action] : m_actions) {
        action->setEnabled(MenuEnabled(item, state));
        if (action->isCheckable()) action->setChecked(m_commands.current && MenuChecked(item, m_commands.current()));
    }
}

// Returns nullptr for an item that never appeared in the layout.
QAction* SernakFrame::Action(MenuItem item) const {
    const auto it = m_actions.find(item);
    return it == m_actions.end() ? nullptr : it->second;
}

void SernakFrame::closeEvent(QCloseEvent* event) {
    // A missing mayClose lets the window close. A refusal sets m_closePending; the program checks
    // it after the exchange and calls close again, which runs this test once more.
    if (m_commands.mayClose && !m_commands.mayClose()) {
        m_closePending = true;
        event->ignore();
        return;
    }
    m_closePending = false;
    event->accept();
}

}  // namespace velmora
