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

void Select(QButtonGroup* group, int position) {
    if (QAbstractButton* button = group->button(position)) button->setChecked(true);
}

QHBoxLayout* OkCancel(QDialog* dialog) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = MakeButton("OK", dialog);
    ok->setDefault(true);
    QPushButton* cancel = MakeButton("Cancel", dialog);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

}  // namespace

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
    if (ids.loopthru != 0) {
        m_loopthru = MakeCheckBox("Loop Data To COM3", ids.loopthru, this);
        settings->addWidget(m_loopthru);
    }
    settings->addStretch(1);
    groups->addLayout(settings);
    layout->addLayout(OkCancel(this));

    const ComPortChoice seed = SeedComPort(sounder, port);
    Select(m_devices, seed.device);
    Select(m_bauds, seed.baud);
    Select(m_dataFormats, seed.dataFormat);
    Select(m_parities, seed.parity);
    if (m_loopthru) m_loopthru->setChecked(seed.loopthru);
    connect(m_devices, &QButtonGroup::idClicked, this, [this] { ShowEnabling(); });
    ShowEnabling();
}

void ComPortDialog::ShowEnabling() {
    if (m_devices->buttons().isEmpty()) return;  // COM3: no rules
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

// The columns of check boxes: general items, HF, LF, the rest.
bool InColumn(DepthItem item, int column) {
    const auto i = static_cast<int>(item);
    switch (column) {
    case 0: return i <= static_cast<int>(DepthItem::PingLatency);
    case 1: return i >= static_cast<int>(DepthItem::HfHeader) && i <= static_cast<int>(DepthItem::HfEchoStrength);
    case 2: return i >= static_cast<int>(DepthItem::LfHeader) && i <= static_cast<int>(DepthItem::LfEchoStrength);
    default: return i >= static_cast<int>(DepthItem::Tide);
    }
}

}  // namespace

DepthFormatDialog::DepthFormatDialog(const DepthStringItems& items, DepthFormatMode mode,
                                     std::function<void(std::string_view)> warn, QWidget* parent)
    : QDialog(parent), m_model(std::make_unique<DepthFormatModel>(items, mode)), m_warn(std::move(warn)) {
    setWindowTitle(QStringLiteral("Depth Log String Formatting"));
    setObjectName(QStringLiteral("Depth Log String Formatting"));
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    for (int column = 0; column < 4; ++column) {
        auto* box = new QVBoxLayout;
        for (const DepthItemInfo& info : DepthItemTable()) {
            if (!InColumn(info.item, column)) continue;
            QCheckBox* check = MakeCheckBox(info.label, DepthItemControlId(info.item), this);
            m_boxes[static_cast<std::size_t>(info.item)] = check;
            box->addWidget(check);
            if (DepthItemHidden(info.item)) check->setVisible(false);
            if (info.item == DepthItem::UserPreamble) {
                m_preamble = new QLineEdit(this);
                m_preamble->setObjectName(IdName(kPreambleEditId));
                // Printable ASCII only; the length is checked on OK (the field holds 16 bytes and its 0).
                m_preamble->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), m_preamble));
                box->addWidget(m_preamble);
            }
            const DepthItem item = info.item;
            connect(check, &QCheckBox::clicked, this, [this, item](bool on) {
                m_model->Click(item, on);
                ShowModel();
            });
        }
        box->addStretch(1);
        columns->addLayout(box);
    }
    auto* exampleLabel = new QLabel(QStringLiteral("Example String:"), this);
    exampleLabel->setObjectName(QStringLiteral("Example String:"));
    m_example = new QPlainTextEdit(this);
    m_example->setObjectName(IdName(kExampleId));
    m_example->setReadOnly(true);
    m_example->setMaximumHeight(60);
    layout->addWidget(exampleLabel);
    layout->addWidget(m_example);
    auto* buttons = OkCancel(this);
    QPushButton* clearAll = MakeButton("Clear All", this);
    clearAll->setObjectName(IdName(kClearAllId));
    buttons->insertWidget(0, clearAll);
    layout->addLayout(buttons);
    connect(clearAll, &QPushButton::clicked, this, [this] {
        m_model->ClearAll();
        ShowModel();
    });
    connect(m_preamble, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model->SetPreamble(text.toStdString());
        m_example->setPlainText(Q(m_model->Example()));
    });
    ShowModel();
}

DepthFormatDialog::~DepthFormatDialog() = default;

void DepthFormatDialog::ShowModel() {
    const DepthFormatModel& m = *m_model;
    for (const DepthItemInfo& info : DepthItemTable()) {
        QCheckBox* box = m_boxes[static_cast<std::size_t>(info.item)];
        ShowChecked(box, m.Checked(info.item));
        box->setEnabled(m.Enabled(info.item));
    }
    if (m_preamble->text().toStdString() != m.Preamble()) m_preamble->setText(Q(m.Preamble()));
    m_preamble->setEnabled(m.PreambleEnabled());
    m_example->setPlainText(Q(m.Example()));
}

void DepthFormatDialog::accept() {
    if (const auto error = m_model->PreambleError()) {
        if (m_warn) m_warn(*error);
        m_preamble->setFocus();
        m_preamble->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace velmora
