/*
 * Builds the Display Settings dialog from a copy of the ReplaySettings and reads the edited values
 * back. The constructor lays out the mode radio buttons, three groups of checkboxes and OK/Cancel.
 * Settings() starts from the stored copy and overwrites only the display mode, colour, reverse
 * video and embedded grid. Fields behind the disabled boxes therefore keep their incoming values.
 */
#include "replotra/shell/settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora::replotra_shell {

namespace {

// Creates a checkbox owned by parent, sets its state and whether it is enabled, and adds it to
// layout. The returned pointer is kept only to read the box later.
QCheckBox* Box(const char* text, bool checked, bool enabled, QWidget* parent, QVBoxLayout* layout) {
    auto* box = new QCheckBox(text, parent);
    box->setChecked(checked);
    box->setEnabled(enabled);
    layout->addWidget(box);
    return box;
}

}  // namespace

SettingsDialog::SettingsDialog(const ReplaySettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle("Display Settings");
    setObjectName("SettingsDialog");
    auto* modeGroup = new QGroupBox("Display Mode", this);
    auto* modeLayout = new QVBoxLayout(modeGroup);
    // Modes are numbered 1 to 4 in this order, and button i is checked when displayMode equals
    // i+1. For example, displayMode 3 checks Overlayed; a mode outside 1..4 leaves all four
    // unchecked.
    const char* modeNames[] = {"HF Only", "LF Only", "Overlayed", "Stacked"};
    for (int i = 0; i < 4; ++i) {
        m_modes[i] = new QRadioButton(modeNames[i], modeGroup);
        m_modes[i]->setChecked(settings.displayMode == i + 1);
        modeLayout->addWidget(m_modes[i]);
    }
    auto* presentation = new QGroupBox("EchoGram Presentation", this);
    auto* presentationLayout = new QVBoxLayout(presentation);
    // Disabled, so the user cannot change it, and Settings() never reads it back.
    m_pEchogram = Box("Display EchoGram", settings.echogramOn, false, presentation, presentationLayout);
    m_pColour = Box("Colour", settings.colour, true, presentation, presentationLayout);
    m_pReverse = Box("Reverse Video", settings.reverseVideo, true, presentation, presentationLayout);
    auto* overlays = new QGroupBox("Overlays", this);
    auto* overlayLayout = new QVBoxLayout(overlays);
    // The three overlay boxes are disabled in the same way and are not read back either.
    m_pHeave = Box("Heave Indicator", settings.heaveIndicator, false, overlays, overlayLayout);
    m_pCorrected = Box("Heave Corrected Digitized Depth", settings.heaveCorrected, false, overlays, overlayLayout);
    m_pUncorrected = Box("Uncorrected Digitized Depth", settings.uncorrected, false, overlays, overlayLayout);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(modeGroup);
    layout->addWidget(presentation);
    layout->addWidget(overlays);
    // Added straight to the main layout, outside the three groups.
    m_pGrid = Box("Embedded Grid Text", settings.embeddedGrid, true, this, layout);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// If no mode button is checked, displayMode keeps its incoming value. Radio buttons sharing a
// parent are exclusive, so at most one can match.
ReplaySettings SettingsDialog::Settings() const {
    ReplaySettings s = m_settings;
    for (int i = 0; i < 4; ++i) {
        if (m_modes[i]->isChecked()) {
            s.displayMode = i + 1;
        }
    }
    s.colour = m_pColour->isChecked();
    s.reverseVideo = m_pReverse->isChecked();
    s.embeddedGrid = m_pGrid->isChecked();
    return s;
}

}  // namespace velmora::replotra_shell
