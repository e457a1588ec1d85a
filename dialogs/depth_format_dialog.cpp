/*
 * Builds the dialog that sets up the depth log string over a DepthFormatModel. Each check box
 * click and the Clear All button change the model, then ShowModel copies the model's checked and
 * enabled states, preamble and example string back into the widgets. Edits in the preamble field
 * go to the model and refresh only the example. OK is refused while the model reports a preamble
 * error, which is passed to the warn callback.
 */
#include "dialogs/depth_format_dialog.h"

#include "dialogs/dialog_widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The columns of check boxes: general items, HF, LF, the rest.
bool InColumn(DepthItem item, int column) {
    // The columns are ranges in DepthItem's enum order, so an item's place in the enum decides its
    // column.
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
            // Boxes are indexed by the item's enum value, the same way ShowModel looks them up.
            m_boxes[static_cast<std::size_t>(info.item)] = check;
            box->addWidget(check);
            // Hidden items still get a box that follows the model; it is only not shown.
            if (DepthItemHidden(info.item)) check->setVisible(false);
            if (info.item == DepthItem::UserPreamble) {
                // The preamble field sits directly under the UserPreamble box in that column.
                m_preamble = new QLineEdit(this);
                m_preamble->setObjectName(IdName(kPreambleEditId));
                // Printable ASCII only; the length is checked on OK (the field holds 16 bytes and its 0).
                m_preamble->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), m_preamble));
                box->addWidget(m_preamble);
            }
            const DepthItem item = info.item;
            // Qt emits clicked for user clicks but not for setChecked, so the model is told only
            // about what the user did.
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
    auto* buttons = OkRow(this, true);
    QPushButton* clearAll = MakeButton("Clear All", this);
    clearAll->setObjectName(IdName(kClearAllId));
    buttons->insertWidget(0, clearAll);
    layout->addLayout(buttons);
    connect(clearAll, &QPushButton::clicked, this, [this] {
        m_model->ClearAll();
        ShowModel();
    });
    // textEdited fires only for user typing, so the setText in ShowModel does not come back here.
    connect(m_preamble, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model->SetPreamble(text.toStdString());
        m_example->setPlainText(Q(m_model->Example()));
    });
    // Fills every widget from the initial items and mode before the dialog is shown.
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
    // Setting the text only when it differs leaves the field and its cursor alone when the model
    // kept the user's text.
    if (m_preamble->text().toStdString() != m.Preamble()) m_preamble->setText(Q(m.Preamble()));
    m_preamble->setEnabled(m.PreambleEnabled());
    m_example->setPlainText(Q(m.Example()));
}

void DepthFormatDialog::accept() {
    // On an error the dialog stays open with the whole preamble selected for retyping; with no
    // warn callback, no message is shown.
    if (const auto error = m_model->PreambleError()) {
        if (m_warn) m_warn(*error);
        m_preamble->setFocus();
        m_preamble->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace velmora
