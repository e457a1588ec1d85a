/*
 * Builds Replotra's main window from the core's menu, toolbar and accelerator tables, and routes
 * every command through OnCommand. Exit and the toolbar and status-bar toggles are handled here.
 * Every other command is checked against the state callback and handed to the run callback only
 * when enabled. Command states are refreshed after construction, after each command, by
 * IdleRefresh and through the refresh callback given to CommandActions. Closing calls the close
 * callback only when IdleRefresh agrees.
 */
#include "replotra/shell/main_frame.h"

#include "replotra/core/command_ids.h"
#include "replotra/core/replay_settings.h"
#include "platform/qt/accelerators.h"
#include "platform/qt/lock_key_indicators.h"
#include "platform/qt/placed_window.h"
#include "platform/qt/qt_host.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace velmora::replotra_shell {

namespace cmd = replotra_command;

namespace {

constexpr QSize kDefaultSize(960, 640);

// Converts by explicit length, so the string_view need not end in a null.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Maps the toolbar's commands to stock style icons; any other command gets an empty icon.
QIcon ToolIcon(int commandId) {
    QStyle* style = QApplication::style();
    switch (commandId) {
        case cmd::kExit: return style->standardIcon(QStyle::SP_DialogCloseButton);
        case cmd::kFileOpen: return style->standardIcon(QStyle::SP_DialogOpenButton);
        case cmd::kSaveToBitmap: return style->standardIcon(QStyle::SP_DialogSaveButton);
        case cmd::kPrint: return style->standardIcon(QStyle::SP_FileIcon);
        case cmd::kPageLeft: return style->standardIcon(QStyle::SP_MediaSeekBackward);
        case cmd::kLineLeft: return style->standardIcon(QStyle::SP_ArrowLeft);
        case cmd::kLineRight: return style->standardIcon(QStyle::SP_ArrowRight);
        case cmd::kPageRight: return style->standardIcon(QStyle::SP_MediaSeekForward);
        case cmd::kHfChannelData: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
        case cmd::kLfChannelData: return style->standardIcon(QStyle::SP_FileDialogListView);
        case cmd::kAbout: return style->standardIcon(QStyle::SP_MessageBoxInformation);
        case cmd::kContextHelp: return style->standardIcon(QStyle::SP_TitleBarContextHelpButton);
        default: return {};
    }
}

}  // namespace

CMainFrame::CMainFrame(Commands commands)
    : m_commands(std::move(commands)),
      m_actions(
          *this, [this](const QString& text, int commandId) { return MakeAction(text, commandId); }, ReplotraPromptFor,
          [this] { RefreshCommandStates(); }) {
    setWindowTitle(kReplotraTitle);
    setObjectName("MainFrame");
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    BuildAccelerators();
    // Started after the bars exist, because UpdateAction reads the toolbar and status bar.
    m_idleRefresh.Start(*this, [this] { RefreshCommandStates(); });
    // One refresh now gives correct states before the first idle pass.
    RefreshCommandStates();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::MakeAction(const QString& text, int commandId) {
    QString label = text;
    QString keys;
    // Menu text such as "Open...\tCtrl+O" splits at the tab into the item's label and the key text
    // shown beside it.
    if (const auto tab = text.indexOf('\t'); tab >= 0) {
        label = text.left(tab);
        keys = text.mid(tab + 1);
    }
    QAction* action = NewCommandAction(this, label, commandId, ReplotraPromptFor(commandId));
    if (!keys.isEmpty()) {
        // The frame's accelerators carry the key; the item only shows it.
        action->setShortcut(QKeySequence(keys));
        // WidgetShortcut keeps the item's key from becoming a second window-wide shortcut
        // alongside the frame's QShortcut, which Qt would treat as ambiguous.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    // Choosing an item goes through OnCommand, the same gate that buttons and accelerators use.
    connect(action, &QAction::triggered, this, [this, commandId] { OnCommand(commandId); });
    return action;
}

void CMainFrame::BuildMenus() {
    for (const MenuNode& node : ReplotraMenuBar()) {
        // Each top-level node becomes a menu on the bar, and its children fill that menu.
        m_actions.FillMenu(*menuBar()->addMenu(Text(node.text)), node.children);
    }
}

void CMainFrame::BuildToolBar() {
    m_pToolBar = new QToolBar("Toolbar", this);
    m_pToolBar->setObjectName("ToolBar");
    m_pToolBar->setMovable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setIconSize(QSize(16, 15));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    m_actions.FillToolBar(*m_pToolBar, ReplotraToolbar(), ToolIcon);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    m_pMessage = new QLabel(Text(kReplotraIdlePrompt), bar);
    m_pMessage->setObjectName("MessagePane");
    bar->addWidget(m_pMessage, 1);
    // A temporary status message shows in the pane; when it is cleared, the idle prompt comes
    // back.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        m_pMessage->setText(message.isEmpty() ? Text(kReplotraIdlePrompt) : message);
    });
    AddLockKeyIndicators(*bar);
}

void CMainFrame::BuildAccelerators() {
    AddAccelerators(*this, ReplotraAccelerators(), [this](QShortcut& shortcut, int commandId) {
        connect(&shortcut, &QShortcut::activated, this, [this, commandId] { OnCommand(commandId); });
    });
}

void CMainFrame::SetView(QWidget* view) { setCentralWidget(view); }

QAction* CMainFrame::Action(int commandId) const { return m_actions.Action(commandId); }
QAction* CMainFrame::ToolBarAction(int commandId) const { return m_actions.ToolBarAction(commandId); }

void CMainFrame::RefreshCommandStates() {
    m_actions.ForEach([this](QAction* action, int commandId) { UpdateAction(action, commandId); });
}

void CMainFrame::UpdateAction(QAction* action, int commandId) {
    // The two view toggles are decided here from the bars' visibility, not asked of the program,
    // and are always enabled.
    if (commandId == cmd::kViewToolbar || commandId == cmd::kViewStatusBar) {
        action->setCheckable(true);
        action->setChecked(commandId == cmd::kViewToolbar ? !m_pToolBar->isHidden() : !statusBar()->isHidden());
        action->setEnabled(true);
        return;
    }
    // With no state callback, or none for this command, ShowCommandState receives nullopt.
    ShowCommandState(*action, m_commands.state ? m_commands.state(commandId) : std::nullopt);
}

void CMainFrame::OnCommand(int commandId) {
    switch (commandId) {
        case cmd::kExit: close(); return;
        case cmd::kViewToolbar:
            // The check mark is refreshed at once instead of waiting for the idle pass.
            m_pToolBar->setHidden(!m_pToolBar->isHidden());
            RefreshCommandStates();
            return;
        case cmd::kViewStatusBar:
            statusBar()->setHidden(!statusBar()->isHidden());
            RefreshCommandStates();
            return;
        default: break;
    }
    // A button or accelerator works exactly as its menu item: only while enabled.
    if (QAction* action = Action(commandId)) {
        // Refreshed first, so the check uses the program's current state rather than the last idle
        // result.
        UpdateAction(action, commandId);
        if (!action->isEnabled()) {
            return;
        }
    } else if (const auto state = m_commands.state ? m_commands.state(commandId) : std::nullopt;
               !state || !state->enabled) {
        return;
    }
    if (m_commands.run) {
        m_commands.run(commandId);
    }
    // Refreshed after running, so any state the command changed shows at once.
    RefreshCommandStates();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The close callback runs only when IdleRefresh::Close returns true; the event is accepted
    // either way.
    if (m_idleRefresh.Close() && m_commands.close) {
        m_commands.close();
    }
    event->accept();
}

// Replotra never writes the placement; it only reads it.
void CMainFrame::ShowPlaced(const Profile& profile) {
    // ShowWindowPlaced is given the placement read from the profile and kDefaultSize, 960 by 640.
    ShowWindowPlaced(*this, ReadWindowPlacement(profile), kDefaultSize);
}

}  // namespace velmora::replotra_shell
