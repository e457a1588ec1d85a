/*
 * Builds a form with the recorder model list, the port address list and the test-block check box,
 * wires OK and Cancel to accept and reject, and hands the three selections back as list indices
 * through Choice.
 */
#include "recorder/dialogs/recorder_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

RecorderSetupDialog::RecorderSetupDialog(int unitType, int portFlag, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Recorder Setup"));
    // Each widget's object name is set to the label text shown beside it, so the widget can be
    // found by that text.
    setObjectName(QStringLiteral("Recorder Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_model = new QComboBox(this);
    m_model->setObjectName(QStringLiteral("Select Recorder:"));
    m_model->addItems({QStringLiteral("None"), QStringLiteral("EPC 9800"), QStringLiteral("EPC GSP-1086"),
                       QStringLiteral("Raytheon TDU-850")});
    // Out-of-range unit types are clamped, so -1 opens at None and 7 opens at the last entry.
    m_model->setCurrentIndex(std::clamp(unitType, 0, 3));
    form->addRow(QStringLiteral("Select Recorder:"), m_model);
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("Port Addr:"));
    m_port->addItems({QStringLiteral("0378h"), QStringLiteral("0278h")});
    // Only a flag of 1 selects the second address; any other value opens at the first.
    m_port->setCurrentIndex(portFlag == 1 ? 1 : 0);
    form->addRow(QStringLiteral("Port Addr:"), m_port);
    // The box is never given a checked state, so it always opens cleared.
    m_testBlock = new QCheckBox(this);
    m_testBlock->setObjectName(QStringLiteral("Print Test Block:"));
    form->addRow(QStringLiteral("Print Test Block:"), m_testBlock);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

RecorderSetupChoice RecorderSetupDialog::Choice() const {
    // Reads the current selections without checking whether the dialog was accepted.
    return RecorderSetupChoice{m_model->currentIndex(), m_port->currentIndex(), m_testBlock->isChecked()};
}

}  // namespace velmora
