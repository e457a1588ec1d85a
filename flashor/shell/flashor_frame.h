#pragma once
// Flashor's main window: "&File" (E&xit), "PC Port" on the menu bar itself,
// "&Upgrades" (Download Tag, Initialize NVM, Program PS, Program Tx) and
// "&Help" (Identification, Contents, Search..., About), the six status lines
// as the view. Whether each item is enabled is asked of the program whenever
// a menu opens and after every command.

#include "flashor/core/flashor_menu.h"
#include "serial/status_lines.h"

#include <QMainWindow>

#include <functional>
#include <map>

class QAction;

namespace velmora {

class StatusLinesView;

inline constexpr char kFlashorTitle[] = "Flashor";
inline constexpr char kIdentificationTitle[] = "Processing Module Identification";
inline constexpr char kExitPrompt[] = "Quit the application; prompts to save documents";

class FlashorFrame final : public QMainWindow {
public:
    struct Commands {
        std::function<FlashorMenuState()> state;
        std::function<void(FlashorMenuItem)> run;
        // Whether the window may close now (an exchange running defers it).
        std::function<bool()> mayClose;
    };

    FlashorFrame(const StatusLines& lines, Commands commands);

    void RefreshMenus();
    QAction* Action(FlashorMenuItem item) const;
    StatusLinesView* View() const { return m_pView; }
    bool ClosePending() const { return m_closePending; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QAction* Add(QWidget* menu, const QString& text, FlashorMenuItem item);

    Commands m_commands;
    std::map<FlashorMenuItem, QAction*> m_actions;
    StatusLinesView* m_pView = nullptr;
    bool m_closePending = false;
};

}  // namespace velmora
