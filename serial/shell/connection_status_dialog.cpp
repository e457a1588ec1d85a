/*
 * Builds the non-modal status dialog: a fixed prompt, a label for the current attempt and a Cancel
 * button. Both the button and reject() only invoke the callback, so the dialog never closes itself
 * and its owner decides when it goes.
 */
#include "serial/shell/connection_status_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

ConnectionStatusDialog::ConnectionStatusDialog(std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), m_onCancel(std::move(onCancel)) {
    setWindowTitle(QStringLiteral("Connection Status"));
    // Non-modal, so the dialog does not block input to other windows while the exchange runs.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please wait.  Scanning port settings for communications link."), this));
    m_pAttempt = new QLabel(this);
    // The label keeps at least 320 pixels of width, whatever the attempt text.
    m_pAttempt->setMinimumWidth(320);
    layout->addWidget(m_pAttempt);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(m_pCancel, 0, Qt::AlignHCenter);
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel) m_onCancel();
    });
}

void ConnectionStatusDialog::SetAttempt(std::string_view text) {
    // The text is converted as UTF-8 with an explicit length, so the view need not be
    // NUL-terminated.
    m_pAttempt->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

QString ConnectionStatusDialog::Attempt() const { return m_pAttempt->text(); }

// QDialog::reject is not called, so Escape or the close box only signal the cancel and the dialog
// stays shown.
void ConnectionStatusDialog::reject() {
    if (m_onCancel) m_onCancel();
}

}  // namespace velmora
