/*
 * Builds and runs Bathyra's main window. The constructor turns the menu and toolbar tables into Qt
 * actions through CommandActions, adds the accelerators and the status panes, then keeps item
 * states current by refreshing them while idle and after each command. Every trigger goes through
 * OnCommand, which handles the frame's own commands and passes the rest to the Commands callbacks
 * only while the item is enabled. ShowPlaced and SavePlacement read and write the "Main Window"
 * section of the profile, storing the rectangle with exclusive right and bottom edges.
 */
#include "bathyra/shell/main_frame.h"

#include "bathyra/core/command_ids.h"
#include "bathyra/shell/about_box.h"
#include "bathyra/shell/menu_table.h"
#include "bathyra/shell/host_description.h"
#include "bathyra/shell/program_icon.h"
#include "platform/qt/accelerators.h"
#include "platform/qt/lock_key_indicators.h"
#include "platform/qt/qt_host.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QShortcut>
#include <QToolBar>

namespace velmora {

namespace {

constexpr QSize kDefaultSize(960, 640);

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives a style icon to commands that have a standard picture, a drawn letter icon to the other
// listed commands, and an empty icon to any other identifier.
QIcon ToolIcon(int commandId) {
    QStyle* style = QApplication::style();
    switch (commandId) {
        case command_id::kAppExit: return style->standardIcon(QStyle::SP_DialogCloseButton);
        case command_id::kThreeMinuteCheck: return style->standardIcon(QStyle::SP_BrowserReload);
        case command_id::kBlankScreen: return style->standardIcon(QStyle::SP_DialogResetButton);
        case command_id::kFixMark: return style->standardIcon(QStyle::SP_ArrowDown);
        case command_id::kAppAbout: return style->standardIcon(QStyle::SP_MessageBoxInformation);
        case frame_command::kContextHelp: return style->standardIcon(QStyle::SP_TitleBarContextHelpButton);
        case command_id::kControls: return LetterIcon(QStringLiteral("C"), QColor(0, 0, 128));
        case command_id::kHf: return LetterIcon(QStringLiteral("HF"), QColor(0, 96, 0));
        case command_id::kLf: return LetterIcon(QStringLiteral("LF"), QColor(128, 0, 0));
        case command_id::kRangeSetup: return LetterIcon(QStringLiteral("R"), QColor(0, 0, 128));
        case command_id::kBarCheck: return LetterIcon(QStringLiteral("B"), QColor(96, 64, 0));
        default: return {};
    }
}

}  // namespace

CMainFrame::CMainFrame(Profile& profile, Commands commands)
    : m_profile(profile),
      m_commands(std::move(commands)),
      m_actions(
          *this, [this](const QString& text, int commandId) { return MakeAction(text, commandId); }, PromptFor,
          [this] { RefreshCommandStates(); }) {
    setWindowTitle(kBathyraTitle);
    setObjectName("MainFrame");
    setWindowIcon(BathyraIcon());
    BuildMenus();
    BuildToolBar();
    BuildAccelerators();
    BuildStatusBar();
    // RefreshCommandStates reads m_pToolBar and the status bar, so it starts only after both are
    // built; the direct call sets every state once before the first idle pass.
    m_idleRefresh.Start(*this, [this] { RefreshCommandStates(); });
    RefreshCommandStates();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::MakeAction(const QString& text, int commandId) {
    QAction* action = NewCommandAction(this, text, commandId, PromptFor(commandId));
    // The capture carries the identifier into OnCommand, so a menu item and a toolbar button for
    // the same command end up in the same place.
    connect(action, &QAction::triggered, this, [this, commandId] { OnCommand(commandId); });
    return action;
}

void CMainFrame::BuildMenus() {
    QMenuBar* bar = menuBar();
    for (const MenuNode& node : BathyraMenuBar()) {
        // Submenus go on the main bar unless right-aligned; top-level separators match neither
        // branch and are skipped.
        if (node.kind == MenuNode::Kind::Submenu) {
            QMenuBar* owner = bar;
            if (node.rightAligned) {
                // A menu at the bar's right end: a bar of its own in the corner.
                owner = new QMenuBar(bar);
                owner->setObjectName("RightMenuBar");
                bar->setCornerWidget(owner, Qt::TopRightCorner);
            }
            QMenu* menu = owner->addMenu(ToQString(node.text));
            menu->setObjectName(ToQString(node.text));
            m_actions.FillMenu(*menu, node.children);
        } else if (node.kind == MenuNode::Kind::Item) {
            bar->addAction(m_actions.MakeMenuItem(node));
        }
    }
}

void CMainFrame::BuildAccelerators() {
    // The standard accelerators reach only the framework's commands, which
    // this program leaves without work (there is no document and no help file).
    AddAccelerators(*this, BathyraAccelerators(),
                    [](QShortcut& shortcut, int commandId) { shortcut.setProperty("commandId", commandId); });
}

void CMainFrame::BuildToolBar() {
    // addToolBar(title) creates the bar and the second call places it in the top area; the 16 x 15
    // icon size matches the pixmaps LetterIcon draws.
    m_pToolBar = addToolBar("Toolbar");
    m_pToolBar->setObjectName("ToolBar");
    m_pToolBar->setMovable(true);
    m_pToolBar->setIconSize(QSize(16, 15));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    m_actions.FillToolBar(*m_pToolBar, BathyraToolbar(), ToolIcon);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    // The message pane has stretch 1 and takes the free width; the permanent panes sit at the
    // right end in the order added: measurement, host, then the lock-key indicators.
    m_pMessage = new QLabel(ToQString(kIdlePrompt), bar);
    m_pMessage->setObjectName("MessagePane");
    bar->addWidget(m_pMessage, 1);
    m_pMeasurement = new QLabel(ToQString(kMeasurementInitial), bar);
    m_pMeasurement->setObjectName("MeasurementPane");
    m_pHost = new QLabel(ToQString(kHostStatusInitial), bar);
    m_pHost->setObjectName("HostPane");
    bar->addPermanentWidget(m_pMeasurement);
    bar->addPermanentWidget(m_pHost);
    AddLockKeyIndicators(*bar);
}

void CMainFrame::SetView(QWidget* view) { setCentralWidget(view); }

void CMainFrame::SetHostText(std::string_view text) { m_pHost->setText(ToQString(text)); }
void CMainFrame::SetMeasurementText(std::string_view text) { m_pMeasurement->setText(ToQString(text)); }

QAction* CMainFrame::Action(int commandId) const { return m_actions.Action(commandId); }
QAction* CMainFrame::ToolBarAction(int commandId) const { return m_actions.ToolBarAction(commandId); }

void CMainFrame::RefreshCommandStates() {
    m_actions.ForEach([this](QAction* action, int commandId) { UpdateAction(action, commandId); });
}

void CMainFrame::UpdateAction(QAction* action, int commandId) {
    // Exit, About and context help are always enabled. The toolbar toggle mirrors the toolbar's
    // visibility but stays disabled, so OnCommand stops on it at the enabled check.
    switch (commandId) {
        case command_id::kAppExit:
        case command_id::kAppAbout:
        case frame_command::kContextHelp:
            action->setEnabled(true);
            return;
        case frame_command::kViewToolbar:
            action->setCheckable(true);
            action->setChecked(m_pToolBar->isVisible());
            action->setEnabled(false);  // shown inactive
            return;
        case frame_command::kViewStatusBar:
            action->setCheckable(true);
            action->setChecked(statusBar()->isVisible());
            action->setEnabled(true);
            return;
        default:
            break;
    }
    // With no state callback the action receives nullopt, the same as a command the program does
    // not know.
    ShowCommandState(*action, m_commands.state ? m_commands.state(commandId) : std::nullopt);
}

void CMainFrame::OnCommand(int commandId) {
    switch (commandId) {
        case command_id::kAppExit:
            close();
            return;
        case command_id::kAppAbout:
            ShowAboutBox(this);
            return;
        case frame_command::kViewStatusBar:
            statusBar()->setVisible(!statusBar()->isVisible());
            RefreshCommandStates();
            return;
        case frame_command::kContextHelp:
            return;  // no help system
        default:
            break;
    }
    // A toolbar button works exactly as its menu item: only while enabled.
    QAction* action = Action(commandId);
    // Asking the state again just before running covers a trigger that arrives between refreshes,
    // such as an accelerator or a toolbar click; with no action for the identifier the check is
    // skipped and the command runs.
    if (action) {
        UpdateAction(action, commandId);
        if (!action->isEnabled()) {
            return;
        }
    }
    if (m_commands.run) {
        m_commands.run(commandId);
    }
    // Refreshing afterwards lets check marks and enabling follow whatever the command changed.
    RefreshCommandStates();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The close callback runs only when the idle refresh's Close reports true and a callback is
    // set; the event is accepted either way, so the window always closes.
    if (m_idleRefresh.Close() && m_commands.close) {
        m_commands.close();
    }
    event->accept();
}

void CMainFrame::ShowPlaced() {
    const std::string rectText = m_profile.GetString(kMainWindowSection, "Rect");
    // With no remembered rectangle the window opens at 960 x 640 and the Iconic and Maximized
    // switches are not read.
    if (rectText.empty()) {
        resize(kDefaultSize);
        show();
        return;
    }
    const ScreenRect rect = ParseRectText(rectText);
    const bool iconic = m_profile.GetSwitch(kMainWindowSection, "Iconic", false);
    const bool maximized = m_profile.GetSwitch(kMainWindowSection, "Maximized", false);
    // Example: Rect 100,50,1060,690 gives a 960 x 640 window at 100,50. A rectangle without width
    // or height keeps the default size, but the switches still apply.
    if (rect.right > rect.left && rect.bottom > rect.top) {
        setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    } else {
        resize(kDefaultSize);
    }
    if (iconic) {
        // A minimized start does not take focus, and the attribute is cleared after show so later
        // showings activate normally; adding WindowMaximized makes a restore return to the
        // maximized state.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowState(maximized ? (Qt::WindowMinimized | Qt::WindowMaximized) : Qt::WindowMinimized);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    } else if (maximized) {
        showMaximized();
    } else {
        show();
    }
}

void CMainFrame::SavePlacement() {
    // normalGeometry is the restored rectangle while the window is maximized or minimized, so the
    // saved Rect keeps the normal size; geometry() stands in when it is invalid.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    // Example: left 100 and width 960 give right 1060, which ShowPlaced turns back into width 960.
    const ScreenRect rect{normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
    const Qt::WindowStates state = windowState();
    const bool iconic = (state & Qt::WindowMinimized) != 0;
    const bool maximized = (state & Qt::WindowMaximized) != 0;
    m_profile.WriteRect(kMainWindowSection, "Rect", rect);
    m_profile.WriteSwitch(kMainWindowSection, "Iconic", iconic);
    m_profile.WriteSwitch(kMainWindowSection, "Maximized", maximized);
}

}  // namespace velmora
