/*
 * Builds the main window around the status-lines view and sends each menu action through the
 * Commands callbacks. A triggered action calls run and then RefreshMenus, which asks state again
 * and enables each action through FlashorMenuEnabled. Menus are also refreshed whenever one opens.
 * A close request is accepted only when mayClose allows it. Otherwise the frame marks the close as
 * pending, so the program can close the window once its exchange ends.
 */
#include "flashor/shell/flashor_frame.h"

#include "serial/shell/status_lines_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>

namespace velmora {

FlashorFrame::FlashorFrame(const StatusLines& lines, Commands commands) : m_commands(std::move(commands)) {
    setWindowTitle(QString::fromLatin1(kFlashorTitle));
    m_pView = new StatusLinesView(lines, this);
    setCentralWidget(m_pView);
    BuildMenus();
    statusBar()->showMessage(QStringLiteral("Ready"));
}

QAction* FlashorFrame::Add(QWidget* menu, const QString& text, FlashorMenuItem item) {
    auto* action = new QAction(text, menu);
    menu->addAction(action);
    // The item is captured by value. Menus are refreshed after the command even when no run
    // callback is set.
    connect(action, &QAction::triggered, this, [this, item] {
        if (m_commands.run) m_commands.run(item);
        RefreshMenus();
    });
    // Each item is added once, so the map holds one action per item. RefreshMenus walks this map,
    // and Action looks items up in it.
    m_actions[item] = action;
    return action;
}

void FlashorFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    Add(file, QStringLiteral("E&xit"), FlashorMenuItem::Exit)->setStatusTip(QString::fromLatin1(kExitPrompt));
    // "PC Port" is a command on the menu bar itself.
    Add(menuBar(), QStringLiteral("PC Port"), FlashorMenuItem::PcPort);
    QMenu* upgrades = menuBar()->addMenu(QStringLiteral("&Upgrades"));
    Add(upgrades, QStringLiteral("Download Tag"), FlashorMenuItem::DownloadTag);
    Add(upgrades, QStringLiteral("Initialize NVM"), FlashorMenuItem::InitializeNvm);
    Add(upgrades, QStringLiteral("Program PS"), FlashorMenuItem::ProgramPs);
    Add(upgrades, QStringLiteral("Program Tx"), FlashorMenuItem::ProgramTx);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Add(help, QStringLiteral("Identification"), FlashorMenuItem::Identification);
    help->addSeparator();
    Add(help, QStringLiteral("Contents"), FlashorMenuItem::HelpContents);
    Add(help, QStringLiteral("Search..."), FlashorMenuItem::HelpSearch);
    help->addSeparator();
    Add(help, QStringLiteral("&About Flashor..."), FlashorMenuItem::About);
    for (QMenu* menu : {file, upgrades, help}) connect(menu, &QMenu::aboutToShow, this, &FlashorFrame::RefreshMenus);
    // Sets the enabled state before any menu has been opened.
    RefreshMenus();
}

void FlashorFrame::RefreshMenus() {
    // Without a state callback, the default state has linkState -1 and is not busy. Then only
    // Exit, About and PC Port are enabled.
    const FlashorMenuState state = m_commands.state ? m_commands.state() : FlashorMenuState{};
    for (auto& [item, action] : m_actions) action->setEnabled(FlashorMenuEnabled(item, state));
}

QAction* FlashorFrame::Action(FlashorMenuItem item) const {
    const auto it = m_actions.find(item);
    return it == m_actions.end() ? nullptr : it->second;
}

void FlashorFrame::closeEvent(QCloseEvent* event) {
    // With no mayClose callback, the window always closes. When the callback refuses, the event is
    // ignored and the pending flag stays set until a later close is accepted.
    if (m_commands.mayClose && !m_commands.mayClose()) {
        m_closePending = true;
        event->ignore();
        return;
    }
    m_closePending = false;
    event->accept();
}

}  // namespace velmora
