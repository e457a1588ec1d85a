/*
 * Wraps a QProgressDialog for the reading of pings. Begin builds a fresh dialog for each reading,
 * Step moves the bar, dispatches pending events and returns false once Cancel was pressed, and End
 * destroys the dialog. Before Begin or after End, Step returns true and SetLabel does nothing.
 */
#include "replotra/shell/progress_window.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace velmora::replotra_shell {

namespace {

// A reading shorter than this shows no window at all.
constexpr int kShowAfterMs = 500;

}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : m_parent(parent) {}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Begin(int total) {
    m_pDialog = std::make_unique<QProgressDialog>("Reading pings...", "Cancel", 0, total, m_parent);
    m_pDialog->setObjectName("ProgressWindow");
    m_pDialog->setWindowModality(Qt::WindowModal);
    m_pDialog->setMinimumDuration(kShowAfterMs);
    // With auto close and auto reset off, reaching the maximum neither hides nor rewinds the
    // dialog; only End removes it.
    m_pDialog->setAutoClose(false);
    m_pDialog->setAutoReset(false);
    m_pDialog->setValue(0);
}

bool ProgressWindow::Step(int done) {
    if (!m_pDialog) {
        return true;
    }
    m_pDialog->setValue(done);
    QCoreApplication::processEvents();
    return !m_pDialog->wasCanceled();
}

void ProgressWindow::End() { m_pDialog.reset(); }

void ProgressWindow::SetLabel(std::string_view text) {
    if (m_pDialog) {
        m_pDialog->setLabelText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

}  // namespace velmora::replotra_shell
