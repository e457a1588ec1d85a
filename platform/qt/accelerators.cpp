/*
 * Turns each accelerator's UTF-8 key text into a QShortcut owned by the window, then passes it
 * with its command id to the caller's wiring.
 */
#include "platform/qt/accelerators.h"

#include <QShortcut>
#include <QString>
#include <QWidget>

namespace velmora {

void AddAccelerators(QWidget& window, const std::vector<Accelerator>& accelerators,
                     const std::function<void(QShortcut& shortcut, int commandId)>& wire) {
    for (const Accelerator& accelerator : accelerators) {
        const QString keys = QString::fromUtf8(accelerator.keys.data(), static_cast<qsizetype>(accelerator.keys.size()));
        auto* shortcut = new QShortcut(QKeySequence(keys), &window);
        // The name carries the id, so "accelerator12" marks the shortcut of command 12.
        shortcut->setObjectName(QString("accelerator%1").arg(accelerator.id));
        wire(*shortcut, accelerator.id);
    }
}

}  // namespace velmora
