#pragma once
// Sernak's main window: the menu bar laid out from MenuLayout, the items'
// prompts in the status bar, and the view with the six status lines. Whether
// each item is enabled and checked is asked of the program whenever a menu
// opens.

#include "sernak/core/sernak_menu.h"
#include "serial/status_lines.h"

#include <QMainWindow>

#include <functional>
#include <map>

class QAction;

namespace velmora {

class StatusLinesView;

class SernakFrame final : public QMainWindow {
public:
    struct Commands {
        std::function<MenuState()> state;
        std::function<const SounderSetup&()> current;
        std::function<void(MenuItem)> run;
        // Whether the window may close now (an exchange running defers it).
        std::function<bool()> mayClose;
    };

    SernakFrame(const StatusLines& lines, Commands commands);

    // Sets every item's enabled and checked state.
    void RefreshMenus();
    QAction* Action(MenuItem item) const;
    StatusLinesView* View() const { return m_pView; }
    // A close asked for while an exchange ran: the program closes the window
    // once the exchange has ended.
    bool ClosePending() const { return m_closePending; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();

    Commands m_commands;
    std::map<MenuItem, QAction*> m_actions;
    StatusLinesView* m_pView = nullptr;
    bool m_closePending = false;
};

}  // namespace velmora
