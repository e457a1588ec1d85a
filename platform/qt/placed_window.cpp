/*
 * Sizes and shows a main window from an optional saved placement, choosing minimised, maximised or
 * normal display.
 */
#include "platform/qt/placed_window.h"

#include <QWidget>

namespace velmora {

void ShowWindowPlaced(QWidget& window, const std::optional<WindowPlacement>& placement, QSize defaultSize) {
    if (!placement) {
        window.resize(defaultSize);
        window.show();
        return;
    }
    const ScreenRect& r = placement->rect;
    // Right and bottom are edges, so 100,50,900,650 gives an 800×600 window at 100,50.
    window.setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (placement->iconic) {
        // Set for this show only so a minimised window takes no focus, then cleared so later shows
        // activate normally.
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.setWindowState(placement->maximized ? (Qt::WindowMinimized | Qt::WindowMaximized) : Qt::WindowMinimized);
        window.show();
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
    } else if (placement->maximized) {
        window.showMaximized();
    } else {
        window.show();
    }
}

}  // namespace velmora
