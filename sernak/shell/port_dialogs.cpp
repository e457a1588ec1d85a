/*
 * Builds the two port dialogs and the helpers that map line settings to their radio buttons.
 * PcPortDialog presets its baud, parity, data and stop groups from LineSettings through PresetBaud
 * and PresetStopButton. It reads them back through checkedId and StopCodeOfButton.
 * InitialPortSelectionDialog lists port names and reports the chosen row. Both dialogs use their
 * own OK/Cancel box.
 */
#include "sernak/shell/port_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

// A rate that IsSounderBaudRate rejects is preset as 19200.
int PresetBaud(int baud) { return IsSounderBaudRate(baud) ? baud : 19200; }
// Stop code 0 selects button "1" and any other code selects "2"; StopCodeOfButton turns that back
// into 2, so a code of 1 comes back as 2.
int PresetStopButton(int stopCode) { return stopCode == 0 ? 0 : 1; }
int StopCodeOfButton(int button) { return button == 0 ? 0 : 2; }

namespace {

QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// A group of radio buttons with ids; the one with `checked` is checked.
QButtonGroup* Radios(QDialog* dialog, QHBoxLayout* row, const QString& title, const QStringList& labels,
                     const std::vector<int>& ids, int checked) {
    // Each button's id is taken from `ids` at the same position; the button whose id equals
    // `checked` is checked, and if none matches, none is.
    auto* box = new QGroupBox(title, dialog);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(dialog);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QRadioButton(labels[i], box);
        group->addButton(button, ids[static_cast<std::size_t>(i)]);
        layout->addWidget(button);
        button->setChecked(ids[static_cast<std::size_t>(i)] == checked);
    }
    row->addWidget(box);
    return group;
}

}  // namespace

InitialPortSelectionDialog::InitialPortSelectionDialog(const std::vector<std::string>& ports, int selected,
                                                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Initial Port Selection"));
    auto* layout = new QVBoxLayout(this);
    m_pList = new QListWidget(this);
    for (const auto& port : ports) m_pList->addItem(QString::fromStdString(port));
    // An out-of-range `selected`, such as -1, leaves no row current.
    if (selected >= 0 && selected < m_pList->count()) m_pList->setCurrentRow(selected);
    layout->addWidget(m_pList);
    layout->addWidget(OkCancel(this));
}

int InitialPortSelectionDialog::Selected() const {
    // Returns -1 when no item is selected, even if a row is current.
    return m_pList->selectedItems().isEmpty() ? -1 : m_pList->currentRow();
}

PcPortDialog::PcPortDialog(const std::vector<std::string>& ports, const std::string& path,
                           const LineSettings& settings, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("PC Comm Port Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    QStringList rates;
    std::vector<int> rateIds;
    // The baud ids are the rates themselves, so checkedId() reads back the rate directly.
    for (int baud : kSerialBaudRates) {
        rates << QString::number(baud);
        rateIds.push_back(baud);
    }
    m_pBaud = Radios(this, row, QStringLiteral("Baud Rate"), rates, rateIds, PresetBaud(settings.baud));
    m_pParity = Radios(this, row, QStringLiteral("Parity"), {"None", "Odd", "Even"}, {0, 1, 2},
                       settings.parity >= 0 && settings.parity <= 2 ? settings.parity : 0);
    m_pData = Radios(this, row, QStringLiteral("Data Bits"), {"8", "7"}, {8, 7}, settings.dataBits == 7 ? 7 : 8);
    m_pStop = Radios(this, row, QStringLiteral("Stop Bits"), {"1", "2"}, {0, 1}, PresetStopButton(settings.stopCode));
    layout->addLayout(row);
    m_pPorts = new QComboBox(this);
    m_pPorts->setEditable(true);  // a device path may be typed in
    for (const auto& port : ports) m_pPorts->addItem(QString::fromStdString(port));
    // setCurrentText shows `path` even when it is not one of the listed ports.
    m_pPorts->setCurrentText(QString::fromStdString(path));
    layout->addWidget(m_pPorts);
    layout->addWidget(OkCancel(this));
}

LineSettings PcPortDialog::Settings() const {
    // A parity group with no checked button (checkedId -1) is read as 0 through std::max.
    return {m_pBaud->checkedId(), m_pData->checkedId() == 7 ? 7 : 8, std::max(m_pParity->checkedId(), 0),
            StopCodeOfButton(m_pStop->checkedId())};
}

// Surrounding spaces are trimmed from the typed or chosen path.
std::string PcPortDialog::Path() const { return m_pPorts->currentText().trimmed().toStdString(); }

}  // namespace velmora
