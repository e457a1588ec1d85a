/*
 * Builds Flashor's two modal port dialogs from Qt combo boxes and a check box. The constructors
 * preset each control from the values passed in. After exec, the getters turn the current
 * selections back into a ProcessorModule, a trimmed port path or LineSettings. Both dialogs share
 * the editable port list and the OK/Cancel row built by the helpers below. Nothing is applied by
 * the dialogs; the caller reads the getters and decides what to use.
 */
#include "flashor/shell/flashor_port_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace velmora {

namespace {

// QString::fromStdString decodes the bytes as UTF-8.
QString Text(const std::string& text) { return QString::fromStdString(text); }

void AddOkCancel(QDialog* dialog, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // OK makes exec return Accepted, and Cancel makes it return Rejected.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

// An editable list of the ports with `path` selected (added when not listed).
QComboBox* PortList(QDialog* dialog, const std::vector<std::string>& ports, const std::string& path) {
    auto* combo = new QComboBox(dialog);
    combo->setEditable(true);
    for (const auto& port : ports) combo->addItem(Text(port));
    // A path that is not listed is appended so it can still be chosen. For example, ports
    // {"/dev/ttyS0"} with path "/dev/pts/3" gives two items, and index 1 is selected.
    if (!path.empty() && combo->findText(Text(path)) < 0) combo->addItem(Text(path));
    // With an empty path, the first port is selected. With no ports either, the index is -1 and
    // the text is empty.
    combo->setCurrentIndex(path.empty() ? (ports.empty() ? -1 : 0) : combo->findText(Text(path)));
    return combo;
}

}  // namespace

FlashorPortSelectionDialog::FlashorPortSelectionDialog(const std::vector<std::string>& ports, const std::string& path,
                                                       ProcessorModule module, bool autoDetect, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Initial Port Selection"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pModule = new QComboBox(this);
    m_pModule->addItems({QStringLiteral("Main Processor Module"), QStringLiteral("Printer Processor Module")});
    // Index 1 means the printer module. Every other module shows the main module.
    m_pModule->setCurrentIndex(module == ProcessorModule::Printer ? 1 : 0);
    form->addRow(QStringLiteral("Select processor being upgraded:"), m_pModule);
    m_pPorts = PortList(this, ports, path);
    form->addRow(QStringLiteral("Port:"), m_pPorts);
    layout->addLayout(form);
    m_pAutoDetect = new QCheckBox(QStringLiteral("Auto Detect Com Settings"), this);
    m_pAutoDetect->setChecked(autoDetect);
    layout->addWidget(m_pAutoDetect);
    AddOkCancel(this, layout);
}

ProcessorModule FlashorPortSelectionDialog::Module() const {
    return m_pModule->currentIndex() == 1 ? ProcessorModule::Printer : ProcessorModule::Main;
}

// Because the list is editable, currentText holds anything the user typed. Surrounding blanks are
// trimmed, and the result may be empty.
std::string FlashorPortSelectionDialog::Path() const { return m_pPorts->currentText().trimmed().toStdString(); }

bool FlashorPortSelectionDialog::AutoDetect() const { return m_pAutoDetect->isChecked(); }

FlashorPcPortDialog::FlashorPcPortDialog(const std::vector<std::string>& ports, const std::string& path,
                                         const LineSettings& settings, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("PC Comm Port Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pPorts = PortList(this, ports, path);
    form->addRow(QStringLiteral("Port:"), m_pPorts);
    m_pBaud = new QComboBox(this);
    for (const int baud : kSerialBaudRates) {
        // The last rate's label carries a blank, as the sounder's own list has it.
        m_pBaud->addItem(baud == 38400 ? QStringLiteral("38400 ") : QString::number(baud), baud);
    }
    // A rate that IsSounderBaudRate rejects is shown as 19200. findData matches the integer stored
    // with each item, so the trailing blank in the "38400 " label has no effect on the match.
    const int baudIndex = m_pBaud->findData(IsSounderBaudRate(settings.baud) ? settings.baud : 19200);
    m_pBaud->setCurrentIndex(baudIndex);
    form->addRow(QStringLiteral("Baud Rate:"), m_pBaud);
    m_pParity = new QComboBox(this);
    m_pParity->addItems({QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even")});
    // A parity outside 0..2 is shown as None. The selected index is returned unchanged as the
    // parity code by Settings.
    m_pParity->setCurrentIndex(settings.parity >= 0 && settings.parity <= 2 ? settings.parity : 0);
    form->addRow(QStringLiteral("Parity:"), m_pParity);
    m_pFrame = new QComboBox(this);
    m_pFrame->addItems({QStringLiteral("8 data / 1 stop"), QStringLiteral("7 data / 2 stop")});
    // Only 7 data bits selects the second frame. Any other value shows 8 data / 1 stop.
    m_pFrame->setCurrentIndex(settings.dataBits == 7 ? 1 : 0);
    form->addRow(QStringLiteral("Data/Stop Bits:"), m_pFrame);
    layout->addLayout(form);
    AddOkCancel(this, layout);
}

LineSettings FlashorPcPortDialog::Settings() const {
    LineSettings s;
    // The rate comes from the item's stored data, not from its label text.
    s.baud = m_pBaud->currentData().toInt();
    s.parity = m_pParity->currentIndex();
    const bool seven = m_pFrame->currentIndex() == 1;
    s.dataBits = seven ? 7 : 8;
    // The 7 data / 2 stop frame gives stopCode 2. The other frame gives stopCode 0.
    s.stopCode = seven ? 2 : 0;
    return s;
}

std::string FlashorPcPortDialog::Path() const { return m_pPorts->currentText().trimmed().toStdString(); }

}  // namespace velmora
