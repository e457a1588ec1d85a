#pragma once
// "Setup Event Marks": "Next Event Number:", "Full Fix Annotation", and the
// "Timed Event Marks" group with "Enabled" and "Interval [s]:" (enabled only
// while "Enabled" is checked). The number and interval are limited to what
// their fixed reply columns hold (5 and 4 digits). Object names are the labels.

#include "serial/sounder_setup.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace velmora {

class EventMarksDialog final : public QDialog {
public:
    EventMarksDialog(const SounderSetup& current, QWidget* parent = nullptr);
    void Store(SounderSetup& desired) const;

    QSpinBox* Number() const { return m_pNumber; }
    QSpinBox* Interval() const { return m_pInterval; }
    QCheckBox* Timed() const { return m_pTimed; }

private:
    QSpinBox* m_pNumber = nullptr;
    QCheckBox* m_pFullFix = nullptr;
    QCheckBox* m_pTimed = nullptr;
    QSpinBox* m_pInterval = nullptr;
};

}  // namespace velmora
