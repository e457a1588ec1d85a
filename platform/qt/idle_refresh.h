#pragma once
// The refresh of a main window's command states while the program is idle:
// every 250 ms from Start() until the window first closes.

#include <functional>

class QObject;
class QTimer;

namespace velmora {

class IdleRefresh {
public:
    // Runs `refresh` on a timer that is a child of `window`.
    void Start(QObject& window, std::function<void()> refresh);
    // The window is closing: stops the refresh. True on the first close
    // only, when the program is to shut down.
    bool Close();

private:
    QTimer* m_pTimer = nullptr;
    bool m_closed = false;
};

}  // namespace velmora
