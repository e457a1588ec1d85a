/*
 * Implements the Host interface on Qt for the Sernak window. Message boxes, the OK/Cancel question
 * and the file choosers go to m_answers when one is set, and otherwise open Qt dialogs parented to
 * m_window. BeginWait and EndWait nest through a depth counter. Posted messages reach the client
 * on a later turn of the event loop. DispatchOnePending pumps Qt events so a long exchange on this
 * thread can still see input.
 */
#include "sernak/shell/sernak_host.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace velmora {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void SernakHost::ShowMessage(std::string_view text, MessageIcon icon) {
    if (m_answers) return m_answers->ShowMessage(text, icon);
    const QString title = QStringLiteral("Sernak");
    // Any icon other than Error or Information, Warning included, gets a warning box.
    if (icon == MessageIcon::Error) QMessageBox::critical(m_window, title, Text(text));
    else if (icon == MessageIcon::Information) QMessageBox::information(m_window, title, Text(text));
    else QMessageBox::warning(m_window, title, Text(text));
}

bool SernakHost::AskOkCancel(std::string_view caption, std::string_view text) {
    if (m_answers) return m_answers->AskOkCancel(caption, text);
    return QMessageBox::question(m_window, Text(caption), Text(text), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

std::optional<std::string> SernakHost::ChooseOpenFile(const FileDialogSpec& spec) {
    if (m_answers) return m_answers->ChooseOpenFile(spec);
    const QString path = QFileDialog::getOpenFileName(m_window, Text(spec.caption), {}, Text(spec.filter));
    // An empty path means the chooser was cancelled and is reported as nullopt; a chosen path is
    // converted to UTF-8 by toStdString.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> SernakHost::ChooseSaveFile(const FileDialogSpec& spec) {
    if (m_answers) return m_answers->ChooseSaveFile(spec);
    const QString path = QFileDialog::getSaveFileName(m_window, Text(spec.caption), {}, Text(spec.filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

// The depth counter keeps a single override cursor for nested waits: Begin, Begin, End leaves the
// wait cursor up until the second End.
void SernakHost::BeginWait() {
    if (m_waitDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SernakHost::EndWait() {
    // At depth 0 this does nothing, so an unmatched EndWait cannot restore a cursor this host
    // never set.
    if (m_waitDepth > 0 && --m_waitDepth == 0) QApplication::restoreOverrideCursor();
}

void SernakHost::Repaint() {
    if (m_window) m_window->update();
}

void SernakHost::PostMessage(const PostedMessage& message) {
    // The zero-delay shot runs after control returns to the event loop. The message is copied into
    // the lambda, and m_client is read only at delivery, so if the client was cleared in between,
    // nothing is delivered.
    QTimer::singleShot(0, [this, message] {
        if (m_client) m_client->OnHostMessage(message);
    });
}

bool SernakHost::DispatchOnePending() {
    // The answers host dispatches first, then Qt processes all pending events once; the result is
    // always true.
    if (m_answers) m_answers->DispatchOnePending();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

// This blocks the window thread, so no events are handled for the length of the pause.
void SernakHost::Pause(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

}  // namespace velmora
