/*
 * Builds the alarm dialog's Trigger and Sound radio groups and its Depth spin box from the current
 * record, and Store copies the choices into the desired record. The depth box is enabled only
 * while trigger id 1 is selected.
 */
#include "sernak/shell/alarm_dialog.h"

#include "sernak/shell/dialog_parts.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {
AlarmDialog::AlarmDialog(const SounderSetup& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Alarm Setup");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioBox(this, "Trigger", {"Lost Bottom", "Too Shallow"}, current.AlarmTrigger, m_pTrigger));
    layout->addWidget(RadioBox(this, "Sound", {"Off", "Front Panel", "VMR Remote", "Panel / Remote"},
                               current.AlarmSound, m_pSound));
    auto* form = new QFormLayout;
    m_pDepth = new QSpinBox(this);
    m_pDepth->setObjectName("Depth:");
    m_pDepth->setRange(0, 100);
    // A current value outside 0..100 is shown at the nearer end.
    m_pDepth->setValue(std::clamp(current.AlarmDepth, 0, 100));
    m_pDepth->setEnabled(current.AlarmTrigger == 1);
    form->addRow("Depth:", m_pDepth);
    layout->addLayout(form);
    // idToggled also fires for the button being switched off, so only the button being switched on
    // decides.
    connect(m_pTrigger, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) m_pDepth->setEnabled(id == 1);
    });
    AddOkCancel(this, layout);
}

void AlarmDialog::Store(SounderSetup& desired) const {
    // checkedId is -1 when no button is selected.
    if (m_pTrigger->checkedId() >= 0) desired.AlarmTrigger = m_pTrigger->checkedId();
    if (m_pSound->checkedId() >= 0) desired.AlarmSound = m_pSound->checkedId();
    // The depth is stored even while its box is disabled.
    desired.AlarmDepth = m_pDepth->value();
}

}  // namespace velmora
