#include "sernak/shell/main_settings_dialog.h"

#include "sernak/core/dialog_rules.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {
namespace {

QLabel* TextOf(QScrollBar* bar) { return bar->parentWidget()->findChild<QLabel*>(bar->objectName() + " text"); }

// The depth bars step by their band on the arrows, round a drag down to the
// band's grid and page to their ends.
void MakeDepthBar(QScrollBar* bar) {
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
    m_pRange = AddBar(grid, 0, "Range:", 0, 8, current.Range);
    m_pPhase = AddBar(grid, 1, "Phase:", 1, MaxPhaseCode(flagsLow), current.Phase);
    m_pAuto = new QCheckBox("AutoPhase On", this);
    m_pAuto->setObjectName("AutoPhase On");
    m_pAuto->setChecked(current.AutoPhase != 0);
    grid->addWidget(m_pAuto, 2, 0, 1, 3);
    m_pMaxDepth = AddBar(grid, 3, "Maximum Depth:", kMaxDepthBarMin, kDepthBarMax, current.MaxDepth);
    m_pMinDepth = AddBar(grid, 4, "Minimum Depth:", kMinDepthBarMin, kDepthBarMax, current.MinDepth);
    m_pGate = AddBar(grid, 5, "Gate Width:", 2, 200, current.GateWidth);
    MakeDepthBar(m_pMaxDepth);
    MakeDepthBar(m_pMinDepth);
    grid->addWidget(new QLabel("Max. Working Window", this), 6, 0);
    m_pWindow = new QLabel(this);
    m_pWindow->setObjectName("Max. Working Window");
    grid->addWidget(m_pWindow, 6, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_pAuto, &QCheckBox::toggled, this, [this] { Refresh(); });
    for (QScrollBar* bar : {m_pRange, m_pPhase, m_pMaxDepth, m_pMinDepth, m_pGate}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    }
    Refresh();
}

QScrollBar* MainSettingsDialog::AddBar(QGridLayout* grid, int row, const char* label, int min, int max, int value) {
    grid->addWidget(new QLabel(label, this), row, 0);
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName(label);
    bar->setRange(min, max);
    bar->setSingleStep(1);
    bar->setPageStep(std::max(1, (max - min) / 10));
    bar->setValue(std::clamp(value, min, max));
    bar->setMinimumWidth(200);
    grid->addWidget(bar, row, 1);
    auto* text = new QLabel(this);
    text->setObjectName(QString(label) + " text");
    grid->addWidget(text, row, 2);
    return bar;
}

void MainSettingsDialog::Refresh() {
    TextOf(m_pRange)->setText(QString::fromStdString(RangeText(m_pRange->value())));
    TextOf(m_pPhase)->setText(QString::number(m_pPhase->value()));
    TextOf(m_pMaxDepth)->setText(QString::fromStdString(DepthBarText(m_pMaxDepth->value(), m_units)));
    TextOf(m_pMinDepth)->setText(QString::fromStdString(DepthBarText(m_pMinDepth->value(), m_units)));
    TextOf(m_pGate)->setText(QString::fromStdString(GateWidthText(m_pGate->value(), m_units)));
    const bool automatic = m_pAuto->isChecked();
    m_pPhase->setEnabled(!automatic);
    TextOf(m_pPhase)->setEnabled(!automatic);
    for (QScrollBar* bar : {m_pMaxDepth, m_pMinDepth}) {
        bar->setEnabled(automatic);
        TextOf(bar)->setEnabled(automatic);
    }
    m_pWindow->setText(QString::fromStdString(WorkingWindowText(m_pRange->value(), automatic, m_pPhase->value(),
                                                                m_pMinDepth->value(), m_pMaxDepth->value(), m_units,
                                                                m_flagsLow)));
}

QString MainSettingsDialog::WorkingWindow() const { return m_pWindow->text(); }

void MainSettingsDialog::Store(SounderSetup& desired) const {
    desired.Range = m_pRange->value();
    desired.Phase = m_pPhase->value();
    desired.AutoPhase = m_pAuto->isChecked() ? 1 : 0;
    desired.MaxDepth = m_pMaxDepth->value();
    desired.MinDepth = m_pMinDepth->value();
    desired.GateWidth = m_pGate->value();
}

}  // namespace velmora
