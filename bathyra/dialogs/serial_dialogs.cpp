/*
 * Builds the COM port setup dialog from radio-button groups whose button ids are list positions,
 * while the control ids start at each group's first id. The dialog is seeded from SeedComPort.
 * Clicking a device re-runs the enabling, and Choice reads the positions back. A port without a
 * device group or loop-through box simply lacks those controls, and the code checks for that
 * before touching them.
 */
#include "bathyra/dialogs/serial_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Fills the grid column by column: rows = ceil(count / columns). For example, 7 labels in 2
// columns give 4 rows, and label 5 lands in row 1 of column 1. Button i gets group id i and
// control id firstId + i.
QGroupBox* RadioGroup(QWidget* parent, const char* title, QButtonGroup* group, int firstId,
                      std::span<const std::string_view> labels, int columns = 1) {
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    auto* grid = new QGridLayout(box);
    const int rows = (static_cast<int>(labels.size()) + columns - 1) / columns;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QRadioButton* radio = MakeRadio(labels[i], firstId + static_cast<int>(i), box);
        group->addButton(radio, static_cast<int>(i));
        grid->addWidget(radio, static_cast<int>(i) % rows, static_cast<int>(i) / rows);
    }
    return box;
}

// A position with no button, such as -1, one past the end, or any position in an empty group,
// checks nothing.
void Select(QButtonGroup* group, int position) {
    if (QAbstractButton* button = group->button(position)) button->setChecked(true);
}


}  // namespace

// For example, port 2 gives "740 Com2 Setup".
std::string ComPortCaption(int port) { return "740 Com" + std::to_string(port) + " Setup"; }

ComPortDialog::ComPortDialog(int port, const CSounder& sounder, QWidget* parent)
    : QDialog(parent), m_Port(port), m_CapabilityFlagsHigh(sounder.CapabilityFlagsHigh()) {
    setWindowTitle(Q(ComPortCaption(port)));
    setObjectName(Q(ComPortCaption(port)));
    const ComPortIds ids = IdsOfPort(port);
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    m_devices = new QButtonGroup(this);
    m_bauds = new QButtonGroup(this);
    m_dataFormats = new QButtonGroup(this);
    m_parities = new QButtonGroup(this);
    // A zero first device id means the port has no device choice. m_devices stays an empty group,
    // so Select does nothing on it, Choice reports -1 and ShowEnabling returns at once.
    if (ids.firstDevice != 0) {
        std::array<std::string_view, kComDeviceCount> devices{};
        for (std::size_t i = 0; i < devices.size(); ++i) devices[i] = ComDeviceName(i);
        groups->addWidget(RadioGroup(this, "Device Selection.", m_devices, ids.firstDevice, devices));
    }
    std::array<std::string_view, kBaudButtonCount> bauds{};
    for (std::size_t i = 0; i < bauds.size(); ++i) bauds[i] = BaudButtonText(i);
    auto* settings = new QVBoxLayout;
    settings->addWidget(RadioGroup(this, "Baud Rate", m_bauds, ids.firstBaud, bauds, 2));
    settings->addWidget(RadioGroup(this, "Data/Stop Bits", m_dataFormats, ids.firstDataFormat, kDataFormatTexts));
    settings->addWidget(RadioGroup(this, "Parity", m_parities, ids.firstParity, kParityTexts));
    // Without a loop-through id, m_loopthru stays null and Choice reports loop-through as false.
    if (ids.loopthru != 0) {
        m_loopthru = MakeCheckBox("Loop Data To COM3", ids.loopthru, this);
        settings->addWidget(m_loopthru);
    }
    settings->addStretch(1);
    groups->addLayout(settings);
    layout->addLayout(OkRow(this, true));

    const ComPortChoice seed = SeedComPort(sounder, port);
    Select(m_devices, seed.device);
    Select(m_bauds, seed.baud);
    Select(m_dataFormats, seed.dataFormat);
    Select(m_parities, seed.parity);
    if (m_loopthru) m_loopthru->setChecked(seed.loopthru);
    // Only device clicks change the enabling. Baud, format and parity clicks are read only by
    // Choice.
    connect(m_devices, &QButtonGroup::idClicked, this, [this] { ShowEnabling(); });
    ShowEnabling();
}

void ComPortDialog::ShowEnabling() {
    if (m_devices->buttons().isEmpty()) return;  // COM3: no rules
    // With no device checked, the id passed is -1. The capability flags are the ones read when the
    // dialog was built, not live values.
    const bool settings = PortSettingsEnabled(m_devices->checkedId());
    for (QButtonGroup* group : {m_bauds, m_dataFormats, m_parities}) {
        for (QAbstractButton* button : group->buttons()) button->setEnabled(settings);
    }
    if (m_loopthru) m_loopthru->setEnabled(settings);
    for (QAbstractButton* button : m_devices->buttons()) {
        button->setEnabled(DeviceEnabled(m_devices->id(button), m_CapabilityFlagsHigh));
    }
}

ComPortChoice ComPortDialog::Choice() const {
    ComPortChoice c;
    c.device = m_devices->checkedId();
    c.baud = m_bauds->checkedId();
    c.dataFormat = m_dataFormats->checkedId();
    c.parity = m_parities->checkedId();
    c.loopthru = m_loopthru && m_loopthru->isChecked();
    return c;
}

// Depth Log String Formatting.

namespace {

}  // namespace

}  // namespace velmora
