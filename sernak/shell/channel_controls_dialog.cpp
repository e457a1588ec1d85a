/*
 * Shows one channel's transmit and receive controls. FieldsOf picks the HF or LF member pointers,
 * so the constructor reads and Store writes the same SounderSetup fields. Every bar change or AGC
 * toggle calls Refresh, which rewrites the bar texts and enables the gain bar only when AGC is
 * off. The pulse-type names come from a PulseTypeList held by value and are looked up by the Pulse
 * bar's position.
 */
#include "sernak/shell/channel_controls_dialog.h"

#include "sernak/core/dialog_rules.h"
#include "sernak/shell/dialog_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {
namespace {

// These are member pointers into SounderSetup for one channel. Mux Code is not among them, so this
// dialog never changes it.
struct ChannelFields {
    std::int32_t SounderSetup::* on;
    std::int32_t SounderSetup::* power;
    std::int32_t SounderSetup::* agc;
    std::int32_t SounderSetup::* gain;
    std::int32_t SounderSetup::* pulse;
    std::int32_t SounderSetup::* txBlank;
    std::int32_t SounderSetup::* processing;
    std::int32_t SounderSetup::* sensitivity;
};

// true selects the HF fields and false the LF fields.
ChannelFields FieldsOf(bool hf) {
    using S = SounderSetup;
    if (hf) {
        return {&S::HfOnFlag, &S::HfPower, &S::HfAgc, &S::HfGain, &S::HfPulse, &S::HfTxBlank, &S::HfProcessingGain,
                &S::HfSensitivity};
    }
    return {&S::LfOnFlag, &S::LfPower, &S::LfAgc, &S::LfGain, &S::LfPulse, &S::LfTxBlank, &S::LfProcessingGain,
            &S::LfSensitivity};
}

// The check box spans three grid columns and uses its label as its object name.
QCheckBox* AddCheck(QWidget* parent, QGridLayout* grid, int row, const char* label, bool checked) {
    auto* box = new QCheckBox(label, parent);
    box->setObjectName(label);
    box->setChecked(checked);
    grid->addWidget(box, row, 0, 1, 3);
    return box;
}

}  // namespace

ChannelControlsDialog::ChannelControlsDialog(bool hf, const SounderSetup& current, const PulseTypeList& pulseTypes,
                                             QWidget* parent)
    : QDialog(parent), m_hf(hf), m_units(current.Units), m_pulseTypes(pulseTypes) {
    setWindowTitle("Controls");
    const ChannelFields f = FieldsOf(hf);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(hf ? "HF CHANNEL" : "LF CHANNEL", this));
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    m_pOn = AddCheck(this, grid, 0, "Transmit ON", current.*f.on != 0);
    m_pAgc = AddCheck(this, grid, 1, "AGC", current.*f.agc != 0);
    m_pPower = AddBar(this, grid, 2, "Power:", 1, 8, current.*f.power);
    m_pGain = AddBar(this, grid, 3, "Gain:", 0, 255, current.*f.gain);
    // The range is 0..count-1, so 20 names give 0..19. std::max keeps an empty list at 0..0 rather
    // than 0..-1.
    m_pPulse = AddBar(this, grid, 4, "Pulse Type", 0, std::max(pulseTypes.count - 1, 0), current.*f.pulse);
    m_pPulse->setOrientation(Qt::Vertical);
    m_pPulse->setInvertedAppearance(true);  // the up arrow gives the next name
    m_pPulse->setMinimumWidth(0);
    m_pPulse->setMinimumHeight(60);
    // The bounds follow the record's units, which stay fixed for the dialog's life.
    const ValueRange blank = TxBlankRange(m_units);
    m_pTxBlank = AddBar(this, grid, 5, "Tx Blank:", blank.min, blank.max, current.*f.txBlank);
    m_pProcessing = AddBar(this, grid, 6, "Processing Gain:", 0, 8, current.*f.processing);
    m_pSensitivity = AddBar(this, grid, 7, "Sensitivity:", 1, 100, current.*f.sensitivity);
    for (QScrollBar* bar : {m_pPower, m_pGain, m_pPulse, m_pTxBlank, m_pProcessing, m_pSensitivity}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    }
    connect(m_pAgc, &QCheckBox::toggled, this, [this] { Refresh(); });
    AddOkCancel(this, layout);
    Refresh();
}

void ChannelControlsDialog::Refresh() {
    BarText(m_pPower)->setText(QString::number(m_pPower->value()));
    BarText(m_pGain)->setText(QString::number(m_pGain->value()));
    const std::string_view name = m_pulseTypes.Name(m_pPulse->value());
    // The name's bytes are read as Latin-1.
    BarText(m_pPulse)->setText(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    BarText(m_pTxBlank)->setText(QString::fromStdString(TxBlankText(m_pTxBlank->value(), m_units)));
    BarText(m_pProcessing)->setText(QString::number(m_pProcessing->value()));
    BarText(m_pSensitivity)
        ->setText(m_pSensitivity->value() == 1 ? QString("OFF") : QString::number(m_pSensitivity->value()));
    // The gain bar and its text are greyed out while AGC is checked, but Store still writes the
    // gain position.
    const bool manualGain = !m_pAgc->isChecked();
    m_pGain->setEnabled(manualGain);
    BarText(m_pGain)->setEnabled(manualGain);
}

void ChannelControlsDialog::Store(SounderSetup& desired) const {
    const ChannelFields f = FieldsOf(m_hf);
    // Check boxes are stored as 1 or 0.
    desired.*f.on = m_pOn->isChecked() ? 1 : 0;
    desired.*f.agc = m_pAgc->isChecked() ? 1 : 0;
    desired.*f.power = m_pPower->value();
    desired.*f.gain = m_pGain->value();
    desired.*f.pulse = m_pPulse->value();
    desired.*f.txBlank = m_pTxBlank->value();
    desired.*f.processing = m_pProcessing->value();
    desired.*f.sensitivity = m_pSensitivity->value();
}

}  // namespace velmora
