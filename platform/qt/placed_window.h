#pragma once
// Shows a main window where the profile placed it: at its rectangle, then
// minimised without activation ("Iconic", restoring to maximised when
// "Maximized" is set too), else maximised, else normal; without a placement
// at `defaultSize`.

#include "common/window_placement.h"

#include <QSize>

#include <optional>

class QWidget;

namespace velmora {

void ShowWindowPlaced(QWidget& window, const std::optional<WindowPlacement>& placement, QSize defaultSize);

}  // namespace velmora
