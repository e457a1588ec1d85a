#pragma once
// The "Contrast" dialog: a horizontal scroll bar 0 to 6 with its value shown
// above it; line steps are 1, page steps go to 0 and 6.

#include <QDialog>

class QLabel;
class QScrollBar;

namespace velmora::replotra_shell {

class ContrastDialog final : public QDialog {
public:
    ContrastDialog(int contrast, QWidget* parent = nullptr);
    int Contrast() const;
    QScrollBar* Bar() const { return m_pBar; }
    QLabel* ValueLabel() const { return m_pValue; }

private:
    QScrollBar* m_pBar;
    QLabel* m_pValue;
};

}  // namespace velmora::replotra_shell
