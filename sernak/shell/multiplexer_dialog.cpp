/*
 * Shows eight check boxes for one channel's multiplexer mask, HF or LF as chosen at construction.
 * Mask rebuilds the mask from the boxes, and Store writes it into that channel's field only.
 */
#include "sernak/shell/multiplexer_dialog.h"

#include "sernak/shell/dialog_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

MultiplexerDialog::MultiplexerDialog(bool hf, const SounderSetup& current, QWidget* parent)
    : QDialog(parent), m_hf(hf) {
    setWindowTitle("Multiplexer Selection");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(hf ? "HF CHANNEL:" : "LF CHANNEL:", this));
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const int mask = hf ? current.HfMuxCode : current.LfMuxCode;
    for (int bit = 0; bit < 8; ++bit) {
        auto* box = new QCheckBox(QString("Ch %1").arg(bit + 1), this);
        box->setObjectName(box->text());
        // Box `bit` shows bit `bit` of the mask, and bits above 7 are ignored; boxes fill a 2 by 4
        // grid, so bit 5 goes to row 1, column 1 as "Ch 6".
        box->setChecked((mask >> bit) & 1);
        grid->addWidget(box, bit / 4, bit % 4);
        m_boxes[static_cast<std::size_t>(bit)] = box;
    }
    AddOkCancel(this, layout);
}

int MultiplexerDialog::Mask() const {
    // Example: with Ch 1 and Ch 3 checked, the mask is 1 | 4 = 5.
    int mask = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (m_boxes[static_cast<std::size_t>(bit)]->isChecked()) mask |= 1 << bit;
    }
    return mask;
}

void MultiplexerDialog::Store(SounderSetup& desired) const { (m_hf ? desired.HfMuxCode : desired.LfMuxCode) = Mask(); }

}  // namespace velmora
