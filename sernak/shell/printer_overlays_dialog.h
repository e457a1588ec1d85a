#pragma once
// "Printer Overlays": "Tracking Gate", "Tx Blanking", "Tx Blank Indicator",
// "Heave Indicator", "Heave Corrected Depth" and the "Offset:" box, limited to
// what its reply column holds. Object names are the labels.

#include "serial/sounder_setup.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace velmora {

class PrinterOverlaysDialog final : public QDialog {
public:
    PrinterOverlaysDialog(const SounderSetup& current, QWidget* parent = nullptr);
    void Store(SounderSetup& desired) const;
    QSpinBox* Offset() const { return m_pOffset; }

private:
    QCheckBox* m_pGate = nullptr;
    QCheckBox* m_pTxBlanking = nullptr;
    QCheckBox* m_pTxBlankIndicator = nullptr;
    QCheckBox* m_pHeave = nullptr;
    QCheckBox* m_pCorrected = nullptr;
    QSpinBox* m_pOffset = nullptr;
};

}  // namespace velmora
