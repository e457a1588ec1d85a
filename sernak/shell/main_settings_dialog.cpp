/*
 * Builds the "Main Operational Settings" dialog: bars for range, phase, maximum and minimum depth
 * and gate width, an autophase box and a working-window line. Each bar change or autophase toggle
 * calls Refresh. Refresh rewrites every value text in the record's units, enables either the phase
 * bar or the two depth bars, and recomputes the working window from all current values. Store
 * copies the bar positions and the check box into the desired record.
 */
#include "sernak/shell/main_settings_dialog.h"

#include "sernak/core/dialog_rules.h"
#include "sernak/shell/dialog_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>


namespace velmora {
namespace {

// The depth bars step by their band on the arrows, round a drag down to the
// band's grid and page to their ends.
void MakeDepthBar(QScrollBar* bar) {
    // actionTriggered comes after the slider position has moved for the action but before the
    // value changes, so setting sliderPosition here replaces the move: arrows step through
    // DepthStepUp/DepthStepDown, page clicks jump to the ends, and drags are rounded by
    // RoundDepthToBand, each measured from the bar's minimum.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
        const int min = bar->minimum();
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: bar->setSliderPosition(DepthStepUp(bar->value(), min)); break;
        case QAbstractSlider::SliderSingleStepSub: bar->setSliderPosition(DepthStepDown(bar->value(), min)); break;
        case QAbstractSlider::SliderPageStepAdd: bar->setSliderPosition(bar->maximum()); break;
        case QAbstractSlider::SliderPageStepSub: bar->setSliderPosition(min); break;
        case QAbstractSlider::SliderMove: bar->setSliderPosition(RoundDepthToBand(bar->sliderPosition(), min)); break;
        default: break;
        }
    });
}

}  // namespace

MainSettingsDialog::MainSettingsDialog(const SounderSetup& current, std::int32_t flagsLow, QWidget* parent)
    : QDialog(parent), m_units(current.Units), m_flagsLow(flagsLow) {
    setWindowTitle("Main Operational Settings");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_pRange = AddBar(this, grid, 0, "Range:", 0, 8, current.Range);
    // The phase maximum comes from MaxPhaseCode of the low flag word, so the phase bar's range
    // follows those flags.
    m_pPhase = AddBar(this, grid, 1, "Phase:", 1, MaxPhaseCode(flagsLow), current.Phase);
    m_pAuto = new QCheckBox("AutoPhase On", this);
    m_pAuto->setObjectName("AutoPhase On");
    m_pAuto->setChecked(current.AutoPhase != 0);
    grid->addWidget(m_pAuto, 2, 0, 1, 3);
    m_pMaxDepth = AddBar(this, grid, 3, "Maximum Depth:", kMaxDepthBarMin, kDepthBarMax, current.MaxDepth);
    m_pMinDepth = AddBar(this, grid, 4, "Minimum Depth:", kMinDepthBarMin, kDepthBarMax, current.MinDepth);
    m_pGate = AddBar(this, grid, 5, "Gate Width:", 2, 200, current.GateWidth);
    // Only the two depth bars get the band stepping; the other bars keep AddBar's plain single and
    // page steps.
    MakeDepthBar(m_pMaxDepth);
    MakeDepthBar(m_pMinDepth);
    grid->addWidget(new QLabel("Max. Working Window", this), 6, 0);
    m_pWindow = new QLabel(this);
    m_pWindow->setObjectName("Max. Working Window");
    grid->addWidget(m_pWindow, 6, 1, 1, 2);
    AddOkCancel(this, layout);
    // Refresh is connected only after every widget exists, because it reads all of them.
    connect(m_pAuto, &QCheckBox::toggled, this, [this] { Refresh(); });
    for (QScrollBar* bar : {m_pRange, m_pPhase, m_pMaxDepth, m_pMinDepth, m_pGate}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    }
    // AddBar leaves the texts empty, so they are filled and the enabled states set once here.
    Refresh();
}

void MainSettingsDialog::Refresh() {
    BarText(m_pRange)->setText(QString::fromStdString(RangeText(m_pRange->value())));
    BarText(m_pPhase)->setText(QString::number(m_pPhase->value()));
    BarText(m_pMaxDepth)->setText(QString::fromStdString(DepthBarText(m_pMaxDepth->value(), m_units)));
    BarText(m_pMinDepth)->setText(QString::fromStdString(DepthBarText(m_pMinDepth->value(), m_units)));
    BarText(m_pGate)->setText(QString::fromStdString(GateWidthText(m_pGate->value(), m_units)));
    const bool automatic = m_pAuto->isChecked();
    // Autophase on: the phase bar is disabled and the depth bars are enabled; off: the reverse.
    m_pPhase->setEnabled(!automatic);
    BarText(m_pPhase)->setEnabled(!automatic);
    for (QScrollBar* bar : {m_pMaxDepth, m_pMinDepth}) {
        bar->setEnabled(automatic);
        BarText(bar)->setEnabled(automatic);
    }
    // Computed from every control whether enabled or not; the automatic flag is passed so
    // WorkingWindowText can choose between phase and depths.
    m_pWindow->setText(QString::fromStdString(WorkingWindowText(m_pRange->value(), automatic, m_pPhase->value(),
                                                                m_pMinDepth->value(), m_pMaxDepth->value(), m_units,
                                                                m_flagsLow)));
}

QString MainSettingsDialog::WorkingWindow() const { return m_pWindow->text(); }

// Every bar's value is written, including those disabled by the autophase choice.
void MainSettingsDialog::Store(SounderSetup& desired) const {
    desired.Range = m_pRange->value();
    desired.Phase = m_pPhase->value();
    desired.AutoPhase = m_pAuto->isChecked() ? 1 : 0;
    desired.MaxDepth = m_pMaxDepth->value();
    desired.MinDepth = m_pMinDepth->value();
    desired.GateWidth = m_pGate->value();
}

}  // namespace velmora
