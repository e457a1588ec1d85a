#pragma once
// CMainFrame: Bathyra's main window, with the menu bar, the toolbar and the
// status bar (message pane with the idle prompt and the items' prompts,
// measurement pane, host pane, lock-key indicators) around the view.
// Menu and toolbar items carry their command identifiers; whether each is
// enabled and checked is asked of the program whenever a menu opens and
// while the program is idle.

#include "bathyra/core/sounder_commands.h"
#include "common/profile.h"
#include "platform/qt/command_actions.h"
#include "platform/qt/idle_refresh.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <string_view>

class QAction;
class QLabel;

namespace velmora {

inline constexpr const char* kBathyraTitle = "Bathyra";

inline constexpr std::string_view kMainWindowSection = "Main Window";

class CMainFrame final : public QMainWindow {
public:
    struct Commands {
        // Enabled and checked state of a command; none when the program does not know it.
        std::function<std::optional<CommandState>(int)> state;
        // Carries out a command.
        std::function<void(int)> run;
        // The window is closing: shut the program down in order.
        std::function<void()> close;
    };

    CMainFrame(Profile& profile, Commands commands);
    ~CMainFrame() override;

    void SetView(QWidget* view);
    // Shows the window at the placement the profile remembers ("Main
    // Window": "Rect", "Iconic", "Maximized"); an empty "Rect" gives the
    // default placement.
    void ShowPlaced();
    // Writes the placement back into the profile.
    void SavePlacement();

    void SetHostText(std::string_view text);
    void SetMeasurementText(std::string_view text);
    // Asks the program for the state of every item.
    void RefreshCommandStates();

    // The menu item of a command (or its toolbar button when it has no menu item).
    QAction* Action(int commandId) const;
    QAction* ToolBarAction(int commandId) const;
    QLabel* MessagePane() const { return m_pMessage; }
    QLabel* MeasurementPane() const { return m_pMeasurement; }
    QLabel* HostPane() const { return m_pHost; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QAction* MakeAction(const QString& text, int commandId);
    void UpdateAction(QAction* action, int commandId);
    void BuildToolBar();
    void BuildAccelerators();
    void BuildStatusBar();
    void OnCommand(int commandId);

    Profile& m_profile;
    Commands m_commands;
    CommandActions m_actions;  // menu items and toolbar buttons (the same commands)
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pMessage = nullptr;
    QLabel* m_pMeasurement = nullptr;
    QLabel* m_pHost = nullptr;
    IdleRefresh m_idleRefresh;
};

}  // namespace velmora
