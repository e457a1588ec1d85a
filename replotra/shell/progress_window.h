#pragma once
// The progress window of a long reading: "Reading pings..." with a bar and
// Cancel, modal to the frame. Each step dispatches the pending events, so
// Cancel works while the pings are read on this thread.

#include "replotra/core/open_progress.h"

#include <memory>
#include <string_view>

class QProgressDialog;
class QWidget;

namespace velmora::replotra_shell {

class ProgressWindow final : public OpenProgress {
public:
    explicit ProgressWindow(QWidget* parent);
    ~ProgressWindow() override;

    void Begin(int total) override;
    bool Step(int done) override;
    void End() override;
    // The line above the bar (a job's status line).
    void SetLabel(std::string_view text);

private:
    QWidget* m_parent;
    std::unique_ptr<QProgressDialog> m_pDialog;
};

}  // namespace velmora::replotra_shell
