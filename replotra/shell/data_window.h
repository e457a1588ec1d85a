#pragma once
// A modeless data window: the HF or LF channel window (resource 104, no
// caption) or the parameter window ("Parameters"), a column of labels with
// their values. It reports its rectangle when it closes.

#include "replotra/core/data_window_texts.h"
#include "replotra/core/replay_settings.h"

#include <QDialog>

#include <functional>
#include <span>
#include <vector>

class QLabel;

namespace velmora::replotra_shell {

class DataWindow final : public QDialog {
public:
    DataWindow(DataWindowKind kind, QWidget* parent, std::function<void(DataWindowKind, const ScreenRect&)> closed);

    void PlaceAt(const ScreenRect& rect);
    ScreenRect Rect() const;
    void ShowLines(std::span<const DataWindowLine> lines);
    DataWindowKind Kind() const { return m_kind; }
    QString ValueOf(const QString& label) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    DataWindowKind m_kind;
    std::function<void(DataWindowKind, const ScreenRect&)> m_closed;
    std::vector<QLabel*> m_labels;
    std::vector<QLabel*> m_values;
};

}  // namespace velmora::replotra_shell
