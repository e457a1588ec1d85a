#pragma once
// "BarCheck Parameters": "LF Draft:", "HF Draft:" and "Sound Speed:" bars with
// their ranges and texts in the current working units. Object names are the labels.

#include "serial/sounder_setup.h"

#include <QDialog>

class QScrollBar;

namespace velmora {

class BarCheckDialog final : public QDialog {
public:
    BarCheckDialog(const SounderSetup& current, QWidget* parent = nullptr);
    void Store(SounderSetup& desired) const;

    QScrollBar* LfDraft() const { return m_pLfDraft; }
    QScrollBar* HfDraft() const { return m_pHfDraft; }
    QScrollBar* SoundSpeed() const { return m_pSpeed; }

private:
    void Refresh();

    int m_units = 0;
    QScrollBar* m_pLfDraft = nullptr;
    QScrollBar* m_pHfDraft = nullptr;
    QScrollBar* m_pSpeed = nullptr;
};

}  // namespace velmora
