#pragma once
// A main window's accelerators: a QShortcut on the window per key sequence,
// named "accelerator<id>", handed to `wire` to tie it to its command.

#include "common/command_tables.h"

#include <functional>
#include <vector>

class QShortcut;
class QWidget;

namespace velmora {

void AddAccelerators(QWidget& window, const std::vector<Accelerator>& accelerators,
                     const std::function<void(QShortcut& shortcut, int commandId)>& wire);

}  // namespace velmora
