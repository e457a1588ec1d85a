#pragma once
// The "Display Settings" dialog: the display mode (HF Only, LF Only,
// Overlayed, Stacked), the echogram presentation (Display EchoGram shown
// disabled, Colour, Reverse Video), the overlays (shown disabled) and
// Embedded Grid Text.

#include "replotra/core/replay_settings.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace velmora::replotra_shell {

class SettingsDialog final : public QDialog {
public:
    SettingsDialog(const ReplaySettings& settings, QWidget* parent = nullptr);
    ReplaySettings Settings() const;
    QRadioButton* ModeButton(int mode) const { return m_modes[mode - 1]; }
    QCheckBox* Colour() const { return m_pColour; }
    QCheckBox* ReverseVideo() const { return m_pReverse; }
    QCheckBox* EmbeddedGrid() const { return m_pGrid; }

private:
    ReplaySettings m_settings;
    QRadioButton* m_modes[4] = {};
    QCheckBox* m_pEchogram = nullptr;
    QCheckBox* m_pColour = nullptr;
    QCheckBox* m_pReverse = nullptr;
    QCheckBox* m_pHeave = nullptr;
    QCheckBox* m_pCorrected = nullptr;
    QCheckBox* m_pUncorrected = nullptr;
    QCheckBox* m_pGrid = nullptr;
};

}  // namespace velmora::replotra_shell
