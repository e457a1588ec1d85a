/*
 * Builds three scroll bars whose ranges come from DraftRange and SoundSpeedRange for the record's
 * working units. Each bar change calls Refresh, which rewrites the text beside every bar, and
 * Store copies the bar positions into the desired record. The units are taken once, at
 * construction, and used for both ranges and texts.
 */
#include "sernak/shell/bar_check_dialog.h"

#include "sernak/core/dialog_rules.h"
#include "sernak/shell/dialog_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora {

BarCheckDialog::BarCheckDialog(const SounderSetup& current, QWidget* parent)
    : QDialog(parent), m_units(current.Units) {
    setWindowTitle("BarCheck Parameters");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const ValueRange draft = DraftRange(m_units);
    const ValueRange speed = SoundSpeedRange(m_units);
    m_pLfDraft = AddBar(this, grid, 0, "LF Draft:", draft.min, draft.max, current.LfDraft);
    m_pHfDraft = AddBar(this, grid, 1, "HF Draft:", draft.min, draft.max, current.HfDraft);
    m_pSpeed = AddBar(this, grid, 2, "Sound Speed:", speed.min, speed.max, current.SoundSpeed);
    for (QScrollBar* bar : {m_pLfDraft, m_pHfDraft, m_pSpeed}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    }
    AddOkCancel(this, layout);
    // Fills the texts once here, since valueChanged fires only on later changes.
    Refresh();
}

void BarCheckDialog::Refresh() {
    // The texts are formatted in m_units, the same units the bar ranges were built for.
    BarText(m_pLfDraft)->setText(QString::fromStdString(DraftText(m_pLfDraft->value(), m_units)));
    BarText(m_pHfDraft)->setText(QString::fromStdString(DraftText(m_pHfDraft->value(), m_units)));
    BarText(m_pSpeed)->setText(QString::fromStdString(SoundSpeedText(m_pSpeed->value(), m_units)));
}

void BarCheckDialog::Store(SounderSetup& desired) const {
    desired.LfDraft = m_pLfDraft->value();
    desired.HfDraft = m_pHfDraft->value();
    desired.SoundSpeed = m_pSpeed->value();
}

}  // namespace velmora
