/*
 * Runs a periodic timer owned by the window, and stops it at the first close only.
 */
#include "platform/qt/idle_refresh.h"

#include <QTimer>

namespace velmora {

namespace {

constexpr int kIdleRefreshMs = 250;

}  // namespace

void IdleRefresh::Start(QObject& window, std::function<void()> refresh) {
    m_pTimer = new QTimer(&window);
    // With the window as receiver, the refresh also ends when the window is destroyed.
    QObject::connect(m_pTimer, &QTimer::timeout, &window, std::move(refresh));
    m_pTimer->start(kIdleRefreshMs);
}

bool IdleRefresh::Close() {
    if (m_closed) {
        return false;
    }
    m_closed = true;
    if (m_pTimer) {
        m_pTimer->stop();
    }
    return true;
}

}  // namespace velmora
