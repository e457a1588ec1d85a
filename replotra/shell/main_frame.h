#pragma once
// CMainFrame: Replotra's main window with the menu bar, the toolbar
// (dockable on every side), the status bar (the message pane with the items'
// prompts, then the lock-key indicators) and the accelerators around the
// view. Whether each item is enabled and checked is asked of the program when
// a menu opens and while the program is idle.

#include "common/profile.h"
#include "common/window_placement.h"
#include "platform/qt/command_actions.h"
#include "platform/qt/idle_refresh.h"
#include "replotra/core/menu_table.h"

#include <QMainWindow>

#include <functional>
#include <optional>

class QLabel;
class QToolBar;

namespace velmora::replotra_shell {

inline constexpr const char* kReplotraTitle = "Replotra";

struct CommandEnabling {
    bool enabled = false;
    bool checked = false;
};

class CMainFrame final : public QMainWindow {
public:
    struct Commands {
        std::function<std::optional<CommandEnabling>(int)> state;
        std::function<void(int)> run;
        std::function<void()> close;
    };

    explicit CMainFrame(Commands commands);
    ~CMainFrame() override;

    void SetView(QWidget* view);
    void ShowPlaced(const Profile& profile);
    void RefreshCommandStates();

    QAction* Action(int commandId) const;
    QAction* ToolBarAction(int commandId) const;
    QToolBar* ToolBar() const { return m_pToolBar; }
    QLabel* MessagePane() const { return m_pMessage; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QAction* MakeAction(const QString& text, int commandId);
    void UpdateAction(QAction* action, int commandId);
    void BuildToolBar();
    void BuildStatusBar();
    void BuildAccelerators();
    void OnCommand(int commandId);

    Commands m_commands;
    CommandActions m_actions;  // menu items and toolbar buttons
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pMessage = nullptr;
    IdleRefresh m_idleRefresh;
};

}  // namespace velmora::replotra_shell
