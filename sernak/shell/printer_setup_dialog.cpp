/*
 * Edits the basic printer fields of a SounderSetup through a check box, three scroll bars and
 * three radio groups. Each bar has a text label that Refresh rewrites from the bar's value.
 * Refresh also enables the manual contrast bar only while the contrast mode bar stands at 3.
 * Refresh runs once at construction and again on every value change of the three bars. Store
 * copies the widgets back into the record, skipping any radio group with no checked button.
 */
#include "sernak/shell/printer_setup_dialog.h"

#include "sernak/core/dialog_rules.h"
#include "sernak/shell/dialog_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora {

PrinterSetupDialog::PrinterSetupDialog(const SounderSetup& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Printer Setup");
    auto* layout = new QVBoxLayout(this);
    m_pPrinting = new QCheckBox("Printing ON", this);
    m_pPrinting->setObjectName("Printing ON");
    m_pPrinting->setChecked(current.PrintingOn != 0);
    layout->addWidget(m_pPrinting);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // The ranges are speed 1 to 7, mode 0 to 3 and manual contrast 1 to 16; they bound every value
    // Store can write back.
    m_pSpeed = AddBar(this, grid, 0, "Paper Speed:", 1, 7, current.PaperSpeed);
    m_pMode = AddBar(this, grid, 1, "Contrast Mode", 0, 3, current.ContrastMode);
    m_pContrast = AddBar(this, grid, 2, "Manual Contrast:", 1, 16, current.ManualContrast);
    for (QScrollBar* bar : {m_pSpeed, m_pMode}) {
        // Vertical with the top as the highest value: the up arrow raises.
        bar->setOrientation(Qt::Vertical);
        bar->setInvertedAppearance(true);
        // A minimum width of 0 and a height of 80 let the grid cell take the tall, narrow shape of
        // a vertical bar.
        bar->setMinimumWidth(0);
        bar->setMinimumHeight(80);
    }
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    // RadioBox sets the member group pointer passed to it; the button id it assigns is what Store
    // later writes straight into the field.
    groups->addWidget(RadioBox(this, "Grid Style", {"None", "Coarse", "Fine"}, current.GridFormat, m_pGrid));
    groups->addWidget(RadioBox(this, "Graph Style", {"Single Graph", "Dual Graph"}, current.GraphFormat, m_pGraph));
    groups->addWidget(RadioBox(this, "Grid Text", {"Small Font", "Large Font"}, current.FontSize, m_pFont));
    // The connections are made only after all three bars exist, because Refresh reads every bar;
    // the this context drops them when the dialog is destroyed.
    for (QScrollBar* bar : {m_pSpeed, m_pMode, m_pContrast}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    }
    AddOkCancel(this, layout);
    // The preset values were set before any signal was connected, so this call is what first
    // brings the labels and the contrast bar's enabled state in line with them.
    Refresh();
}

void PrinterSetupDialog::Refresh() {
    BarText(m_pSpeed)->setText(QString::fromStdString(PaperSpeedText(m_pSpeed->value())));
    BarText(m_pMode)->setText(QString::fromStdString(ContrastModeText(m_pMode->value())));
    BarText(m_pContrast)->setText(QString::number(m_pContrast->value()));
    // Mode 3 is manual. At modes 0 to 2 the contrast bar and its text are greyed out but keep
    // their value, and Store still writes that value.
    const bool manual = m_pMode->value() == 3;
    m_pContrast->setEnabled(manual);
    BarText(m_pContrast)->setEnabled(manual);
}

void PrinterSetupDialog::Store(SounderSetup& desired) const {
    desired.PrintingOn = m_pPrinting->isChecked() ? 1 : 0;
    desired.PaperSpeed = m_pSpeed->value();
    desired.ContrastMode = m_pMode->value();
    desired.ManualContrast = m_pContrast->value();
    // checkedId is -1 when no button in the group is checked, hence the >= 0 tests.
    if (m_pGrid->checkedId() >= 0) desired.GridFormat = m_pGrid->checkedId();
    if (m_pGraph->checkedId() >= 0) desired.GraphFormat = m_pGraph->checkedId();
    if (m_pFont->checkedId() >= 0) desired.FontSize = m_pFont->checkedId();
}

}  // namespace velmora
