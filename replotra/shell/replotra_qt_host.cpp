/*
 * Implements the Host interface over Qt for Replotra's window. Message boxes and file choosers are
 * modal dialogs, unless an answers host is set, in which case each call goes to that host instead.
 * The wait cursor is counted, and the outermost wait also grabs the mouse for the view. Posted
 * messages and timers reach the client through the Qt event loop. PostMessage queues a copy and
 * posts one custom event, and each such event pops one message, so messages reach OnHostMessage in
 * the order they were posted.
 */
#include "replotra/shell/replotra_qt_host.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace velmora {

namespace {

// Custom event type for posted messages; the event carries no payload, because the message itself
// waits in m_posted.
const QEvent::Type kPostedEvent = static_cast<QEvent::Type>(QEvent::User + 1);

// Uses the view's explicit length, so the string_view needs no terminating zero.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// None falls through to NoIcon, as does any value the switch does not list.
QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// An empty chosen path counts as no choice, the same as a cancelled dialog.
std::optional<std::string> PathOf(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

}  // namespace

ReplotraQtHost::ReplotraQtHost() = default;

// Undoes every BeginWait still open: each EndWait lowers the depth by one, and the last one
// releases the grab and restores the cursor.
ReplotraQtHost::~ReplotraQtHost() {
    while (m_waitDepth > 0) {
        EndWait();
    }
}

void ReplotraQtHost::ShowMessage(std::string_view text, MessageIcon icon) {
    if (m_answers) {
        m_answers->ShowMessage(text, icon);
        return;
    }
    // The caption is always kReplotraTitle; exec() runs a local event loop until the box is
    // closed.
    QMessageBox box(IconOf(icon), kReplotraTitle, Text(text), QMessageBox::Ok, m_window);
    box.exec();
}

bool ReplotraQtHost::AskOkCancel(std::string_view caption, std::string_view text) {
    if (m_answers) {
        return m_answers->AskOkCancel(caption, text);
    }
    QMessageBox box(QMessageBox::Question, Text(caption), Text(text), QMessageBox::Ok | QMessageBox::Cancel, m_window);
    // Only the Ok button counts as consent; Cancel, or closing the box, returns false.
    return box.exec() == QMessageBox::Ok;
}

std::optional<std::string> ReplotraQtHost::ChooseOpenFile(const FileDialogSpec& spec) {
    if (m_answers) {
        return m_answers->ChooseOpenFile(spec);
    }
    // No filter list: the initial name "*.vmb" is the pattern shown.
    QFileDialog dialog(m_window, Text(spec.caption), QString(), Text(spec.initialName));
    // mustExist limits the choice to existing files; otherwise any name may be typed.
    dialog.setFileMode(spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // A rejected dialog or an empty selection gives nullopt; only the first selected file is used.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return PathOf(dialog.selectedFiles().front());
}

std::optional<std::string> ReplotraQtHost::ChooseSaveFile(const FileDialogSpec& spec) {
    if (m_answers) {
        return m_answers->ChooseSaveFile(spec);
    }
    // Unlike the open chooser, the save chooser passes spec.filter as the dialog's filter.
    QFileDialog dialog(m_window, Text(spec.caption), QString(), Text(spec.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(Text(spec.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return PathOf(dialog.selectedFiles().front());
}

void ReplotraQtHost::BeginWait() {
    // Only the outermost call sets the cursor, so nested waits just count; two BeginWait calls and
    // one EndWait leave the wait cursor up. The grab is taken only when the view is visible.
    if (m_waitDepth++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_view && m_view->isVisible()) {
            m_view->grabMouse();
        }
    }
}

void ReplotraQtHost::EndWait() {
    // An EndWait at depth 0 does nothing. The mouse is released only if the view still holds the
    // grab.
    if (m_waitDepth > 0 && --m_waitDepth == 0) {
        if (m_view && QWidget::mouseGrabber() == m_view) {
            m_view->releaseMouse();
        }
        QApplication::restoreOverrideCursor();
    }
}

void ReplotraQtHost::Repaint() {
    if (m_view) {
        m_view->update();
    }
}

void ReplotraQtHost::PostMessage(const PostedMessage& message) {
    m_posted.push_back(message);
    QCoreApplication::postEvent(this, new QEvent(kPostedEvent));
}

// Pops the oldest message and hands it to the client; the message is dropped even when no client
// is set. Returns false only when the queue is empty, so a caller can drain the queue by looping.
bool ReplotraQtHost::DispatchOnePending() {
    if (m_posted.empty()) {
        return false;
    }
    const PostedMessage message = m_posted.front();
    m_posted.pop_front();
    if (m_client) {
        m_client->OnHostMessage(message);
    }
    return true;
}

// A posted event whose message was already taken by a direct DispatchOnePending call finds the
// queue empty and does nothing.
bool ReplotraQtHost::event(QEvent* event) {
    if (event->type() == kPostedEvent) {
        DispatchOnePending();
        return true;
    }
    return QObject::event(event);
}

// Id 0 and negative periods are refused and return 0. Each id gets one QTimer on first use, which
// is reused later; starting it again restarts it with the new period.
int ReplotraQtHost::StartTimer(int timerId, int periodMs) {
    if (timerId == 0 || periodMs < 0) {
        return 0;
    }
    auto& timer = m_timers[timerId];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // Captures the id so the client is told which timer fired; m_client is read when the timer
        // fires.
        QObject::connect(timer.get(), &QTimer::timeout, this, [this, timerId] {
            if (m_client) {
                m_client->OnHostTimer(timerId);
            }
        });
    }
    timer->start(periodMs);
    return timerId;
}

// Unknown ids are ignored. A stopped timer stays in the map, ready for a later StartTimer.
void ReplotraQtHost::StopTimer(int timerId) {
    if (const auto found = m_timers.find(timerId); found != m_timers.end()) {
        found->second->stop();
    }
}

// Blocks the calling thread; a zero or negative pause returns at once.
void ReplotraQtHost::Pause(int milliseconds) {
    if (milliseconds > 0) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
}

}  // namespace velmora
