#pragma once
// "740 Com1 Setup" ... "740 Com4 Setup": the "Device Selection." group (the
// Trimble devices only with high flag bit 0x0008), "Baud Rate", "Data/Stop
// Bits", "Parity" and "Loop Data To COM3"; COM3 has only the rate, data/stop
// and parity groups. Device "None" disables the other controls; a device from
// "VMR: Remote" to "Generic #3" enables them; a Trimble device leaves them.
// Group boxes are named by their titles, buttons by their labels.

#include "serial/sounder_setup.h"

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QGroupBox;

namespace velmora {

class ComPortDialog final : public QDialog {
public:
    ComPortDialog(int port, const SounderSetup& current, std::int32_t flagsHigh, QWidget* parent = nullptr);
    // A group left without a selection keeps the desired value (a disabled
    // rate keeps its selection, so the stored rate goes out unchanged).
    void Store(SounderSetup& desired) const;

    QButtonGroup* Devices() const { return m_pDevice; }
    QButtonGroup* Bauds() const { return m_pBaud; }
    QButtonGroup* DataFormats() const { return m_pData; }
    QButtonGroup* Parities() const { return m_pParity; }
    QCheckBox* Loop() const { return m_pLoop; }

private:
    void EnableSettings(bool enabled);

    int m_port = 1;
    QButtonGroup* m_pDevice = nullptr;
    QButtonGroup* m_pBaud = nullptr;
    QButtonGroup* m_pData = nullptr;
    QButtonGroup* m_pParity = nullptr;
    QCheckBox* m_pLoop = nullptr;
    QGroupBox* m_pBaudBox = nullptr;
    QGroupBox* m_pDataBox = nullptr;
    QGroupBox* m_pParityBox = nullptr;
};

}  // namespace velmora
