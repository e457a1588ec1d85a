#pragma once
// "Main Operational Settings": range, phase or autophase with its depths, gate
// width, and the working window they give. Each control's object name is its
// label ("Range:", "AutoPhase On", ...); the text beside a bar is named after
// the bar with " text" added.

#include "serial/sounder_setup.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QScrollBar;

namespace velmora {

class MainSettingsDialog final : public QDialog {
public:
    MainSettingsDialog(const SounderSetup& current, std::int32_t flagsLow, QWidget* parent = nullptr);
    // The dialog's values into the desired record.
    void Store(SounderSetup& desired) const;

    QScrollBar* RangeBar() const { return m_pRange; }
    QScrollBar* PhaseBar() const { return m_pPhase; }
    QScrollBar* MaxDepthBar() const { return m_pMaxDepth; }
    QScrollBar* MinDepthBar() const { return m_pMinDepth; }
    QScrollBar* GateBar() const { return m_pGate; }
    QCheckBox* AutoPhase() const { return m_pAuto; }
    QString WorkingWindow() const;

private:
    void Refresh();

    int m_units = 0;
    std::int32_t m_flagsLow = 0;
    QScrollBar* m_pRange = nullptr;
    QScrollBar* m_pPhase = nullptr;
    QScrollBar* m_pMaxDepth = nullptr;
    QScrollBar* m_pMinDepth = nullptr;
    QScrollBar* m_pGate = nullptr;
    QCheckBox* m_pAuto = nullptr;
    QLabel* m_pWindow = nullptr;
};

}  // namespace velmora
