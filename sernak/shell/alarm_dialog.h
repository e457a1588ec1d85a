#pragma once
// "Alarm Setup": the "Trigger" group ("Lost Bottom", "Too Shallow"), the
// "Sound" group ("Off", "Front Panel", "VMR Remote", "Panel / Remote") and
// "Depth:" 0..100, enabled only for "Too Shallow". Object names are the labels.

#include "serial/sounder_setup.h"

#include <QDialog>

class QButtonGroup;
class QSpinBox;

namespace velmora {

class AlarmDialog final : public QDialog {
public:
    AlarmDialog(const SounderSetup& current, QWidget* parent = nullptr);
    // A group left without a selection keeps the desired value.
    void Store(SounderSetup& desired) const;

    QButtonGroup* Trigger() const { return m_pTrigger; }
    QButtonGroup* Sound() const { return m_pSound; }
    QSpinBox* Depth() const { return m_pDepth; }

private:
    QButtonGroup* m_pTrigger = nullptr;
    QButtonGroup* m_pSound = nullptr;
    QSpinBox* m_pDepth = nullptr;
};

}  // namespace velmora
