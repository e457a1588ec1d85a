#include "sernak/shell/alarm_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {
namespace {

QButtonGroup* RadioGroup(QDialog* dialog, QVBoxLayout* layout, const char* title, const QStringList& labels,
                         int checked) {
    auto* box = new QGroupBox(title, dialog);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(dialog);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QRadioButton(labels[i], box);
        button->setObjectName(labels[i]);
        group->addButton(button, i);
        boxLayout->addWidget(button);
        button->setChecked(i == checked);
    }
    layout->addWidget(box);
    return group;
}

}  // namespace

AlarmDialog::AlarmDialog(const SounderSetup& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Alarm Setup");
    auto* layout = new QVBoxLayout(this);
    m_pTrigger = RadioGroup(this, layout, "Trigger", {"Lost Bottom", "Too Shallow"}, current.AlarmTrigger);
    m_pSound = RadioGroup(this, layout, "Sound", {"Off", "Front Panel", "VMR Remote", "Panel / Remote"},
                          current.AlarmSound);
    auto* form = new QFormLayout;
    m_pDepth = new QSpinBox(this);
    m_pDepth->setObjectName("Depth:");
    m_pDepth->setRange(0, 100);
    m_pDepth->setValue(std::clamp(current.AlarmDepth, 0, 100));
    m_pDepth->setEnabled(current.AlarmTrigger == 1);
    form->addRow("Depth:", m_pDepth);
    layout->addLayout(form);
    connect(m_pTrigger, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) m_pDepth->setEnabled(id == 1);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void AlarmDialog::Store(SounderSetup& desired) const {
    if (m_pTrigger->checkedId() >= 0) desired.AlarmTrigger = m_pTrigger->checkedId();
    if (m_pSound->checkedId() >= 0) desired.AlarmSound = m_pSound->checkedId();
    desired.AlarmDepth = m_pDepth->value();
}

}  // namespace velmora
