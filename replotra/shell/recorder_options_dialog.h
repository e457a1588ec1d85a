#pragma once
// The "Recorder Options" dialog, opened by Send Data: the display mode (HF,
// LF, Stacked, Overlayed: modes 1, 2, 4, 3), the contrast on a scroll bar 0
// to 6 with its value, and the grid text size ("Large Font" is not offered).

#include <QDialog>

class QLabel;
class QRadioButton;
class QScrollBar;

namespace velmora::replotra_shell {

class RecorderOptionsDialog final : public QDialog {
public:
    RecorderOptionsDialog(int displayMode, int contrast, int gridSize, QWidget* parent = nullptr);
    int DisplayMode() const;
    int Contrast() const;
    int GridSize() const;

    QRadioButton* ModeButton(int displayMode) const;
    QScrollBar* ContrastBar() const { return m_pContrast; }
    QLabel* ContrastValue() const { return m_pValue; }
    QRadioButton* LargeFont() const { return m_pLarge; }

private:
    QRadioButton* m_pModes[4] = {};  // display modes 1 to 4
    QScrollBar* m_pContrast;
    QLabel* m_pValue;
    QRadioButton* m_pSmall;
    QRadioButton* m_pLarge;
};

}  // namespace velmora::replotra_shell
