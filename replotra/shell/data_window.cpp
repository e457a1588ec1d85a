/*
 * Builds a modeless grid of label and value rows for one data-window kind. The row count comes
 * from kParameterWindowLines or kChannelWindowLines, and the captions come from fixed name lists.
 * ShowLines later overwrites labels and values with texts from the core, and ValueOf finds a value
 * by its label text. Closing by any route, including Escape through reject, hands the kind and the
 * window's current rectangle to the closed callback.
 */
#include "replotra/shell/data_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

namespace velmora::replotra_shell {

DataWindow::DataWindow(DataWindowKind kind, QWidget* parent,
                       std::function<void(DataWindowKind, const ScreenRect&)> closed)
    : QDialog(parent), m_kind(kind), m_closed(std::move(closed)) {
    setModal(false);
    setWindowTitle(kind == DataWindowKind::Parameter ? "Parameters" : "");
    setObjectName(kind == DataWindowKind::Hf ? "HfDataWindow"
                  : kind == DataWindowKind::Lf ? "LfDataWindow"
                                               : "ParameterDataWindow");
    auto* grid = new QGridLayout(this);
    // The name lists below are indexed up to lines, so each constant must not exceed its list's
    // length: 11 parameter names and 12 channel names.
    const std::size_t lines = kind == DataWindowKind::Parameter ? kParameterWindowLines : kChannelWindowLines;
    for (std::size_t i = 0; i < lines; ++i) {
        auto* label = new QLabel(this);
        auto* value = new QLabel(this);
        // Value labels are named value0, value1 and so on, so each row can be found by object
        // name.
        value->setObjectName(QString("value%1").arg(i));
        grid->addWidget(label, static_cast<int>(i), 0);
        grid->addWidget(value, static_cast<int>(i), 1);
        m_labels.push_back(label);
        m_values.push_back(value);
    }
    // The labels show before any ping is picked.
    if (kind == DataWindowKind::Parameter) {
        const char* names[] = {"Record #:", "Time Stamp:", "Working Units:", "Sound Speed:", "Window Limits:",
                               "Primary Channel:", "Fix Status:", "Fix Number:", "Heave:", "Latitude:",
                               "Longitude:"};
        for (std::size_t i = 0; i < lines; ++i) m_labels[i]->setText(names[i]);
    } else {
        const char* names[] = {"CHANNEL ID:", "Record #:", "Depth:", "Echo Strength:", "Tx Power:", "Rx Gain:",
                               "Processing Gain:", "Sensitivity:", "Draft:", "Tx Blank:", "Pulse Type #:",
                               "Filter Type #:"};
        for (std::size_t i = 0; i < lines; ++i) m_labels[i]->setText(names[i]);
        // The first value row of a channel window holds the channel id, set before any ping is
        // shown.
        m_values[0]->setText(kind == DataWindowKind::Hf ? "HF" : "LF");
    }
}

void DataWindow::PlaceAt(const ScreenRect& rect) {
    // Width and height are kept at least 1: a rect whose right is not past its left still gives a
    // 1-pixel-wide window.
    setGeometry(rect.left, rect.top, std::max(rect.right - rect.left, 1), std::max(rect.bottom - rect.top, 1));
}

ScreenRect DataWindow::Rect() const {
    const QRect g = geometry();
    // Right and bottom are one past the last pixel: left 10 with width 200 gives right 210, so
    // PlaceAt(Rect()) keeps the same geometry.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void DataWindow::ShowLines(std::span<const DataWindowLine> lines) {
    // Stops at the shorter of the two lengths; extra lines are dropped, and rows past the last
    // line keep their old text.
    for (std::size_t i = 0; i < lines.size() && i < m_values.size(); ++i) {
        // Labels are decoded as UTF-8 and values as Latin-1.
        m_labels[i]->setText(QString::fromUtf8(lines[i].label.data(), static_cast<qsizetype>(lines[i].label.size())));
        m_values[i]->setText(QString::fromLatin1(lines[i].value.data(), static_cast<qsizetype>(lines[i].value.size())));
    }
}

QString DataWindow::ValueOf(const QString& label) const {
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        // The first row whose label text matches wins; an empty QString comes back when none
        // matches.
        if (m_labels[i]->text() == label) {
            return m_values[i]->text();
        }
    }
    return {};
}

void DataWindow::closeEvent(QCloseEvent* event) {
    if (m_closed) {
        m_closed(m_kind, Rect());
    }
    event->accept();
}

// Sending reject through close makes Escape run closeEvent, and with it the closed callback, just
// as the close button does.
void DataWindow::reject() { close(); }

}  // namespace velmora::replotra_shell
