/*
 * Builds the "Recorder Options" dialog from a display mode, a contrast and a grid size, and reads
 * the choices back from its widgets. The mode buttons are stored by display mode rather than by
 * their order on screen, so ModeButton and DisplayMode index m_pModes directly. The contrast label
 * follows the scroll bar through a signal. In the grid choice only Small Font can be picked.
 */
#include "replotra/shell/recorder_options_dialog.h"

#include "common/display_modes.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora::replotra_shell {

RecorderOptionsDialog::RecorderOptionsDialog(int displayMode, int contrast, int gridSize, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Recorder Options");
    setObjectName("RecorderOptionsDialog");
    auto* modes = new QGroupBox("Display Mode", this);
    auto* modeLayout = new QVBoxLayout(modes);
    // Listed HF, LF, Stacked, Overlayed: display modes 1, 2, 4, 3.
    const struct {
        const char* text;
        int mode;
    } kModes[] = {{"HF", 1}, {"LF", 2}, {"Stacked", 4}, {"Overlayed", 3}};
    for (const auto& m : kModes) {
        auto* button = new QRadioButton(m.text, modes);
        // Indexing by mode minus one puts "Stacked" (mode 4) in m_pModes[3] and "Overlayed" (mode
        // 3) in m_pModes[2], the reverse of their order on screen.
        m_pModes[m.mode - 1] = button;
        modeLayout->addWidget(button);
    }
    // A mode outside 1 to 4 falls back to Overlayed (mode 3), so ModeButton never returns null at
    // this point.
    ModeButton(displayMode >= 1 && displayMode <= 4 ? displayMode : 3)->setChecked(true);

    auto* contrastBox = new QGroupBox("Contrast", this);
    auto* contrastLayout = new QVBoxLayout(contrastBox);
    m_pValue = new QLabel(contrastBox);
    m_pValue->setAlignment(Qt::AlignCenter);
    m_pContrast = new QScrollBar(Qt::Horizontal, contrastBox);
    m_pContrast->setRange(0, kMaxContrast);
    m_pContrast->setSingleStep(1);
    // A page step reaches either end of the range at once.
    m_pContrast->setPageStep(kMaxContrast);
    m_pContrast->setValue(ClampContrast(contrast));
    // The label is set once by hand because the connection below fires only on later changes of
    // the value.
    m_pValue->setNum(m_pContrast->value());
    connect(m_pContrast, &QScrollBar::valueChanged, m_pValue, qOverload<int>(&QLabel::setNum));
    contrastLayout->addWidget(m_pValue);
    contrastLayout->addWidget(m_pContrast);

    auto* grid = new QGroupBox("Grid Text", this);
    auto* gridLayout = new QVBoxLayout(grid);
    m_pSmall = new QRadioButton("Small Font", grid);
    m_pLarge = new QRadioButton("Large Font", grid);
    m_pLarge->setEnabled(false);
    (gridSize == 1 ? m_pLarge : m_pSmall)->setChecked(true);
    gridLayout->addWidget(m_pSmall);
    gridLayout->addWidget(m_pLarge);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(modes);
    layout->addWidget(contrastBox);
    layout->addWidget(grid);
    layout->addWidget(buttons);
}

QRadioButton* RecorderOptionsDialog::ModeButton(int displayMode) const {
    return displayMode >= 1 && displayMode <= 4 ? m_pModes[displayMode - 1] : nullptr;
}

int RecorderOptionsDialog::DisplayMode() const {
    for (int mode = 1; mode <= 4; ++mode) {
        if (m_pModes[mode - 1]->isChecked()) return mode;
    }
    // Reached only if no mode button is checked; it gives Overlayed, the same fallback the
    // constructor uses.
    return 3;
}

int RecorderOptionsDialog::Contrast() const { return ClampContrast(m_pContrast->value()); }

// Returns 1 for Large Font and 0 otherwise, the values the constructor takes.
int RecorderOptionsDialog::GridSize() const { return m_pLarge->isChecked() ? 1 : 0; }

}  // namespace velmora::replotra_shell
