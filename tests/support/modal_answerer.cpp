/*
 * A timer polls for the active modal widget and passes each new one, exactly once, to the handler
 * through a queued call. A modal the handler declines is recorded by title and rejected or closed.
 * RunUntil spins the event loop so that these timer ticks and queued calls get to run inside a
 * test.
 */
#include "support/modal_answerer.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <algorithm>

namespace velmora::test {

ModalAnswerer::ModalAnswerer(Handler handler, int periodMs) : m_handler(std::move(handler)) {
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start(periodMs);
}

void ModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    // A modal is answered once: one that is closing may still be the active
    // modal for a moment and must not be given a second answer.
    m_seen.erase(std::remove_if(m_seen.begin(), m_seen.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
                 m_seen.end());
    if (std::find(m_seen.begin(), m_seen.end(), modal) != m_seen.end()) return;
    m_seen.emplace_back(modal);
    QPointer<QWidget> target(modal);
    // The call is queued so the handler runs from the event loop rather than inside this timer
    // slot. The QPointer covers a modal that was destroyed before the call ran.
    QMetaObject::invokeMethod(
        this,
        [this, target] {
            if (target.isNull()) return;
            if (m_handler && m_handler(target.data())) {
                ++m_answered;
                return;
            }
            m_unexpected.push_back(target->windowTitle().toStdString());
            // QDialog gets reject() so its exec() returns; any other widget is simply closed.
            if (auto* dialog = qobject_cast<QDialog*>(target.data())) dialog->reject();
            else target->close();
        },
        Qt::QueuedConnection);
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // `done` is checked before the clock, so a condition that already holds returns true even with
    // a zero timeout.
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace velmora::test
