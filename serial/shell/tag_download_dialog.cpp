/*
 * Provides the tag download dialog and RunTagDownload, which shows the dialog, passes a progress
 * callback into the download and, once the last byte is reported, swaps the dialog for the host's
 * wait cursor. Progress updates also pump Qt events, which is how Cancel clicks reach the callback
 * while the download runs on this thread.
 */
#include "serial/shell/tag_download_dialog.h"

#include "serial/firmware_exchanges.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TagDownloadDialog::TagDownloadDialog(std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), m_onCancel(std::move(onCancel)) {
    setWindowTitle(QStringLiteral("Tag File Download"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(kDownloadDialogText), this));
    m_pLine = new QLabel(this);
    m_pLine->setMinimumWidth(320);
    layout->addWidget(m_pLine);
    m_pBar = new QProgressBar(this);
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    layout->addWidget(m_pBar);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(m_pCancel, 0, Qt::AlignHCenter);
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel) m_onCancel();
    });
}

// m_percent starts at -1, so the first call always sets the line and the bar; later calls update
// them only when the whole percent changes.
void TagDownloadDialog::SetProgress(std::uint64_t sent, std::uint64_t length) {
    const int percent = DownloadPercent(sent, length);
    if (percent != m_percent) {
        m_percent = percent;
        m_pLine->setText(QString::fromStdString(DownloadProgressText(sent, length)));
        m_pBar->setValue(percent);
    }
    // Events are handled on every call, even when the percent is unchanged, so a Cancel click is
    // delivered between chunks.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString TagDownloadDialog::ProgressText() const { return m_pLine->text(); }

// QDialog::reject is not called, so Escape or the close box only signal the cancel and the dialog
// stays shown.
void TagDownloadDialog::reject() {
    if (m_onCancel) m_onCancel();
}

// mustExist means the chooser accepts only a file that already exists.
FileDialogSpec TagFileDialogSpec() {
    FileDialogSpec spec;
    spec.caption = "Open";
    spec.defaultExtension = "tag";
    spec.initialName = "*.tag";
    spec.filter = "*.tag";
    spec.mustExist = true;
    return spec;
}

bool RunTagDownload(Host& host, QWidget* parent, std::function<void()> onCancel,
                    const std::function<bool(const DownloadProgressFn&)>& download) {
    // The dialog lives on the stack and is destroyed when this function returns.
    TagDownloadDialog dialog(std::move(onCancel), parent);
    bool waiting = false;
    dialog.show();
    const bool ok = download([&](std::uint64_t sent, std::uint64_t length) {
        dialog.SetProgress(sent, length);
        // The flag lets BeginWait run only once even if the end is reported again; with a length
        // of 0 the first report already counts as the end.
        if (sent >= length && !waiting) {
            dialog.hide();
            host.BeginWait();
            waiting = true;
        }
    });
    // EndWait is paired only with a BeginWait that happened, so a download that fails before its
    // last byte never shows the wait cursor.
    if (waiting) host.EndWait();
    return ok;
}

}  // namespace velmora
