/*
 * Builds the setup dialog for one of ports COM1 to COM4 from the current record. FieldsOf gives
 * the port's member pointers. COM3 has no device or loop-through field, so those widgets are not
 * built and Store skips them. Baud values map to a radio button with BaudButtonOf and back with
 * BaudFromIndex. When a device group exists, device code 0 disables the baud, data, parity and
 * loop widgets.
 */
#include "sernak/shell/com_port_dialog.h"

#include "common/com_devices.h"
#include "sernak/shell/dialog_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora {
namespace {

struct PortFields {
    std::int32_t SounderSetup::* device;
    std::int32_t SounderSetup::* baud;
    std::int32_t SounderSetup::* parity;
    std::int32_t SounderSetup::* dataFormat;
    std::int32_t SounderSetup::* loopthru;
};

// Port 3 gets null device and loopthru pointers, and any port number other than 2, 3 or 4 uses
// COM1's fields.
PortFields FieldsOf(int port) {
    using S = SounderSetup;
    switch (port) {
    case 2: return {&S::Com2Device, &S::Com2Baud, &S::Com2Parity, &S::Com2DataFormat, &S::Com2Loopthru};
    case 3: return {nullptr, &S::Com3Baud, &S::Com3Parity, &S::Com3DataFormat, nullptr};
    case 4: return {&S::Com4Device, &S::Com4Baud, &S::Com4Parity, &S::Com4DataFormat, &S::Com4Loopthru};
    default: return {&S::Com1Device, &S::Com1Baud, &S::Com1Parity, &S::Com1DataFormat, &S::Com1Loopthru};
    }
}

// Turns an index-to-text function into button labels, with the text read as UTF-8.
QStringList Labels(std::size_t count, std::string_view (*label)(std::size_t)) {
    QStringList out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view text = label(i);
        out << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return out;
}

// An index past the table gives an empty label.
std::string_view DataFormatText(std::size_t i) { return i < kDataFormatTexts.size() ? kDataFormatTexts[i] : ""; }
std::string_view ParityText(std::size_t i) { return i < kParityTexts.size() ? kParityTexts[i] : ""; }

}  // namespace

ComPortDialog::ComPortDialog(int port, const SounderSetup& current, std::int32_t flagsHigh, QWidget* parent)
    : QDialog(parent), m_port(port) {
    setWindowTitle(QString("740 Com%1 Setup").arg(port));
    const PortFields f = FieldsOf(port);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    // -1 stands for no device field, which is the COM3 case.
    const int device = f.device ? current.*f.device : -1;
    if (f.device) {
        row->addWidget(RadioBox(this, "Device Selection.", Labels(kComDeviceCount, ComDeviceName), device, m_pDevice));
        // The device buttons from the constant's first code to the end of the list are enabled
        // only when high flag bit 0x0008 is set.
        for (int code = kFirstTrimbleDevice; code < static_cast<int>(kComDeviceCount); ++code) {
            m_pDevice->button(code)->setEnabled((flagsHigh & 0x0008) != 0);
        }
    }
    m_pBaudBox = RadioBox(this, "Baud Rate", Labels(kBaudButtonCount, BaudButtonText),
                          BaudButtonOf(static_cast<std::uint32_t>(current.*f.baud)), m_pBaud);
    m_pDataBox = RadioBox(this, "Data/Stop Bits", Labels(kDataFormatTexts.size(), DataFormatText),
                          current.*f.dataFormat, m_pData);
    m_pParityBox = RadioBox(this, "Parity", Labels(kParityTexts.size(), ParityText), current.*f.parity, m_pParity);
    row->addWidget(m_pBaudBox);
    auto* right = new QVBoxLayout;
    right->addWidget(m_pDataBox);
    right->addWidget(m_pParityBox);
    if (f.loopthru) {
        m_pLoop = new QCheckBox("Loop Data To COM3", this);
        m_pLoop->setObjectName("Loop Data To COM3");
        m_pLoop->setChecked(current.*f.loopthru != 0);
        right->addWidget(m_pLoop);
    }
    row->addLayout(right);
    if (m_pDevice) {
        // A stored device code of 0 opens the dialog with the other settings disabled.
        EnableSettings(device != 0);
        connect(m_pDevice, &QButtonGroup::idClicked, this, [this](int code) {
            // Code 0 disables the settings and codes 1..kLastGenericDevice enable them. A click on
            // any higher code leaves them as they were.
            if (code == 0) EnableSettings(false);
            if (code >= 1 && code <= kLastGenericDevice) EnableSettings(true);
        });
    }
    AddOkCancel(this, layout);
}

void ComPortDialog::EnableSettings(bool enabled) {
    // m_pLoop is null for COM3, hence the null check.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pBaudBox, m_pDataBox, m_pParityBox, m_pLoop}) {
        if (w) w->setEnabled(enabled);
    }
}

void ComPortDialog::Store(SounderSetup& desired) const {
    const PortFields f = FieldsOf(m_port);
    // A group with no selection keeps the desired value, and COM3 has no device to store.
    if (f.device && m_pDevice->checkedId() >= 0) desired.*f.device = m_pDevice->checkedId();
    if (m_pBaud->checkedId() >= 0) desired.*f.baud = static_cast<std::int32_t>(BaudFromIndex(m_pBaud->checkedId()));
    if (m_pData->checkedId() >= 0) desired.*f.dataFormat = m_pData->checkedId();
    if (m_pParity->checkedId() >= 0) desired.*f.parity = m_pParity->checkedId();
    // The loop box is stored even while it is disabled.
    if (f.loopthru) desired.*f.loopthru = m_pLoop->isChecked() ? 1 : 0;
}

}  // namespace velmora
