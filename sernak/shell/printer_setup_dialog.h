#pragma once
// "Printer Setup": "Printing ON", the "Paper Speed:" and "Contrast Mode" bars
// (vertical, up raises), "Grid Style", "Graph Style", "Grid Text" and
// "Manual Contrast:" (enabled only in manual mode, 3). Object names are the labels.

#include "serial/sounder_setup.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QScrollBar;

namespace velmora {

class PrinterSetupDialog final : public QDialog {
public:
    PrinterSetupDialog(const SounderSetup& current, QWidget* parent = nullptr);
    // A group left without a selection keeps the desired value.
    void Store(SounderSetup& desired) const;

    QScrollBar* PaperSpeed() const { return m_pSpeed; }
    QScrollBar* ContrastMode() const { return m_pMode; }
    QScrollBar* ManualContrast() const { return m_pContrast; }

private:
    void Refresh();

    QCheckBox* m_pPrinting = nullptr;
    QScrollBar* m_pSpeed = nullptr;
    QScrollBar* m_pMode = nullptr;
    QScrollBar* m_pContrast = nullptr;
    QButtonGroup* m_pGrid = nullptr;
    QButtonGroup* m_pGraph = nullptr;
    QButtonGroup* m_pFont = nullptr;
};

}  // namespace velmora
