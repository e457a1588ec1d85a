/*
 * Builds the "Setup Event Marks" dialog from a SounderSetup, and Store copies its four values
 * back. The preset number and interval are clamped into their spin boxes' ranges. The interval box
 * is enabled only while the "Enabled" box in the timed group is checked.
 */
#include "sernak/shell/event_marks_dialog.h"

#include "sernak/core/dialog_rules.h"
#include "sernak/shell/dialog_parts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

EventMarksDialog::EventMarksDialog(const SounderSetup& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Setup Event Marks");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_pNumber = new QSpinBox(this);
    m_pNumber->setObjectName("Next Event Number:");
    m_pNumber->setRange(0, kEventNumberMax);
    // A stored number above kEventNumberMax or below 0 is shown as that bound, and Store writes
    // the shown value back.
    m_pNumber->setValue(std::clamp(current.EventNumber, 0, kEventNumberMax));
    form->addRow("Next Event Number:", m_pNumber);
    m_pFullFix = new QCheckBox("Full Fix Annotation", this);
    m_pFullFix->setObjectName("Full Fix Annotation");
    m_pFullFix->setChecked(current.FixFormat != 0);
    form->addRow(m_pFullFix);
    auto* timed = new QGroupBox("Timed Event Marks", this);
    auto* timedForm = new QFormLayout(timed);
    m_pTimed = new QCheckBox("Enabled", timed);
    m_pTimed->setObjectName("Enabled");
    m_pTimed->setChecked(current.TimedEventMarks != 0);
    m_pInterval = new QSpinBox(timed);
    m_pInterval->setObjectName("Interval [s]:");
    m_pInterval->setRange(0, kEventIntervalMax);
    m_pInterval->setValue(std::clamp(current.EventMarkInterval, 0, kEventIntervalMax));
    // Set here as well as by the connection below, because that connection is made after the
    // preset check state and never sees it.
    m_pInterval->setEnabled(m_pTimed->isChecked());
    timedForm->addRow(m_pTimed);
    timedForm->addRow("Interval [s]:", m_pInterval);
    layout->addWidget(timed);
    connect(m_pTimed, &QCheckBox::toggled, m_pInterval, &QWidget::setEnabled);
    AddOkCancel(this, layout);
}

void EventMarksDialog::Store(SounderSetup& desired) const {
    desired.EventNumber = m_pNumber->value();
    desired.FixFormat = m_pFullFix->isChecked() ? 1 : 0;
    desired.TimedEventMarks = m_pTimed->isChecked() ? 1 : 0;
    // The interval is written even while its box is disabled, so a switched-off timer keeps its
    // last interval.
    desired.EventMarkInterval = m_pInterval->value();
}

}  // namespace velmora
