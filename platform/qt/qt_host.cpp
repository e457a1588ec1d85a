/*
 * Implements Host over Qt. Dialog calls go to the answers object when set, otherwise to modal
 * boxes parented to the window. Each posted message is queued and announced by one custom event,
 * so the loop hands them to the client oldest first. Timers and descriptor watches live in maps by
 * id or descriptor and call back from the event loop.
 */
#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace velmora {

namespace {

// One of these is posted per message; each handles the oldest message waiting.
const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::User + 1167);

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// None, and any value the switch does not name, give NoIcon.
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The request's filter, else its initial name when that is a pattern ("*.vmb"), then all files.
QString FilterOf(const FileDialogSpec& request) {
    std::string_view pattern = request.filter;
    // With no filter and initial name "report.txt" this yields "*;;*"; with "*.vmb" it yields
    // "*.vmb;;*".
    if (pattern.empty()) pattern = request.initialName.find('*') != std::string::npos ? request.initialName : "*";
    return ToQString(pattern) + ";;*";
}

// An empty path counts as nothing chosen.
std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

}  // namespace

QtHost::QtHost(std::string title) : m_title(std::move(title)) {}

// Stops every timer, then unwinds open waits so the override cursor and mouse grab are released.
QtHost::~QtHost() {
    for (auto& [id, timer] : m_timers) {
        timer->stop();
    }
    while (m_waitDepth > 0) {
        EndWait();
    }
}

void QtHost::ShowMessage(std::string_view text, MessageIcon icon) {
    if (m_answers) {
        m_answers->ShowMessage(text, icon);
        return;
    }
    // Captioned with the program title, unlike AskOkCancel, whose caption comes from the caller.
    QMessageBox box(ToQtIcon(icon), ToQString(m_title), ToQString(text), QMessageBox::Ok, m_window);
    box.exec();
}

bool QtHost::AskOkCancel(std::string_view caption, std::string_view text) {
    if (m_answers) return m_answers->AskOkCancel(caption, text);
    QMessageBox box(QMessageBox::Question, ToQString(caption), ToQString(text), QMessageBox::Ok | QMessageBox::Cancel,
                    m_window);
    return box.exec() == QMessageBox::Ok;
}

std::optional<std::string> QtHost::ChooseOpenFile(const FileDialogSpec& request) {
    if (m_answers) return m_answers->ChooseOpenFile(request);
    QFileDialog dialog(m_window, ToQString(request.caption), QString(), FilterOf(request));
    // mustExist limits the choice to existing files; otherwise any name may be typed.
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return Chosen(dialog.selectedFiles().front());
}

std::optional<std::string> QtHost::ChooseSaveFile(const FileDialogSpec& request) {
    if (m_answers) return m_answers->ChooseSaveFile(request);
    QFileDialog dialog(m_window, ToQString(request.caption), QString(), FilterOf(request));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    if (!request.overwritePrompt) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return Chosen(dialog.selectedFiles().front());
}

void QtHost::BeginWait() {
    // Calls nest: only the outermost BeginWait sets the cursor and grabs the mouse, so Begin,
    // Begin, End keeps the wait cursor until the second End.
    if (m_waitDepth++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_view) {
            m_view->grabMouse();
        }
    }
}

void QtHost::EndWait() {
    // An EndWait at depth 0 does nothing, so it never restores a cursor it did not set.
    if (m_waitDepth > 0 && --m_waitDepth == 0) {
        if (m_view) {
            m_view->releaseMouse();
        }
        QApplication::restoreOverrideCursor();
    }
}

void QtHost::Repaint() {
    if (m_view) {
        m_view->update();
    }
}

void QtHost::PostMessage(const PostedMessage& message) {
    m_posted.push_back(message);
    QCoreApplication::postEvent(this, new QEvent(kPostedMessageEvent));
}

bool QtHost::DispatchOnePending() {
    // False when nothing waits, as when direct calls have already handled the message an event
    // announced.
    if (m_posted.empty()) {
        return false;
    }
    const PostedMessage message = m_posted.front();
    m_posted.pop_front();
    if (m_client) {
        // The message is copied out and popped before the client runs, so a client posting more
        // from OnHostMessage leaves it undisturbed.
        m_client->OnHostMessage(message);
    }
    return true;
}

bool QtHost::event(QEvent* event) {
    if (event->type() == kPostedMessageEvent) {
        DispatchOnePending();
        return true;
    }
    return QObject::event(event);
}

int QtHost::StartTimer(int timerId, int periodMs) {
    // Id 0 or a negative period is refused with 0.
    if (timerId == 0 || periodMs < 0) {
        return 0;
    }
    auto& timer = m_timers[timerId];
    // A timer is made and connected once per id; a later StartTimer with that id restarts it at
    // the new period.
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, this, [this, timerId] {
            if (m_client) {
                m_client->OnHostTimer(timerId);
            }
        });
    }
    // Shorter periods are raised to kShortestTimerPeriodMs, so 0 still repeats at that minimum.
    timer->start(std::max(periodMs, kShortestTimerPeriodMs));
    return timerId;
}

void QtHost::StopTimer(int timerId) {
    const auto found = m_timers.find(timerId);
    if (found != m_timers.end()) {
        // The timer stays in the map, stopped, for StartTimer to reuse.
        found->second->stop();
    }
}

bool QtHost::TimerRunning(int timerId) const {
    const auto found = m_timers.find(timerId);
    return found != m_timers.end() && found->second->isActive();
}

bool QtHost::WatchReadable(int fd, std::function<void()> ready) {
    if (fd < 0 || !ready) {
        return false;
    }
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, this, [this, fd, ready = std::move(ready)] {
        // Records which descriptor's callback is running, so UnwatchReadable called from inside it
        // defers the deletion.
        m_servingFd = fd;
        ready();
        m_servingFd = -1;
    });
    // Replaces, and so destroys, any notifier already watching this descriptor.
    m_watches[fd] = std::move(notifier);
    return true;
}

void QtHost::UnwatchReadable(int fd) {
    const auto found = m_watches.find(fd);
    if (found != m_watches.end()) {
        found->second->setEnabled(false);
        if (fd == m_servingFd) {
            found->second.release()->deleteLater();  // inside its own signal
        }
        m_watches.erase(found);
    }
}

void QtHost::Pause(int milliseconds) {
    // Zero or negative durations return at once; otherwise the calling thread, event loop
    // included, blocks.
    if (milliseconds > 0) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
}

}  // namespace velmora
