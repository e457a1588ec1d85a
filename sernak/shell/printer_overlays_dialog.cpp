/*
 * Shows five on/off overlay flags and the corrected-depth offset of a SounderSetup, and writes
 * them back on Store. Each flag is an int32 in the record and shows as a check box that is checked
 * for any non-zero value. Store writes strictly 0 or 1, so a stored 2 comes back as 1. The offset
 * spin box is bounded by kOverlayOffsetMin and kOverlayOffsetMax.
 */
#include "sernak/shell/printer_overlays_dialog.h"

#include "sernak/core/dialog_rules.h"
#include "sernak/shell/dialog_parts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {
namespace {

// The box spans the whole form row with no separate label column, and its label doubles as the
// object name.
QCheckBox* AddCheck(QWidget* parent, QFormLayout* form, const char* label, std::int32_t value) {
    auto* box = new QCheckBox(label, parent);
    box->setObjectName(label);
    box->setChecked(value != 0);
    form->addRow(box);
    return box;
}

}  // namespace

PrinterOverlaysDialog::PrinterOverlaysDialog(const SounderSetup& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Printer Overlays");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_pGate = AddCheck(this, form, "Tracking Gate", current.GateOverlay);
    m_pTxBlanking = AddCheck(this, form, "Tx Blanking", current.TxBlanking);
    m_pTxBlankIndicator = AddCheck(this, form, "Tx Blank Indicator", current.TxBlankOverlay);
    m_pHeave = AddCheck(this, form, "Heave Indicator", current.HeaveOverlay);
    m_pCorrected = AddCheck(this, form, "Heave Corrected Depth", current.CorrectedOverlay);
    m_pOffset = new QSpinBox(this);
    m_pOffset->setObjectName("Offset:");
    m_pOffset->setRange(kOverlayOffsetMin, kOverlayOffsetMax);
    // A record offset outside the range opens at the nearest limit, and Store then writes that
    // limit back even if the user changes nothing.
    m_pOffset->setValue(std::clamp(current.CorrectedOffset, kOverlayOffsetMin, kOverlayOffsetMax));
    form->addRow("Offset:", m_pOffset);
    AddOkCancel(this, layout);
}

// Only these six overlay fields are written; the rest of desired is left untouched.
void PrinterOverlaysDialog::Store(SounderSetup& desired) const {
    desired.GateOverlay = m_pGate->isChecked() ? 1 : 0;
    desired.TxBlanking = m_pTxBlanking->isChecked() ? 1 : 0;
    desired.TxBlankOverlay = m_pTxBlankIndicator->isChecked() ? 1 : 0;
    desired.HeaveOverlay = m_pHeave->isChecked() ? 1 : 0;
    desired.CorrectedOverlay = m_pCorrected->isChecked() ? 1 : 0;
    desired.CorrectedOffset = m_pOffset->value();
}

}  // namespace velmora
