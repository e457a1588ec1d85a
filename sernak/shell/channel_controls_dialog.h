#pragma once
// "Controls" of one channel ("HF CHANNEL" or "LF CHANNEL" as its title line):
// "Transmit ON", "AGC" (the gain bar is disabled while it is checked), the
// "Power:", "Gain:", "Pulse Type" (vertical, the channel's pulse-type names,
// up for the next), "Tx Blank:" (range and text by the working units),
// "Processing Gain:" and "Sensitivity:" ("OFF" for 1) bars. Object names are
// the labels.

#include "serial/pulse_type_list.h"
#include "serial/sounder_setup.h"

#include <QDialog>

class QCheckBox;
class QScrollBar;

namespace velmora {

class ChannelControlsDialog final : public QDialog {
public:
    ChannelControlsDialog(bool hf, const SounderSetup& current, const PulseTypeList& pulseTypes,
                          QWidget* parent = nullptr);
    void Store(SounderSetup& desired) const;

    QCheckBox* Agc() const { return m_pAgc; }
    QScrollBar* Gain() const { return m_pGain; }
    QScrollBar* Pulse() const { return m_pPulse; }
    QScrollBar* TxBlank() const { return m_pTxBlank; }
    QScrollBar* Sensitivity() const { return m_pSensitivity; }

private:
    void Refresh();

    bool m_hf = true;
    int m_units = 0;
    PulseTypeList m_pulseTypes;
    QCheckBox* m_pOn = nullptr;
    QCheckBox* m_pAgc = nullptr;
    QScrollBar* m_pPower = nullptr;
    QScrollBar* m_pGain = nullptr;
    QScrollBar* m_pPulse = nullptr;
    QScrollBar* m_pTxBlank = nullptr;
    QScrollBar* m_pProcessing = nullptr;
    QScrollBar* m_pSensitivity = nullptr;
};

}  // namespace velmora
