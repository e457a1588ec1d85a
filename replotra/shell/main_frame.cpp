#include "replotra/shell/main_frame.h"

#include "replotra/core/command_ids.h"
#include "replotra/core/replay_settings.h"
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
#include <QTimer>
#include <QToolBar>

namespace velmora::replotra_shell {

namespace cmd = replotra_command;

namespace {

constexpr int kIdleRefreshMs = 250;
constexpr QSize kDefaultSize(960, 640);

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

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

CMainFrame::CMainFrame(Commands commands) : m_commands(std::move(commands)) {
    setWindowTitle(kReplotraTitle);
    setObjectName("MainFrame");
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    BuildAccelerators();
    m_pIdleTimer = new QTimer(this);
    connect(m_pIdleTimer, &QTimer::timeout, this, [this] { RefreshCommandStates(); });
    m_pIdleTimer->start(kIdleRefreshMs);
    RefreshCommandStates();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::MakeAction(const QString& text, int commandId) {
    QString label = text;
    QString keys;
    if (const auto tab = text.indexOf('\t'); tab >= 0) {
        label = text.left(tab);
        keys = text.mid(tab + 1);
    }
    auto* action = new QAction(label, this);
    action->setData(commandId);
    action->setObjectName(QString("command%1").arg(commandId));
    if (!keys.isEmpty()) {
        // The frame's accelerators carry the key; the item only shows it.
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    if (const auto prompt = ReplotraPromptFor(commandId)) {
        action->setStatusTip(Text(prompt->prompt));
        action->setToolTip(Text(prompt->tooltip));
    }
    connect(action, &QAction::triggered, this, [this, commandId] { OnCommand(commandId); });
    return action;
}

void CMainFrame::AddNode(QMenu* menu, const ReplotraMenuNode& node) {
    switch (node.kind) {
        case ReplotraMenuNode::Kind::Separator: menu->addSeparator(); return;
        case ReplotraMenuNode::Kind::Item:
            menu->addAction(m_actions[node.id] = MakeAction(Text(node.text), node.id));
            return;
        case ReplotraMenuNode::Kind::Submenu: {
            QMenu* sub = menu->addMenu(Text(node.text));
            connect(sub, &QMenu::aboutToShow, this, [this] { RefreshCommandStates(); });
            for (const ReplotraMenuNode& child : node.children) {
                AddNode(sub, child);
            }
            return;
        }
    }
}

void CMainFrame::BuildMenus() {
    for (const ReplotraMenuNode& node : ReplotraMenuBar()) {
        QMenu* menu = menuBar()->addMenu(Text(node.text));
        connect(menu, &QMenu::aboutToShow, this, [this] { RefreshCommandStates(); });
        for (const ReplotraMenuNode& child : node.children) {
            AddNode(menu, child);
        }
    }
}

void CMainFrame::BuildToolBar() {
    m_pToolBar = new QToolBar("Toolbar", this);
    m_pToolBar->setObjectName("ToolBar");
    m_pToolBar->setMovable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setIconSize(QSize(16, 15));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    for (int commandId : ReplotraToolbar()) {
        if (commandId == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        const auto prompt = ReplotraPromptFor(commandId);
        QAction* action = MakeAction(prompt ? Text(prompt->tooltip) : QString(), commandId);
        action->setIcon(ToolIcon(commandId));
        action->setObjectName(QString("button%1").arg(commandId));
        m_toolActions[commandId] = action;
        m_pToolBar->addAction(action);
    }
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    m_pMessage = new QLabel(Text(kReplotraIdlePrompt), bar);
    m_pMessage->setObjectName("MessagePane");
    bar->addWidget(m_pMessage, 1);
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        m_pMessage->setText(message.isEmpty() ? Text(kReplotraIdlePrompt) : message);
    });
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(indicator, bar);
        label->setEnabled(false);  // a portable program cannot read the lock keys
        bar->addPermanentWidget(label);
    }
}

void CMainFrame::BuildAccelerators() {
    for (const ReplotraAccelerator& accelerator : ReplotraAccelerators()) {
        auto* shortcut = new QShortcut(QKeySequence(Text(accelerator.keys)), this);
        shortcut->setObjectName(QString("accelerator%1").arg(accelerator.id));
        const int id = accelerator.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
}

void CMainFrame::SetView(QWidget* view) { setCentralWidget(view); }

QAction* CMainFrame::Action(int commandId) const {
    const auto found = m_actions.find(commandId);
    return found == m_actions.end() ? ToolBarAction(commandId) : found->second;
}

QAction* CMainFrame::ToolBarAction(int commandId) const {
    const auto found = m_toolActions.find(commandId);
    return found == m_toolActions.end() ? nullptr : found->second;
}

void CMainFrame::RefreshCommandStates() {
    for (auto* actions : {&m_actions, &m_toolActions}) {
        for (auto& [commandId, action] : *actions) {
            UpdateAction(action, commandId);
        }
    }
}

void CMainFrame::UpdateAction(QAction* action, int commandId) {
    if (commandId == cmd::kViewToolbar || commandId == cmd::kViewStatusBar) {
        action->setCheckable(true);
        action->setChecked(commandId == cmd::kViewToolbar ? !m_pToolBar->isHidden() : !statusBar()->isHidden());
        action->setEnabled(true);
        return;
    }
    const std::optional<CommandEnabling> state = m_commands.state ? m_commands.state(commandId) : std::nullopt;
    if (!state) {
        action->setEnabled(false);
        return;
    }
    action->setEnabled(state->enabled);
    action->setCheckable(state->checked || action->isCheckable());
    action->setChecked(state->checked);
}

void CMainFrame::OnCommand(int commandId) {
    switch (commandId) {
        case cmd::kExit: close(); return;
        case cmd::kViewToolbar:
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
    RefreshCommandStates();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_bClosing) {
        m_bClosing = true;
        m_pIdleTimer->stop();
        if (m_commands.close) {
            m_commands.close();
        }
    }
    event->accept();
}

// Replotra never writes the placement; it only reads it.
void CMainFrame::ShowPlaced(const Profile& profile) {
    ShowWindowPlaced(*this, ReadWindowPlacement(profile), kDefaultSize);
}

}  // namespace velmora::replotra_shell
