#pragma once
// The "Print Job Status" window: "Printing in Progress", the job's status
// line and Cancel. It is modal to the whole program while the job runs, so
// only Cancel works; Cancel, Enter and Escape all set the cancel flag, which
// the job reads between files and at page ends (each look dispatches the
// pending events).

#include "replotra/core/print_job.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace velmora::replotra_shell {

class PrintStatusWindow final : public QDialog, public PrintStatus {
public:
    explicit PrintStatusWindow(QWidget* parent = nullptr);

    void ShowStatus(std::string_view text, int page, int total) override;
    bool Cancelled() override;

    void Cancel() { m_bCancelled = true; }
    QLabel* StatusLine() const { return m_pStatus; }
    QPushButton* CancelButton() const { return m_pCancel; }
    // Called with each status text once it is shown (tests press Cancel from here).
    std::function<void(const QString&)> onStatus;

    // Escape and the window's close set the flag; the window stays until the job ends.
    void reject() override { Cancel(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_pStatus;
    QPushButton* m_pCancel;
    bool m_bCancelled = false;
};

}  // namespace velmora::replotra_shell
