/*
 * Builds the print job's status window and answers the job's two questions: ShowStatus puts each
 * status text on the label and then dispatches pending events, and Cancelled dispatches events
 * before it reads the flag. Because both calls run the event loop, a click on Cancel, or Enter,
 * Return or Escape, takes effect between the job's own steps.
 */
#include "replotra/shell/print_status_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::replotra_shell {

PrintStatusWindow::PrintStatusWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Print Job Status");
    setObjectName("PrintStatusWindow");
    setWindowModality(Qt::ApplicationModal);
    auto* title = new QLabel("Printing in Progress", this);
    m_pStatus = new QLabel(this);
    m_pStatus->setMinimumWidth(200);
    m_pCancel = new QPushButton("Cancel", this);
    m_pCancel->setDefault(true);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pCancel, 0, Qt::AlignHCenter);
}

void PrintStatusWindow::ShowStatus(std::string_view text, int, int) {
    // Latin-1 decoding turns each byte of the text into one character, so every byte value gives
    // some character.
    const QString line = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    m_pStatus->setText(line);
    QCoreApplication::processEvents();
    if (onStatus) {
        onStatus(line);
    }
}

bool PrintStatusWindow::Cancelled() {
    QCoreApplication::processEvents();
    return m_bCancelled;
}

void PrintStatusWindow::keyPressEvent(QKeyEvent* event) {
    // Return, Enter and Escape are taken here and never reach QDialog's own key handling; any
    // other key passes on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace velmora::replotra_shell
