#pragma once
// The modeless "Tag File Download" dialog of Sernak and Flashor: "Loading the
// tag file into the echosounder. Please wait.", the progress line ("Download
// 5% complete...") with a bar, and Cancel, which calls back (the download's
// Cancel flag). The download runs on the window's thread: each progress
// update lets Qt handle the input waiting, so a click on Cancel is seen
// before the next chunk goes out.

#include <QDialog>

#include "platform/host/host.h"

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora {

class TagDownloadDialog final : public QDialog {
public:
    explicit TagDownloadDialog(std::function<void()> onCancel, QWidget* parent = nullptr);

    // Bytes sent of the file's length: the line and the bar (only when the
    // percent changed), then the input waiting is handled.
    void SetProgress(std::uint64_t sent, std::uint64_t length);
    QString ProgressText() const;
    QProgressBar* Bar() const { return m_pBar; }
    QPushButton* CancelButton() const { return m_pCancel; }
    // Escape and the close box act as Cancel; the dialog stays until the
    // download ends.
    void reject() override;

private:
    std::function<void()> m_onCancel;
    QLabel* m_pLine = nullptr;
    QProgressBar* m_pBar = nullptr;
    QPushButton* m_pCancel = nullptr;
    int m_percent = -1;
};

// The tag-file chooser: default extension "tag", filter "*.tag", the file must exist.
FileDialogSpec TagFileDialogSpec();

using DownloadProgressFn = std::function<void(std::uint64_t sent, std::uint64_t length)>;

// Runs `download` (which passes the progress function to the exchange) with
// the dialog shown; `onCancel` sets the download's Cancel flag. Once the last
// byte is sent the dialog goes and the wait cursor stays until the sounder's
// answers are read. The download's result.
bool RunTagDownload(Host& host, QWidget* parent, std::function<void()> onCancel,
                    const std::function<bool(const DownloadProgressFn&)>& download);

}  // namespace velmora
