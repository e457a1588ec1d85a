/*
 * Adds three permanent labels owned by the status bar, each kept disabled.
 */
#include "platform/qt/lock_key_indicators.h"

#include <QLabel>
#include <QStatusBar>

namespace velmora {

void AddLockKeyIndicators(QStatusBar& bar) {
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(indicator, &bar);
        label->setEnabled(false);
        // Each is appended at the right, so CAP ends up leftmost of the three.
        bar.addPermanentWidget(label);
    }
}

}  // namespace velmora
