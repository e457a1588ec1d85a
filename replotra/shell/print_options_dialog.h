#pragma once
// The "Print Options" dialog: colour mode, display mode, grid (the choice
// itself disabled, its "Text" box live), contrast and stretch factor scroll
// bars with their values, and the print range (All, Record Numbers or Fix
// Numbers with From and To, each pair enabled only while its range is
// chosen). OK refuses a To below its From with a message through the host.

#include "platform/host/host.h"
#include "replotra/core/print_layout.h"

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace velmora::replotra_shell {

class PrintOptionsDialog final : public QDialog {
public:
    // `records` / `fixes`: whether "Record Numbers" / "Fix Numbers" can be chosen.
    PrintOptionsDialog(const PrintOptions& options, bool records, bool fixes, Host& host, QWidget* parent = nullptr);
    PrintOptions Options() const;

    void accept() override;

    QRadioButton* ColourButton(bool colour) const { return colour ? m_pColour : m_pGrey; }
    QRadioButton* ModeButton(int displayMode) const;
    QRadioButton* RangeButton(int range) const;
    QRadioButton* GridButton(int choice) const;
    QCheckBox* GridText() const { return m_pGridText; }
    QScrollBar* ContrastBar() const { return m_pContrast; }
    QScrollBar* StretchBar() const { return m_pStretch; }
    QLabel* StretchValue() const { return m_pStretchValue; }
    QSpinBox* From(int range) const;
    QSpinBox* To(int range) const;

private:
    void UpdateRangeFields();

    Host& m_host;
    PrintOptions m_base;
    QRadioButton* m_pGrey;
    QRadioButton* m_pColour;
    QRadioButton* m_pModes[4];  // HF, LF, Stacked, Overlayed as the dialog lists them
    QRadioButton* m_pGrid[3];
    QCheckBox* m_pGridText;
    QScrollBar* m_pContrast;
    QLabel* m_pContrastValue;
    QRadioButton* m_pRanges[3];
    QSpinBox* m_pFrom[2];
    QSpinBox* m_pTo[2];
    QScrollBar* m_pStretch;
    QLabel* m_pStretchValue;
};

}  // namespace velmora::replotra_shell
