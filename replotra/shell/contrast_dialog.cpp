/*
 * Edits a contrast value on a horizontal scroll bar over 0 to kMaxContrast, with a label that
 * follows every change. Contrast reads the bar back, clamped again.
 */
#include "replotra/shell/contrast_dialog.h"

#include "common/display_modes.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora::replotra_shell {

ContrastDialog::ContrastDialog(int contrast, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Contrast");
    setObjectName("ContrastDialog");
    m_pValue = new QLabel(this);
    m_pValue->setAlignment(Qt::AlignCenter);
    m_pBar = new QScrollBar(Qt::Horizontal, this);
    m_pBar->setRange(0, kMaxContrast);
    m_pBar->setSingleStep(1);
    // A page step reaches either end of the range at once.
    m_pBar->setPageStep(kMaxContrast);
    // The incoming value is clamped first, so an out-of-range contrast still lands on the bar.
    m_pBar->setValue(ClampContrast(contrast));
    // Set by hand because the valueChanged connection is made only afterwards, so the label would
    // otherwise start empty.
    m_pValue->setNum(m_pBar->value());
    connect(m_pBar, &QScrollBar::valueChanged, m_pValue, qOverload<int>(&QLabel::setNum));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pValue);
    layout->addWidget(m_pBar);
    layout->addWidget(buttons);
}

int ContrastDialog::Contrast() const { return ClampContrast(m_pBar->value()); }

}  // namespace velmora::replotra_shell
