#include "serial/shell/status_lines_view.h"

#include <QPainter>

namespace velmora {

StatusLinesView::StatusLinesView(const StatusLines& lines, QWidget* parent) : QWidget(parent), m_lines(lines) {
    setAutoFillBackground(true);
}

// For example, i = 2 at a width of 400 gives QRect(2, 42, 398, 20).
QRect StatusLinesView::LineRect(int i, int width) { return QRect(2, 2 + 20 * i, width - 2, 20); }

void StatusLinesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < StatusLines::kCount; ++i) {
        // StatusLines numbers its lines from 1, hence i + 1.
        const std::string& text = m_lines.Line(i + 1);
        // Latin-1 maps each stored byte to one character, so no byte sequence fails to convert.
        painter.drawText(LineRect(i, width()), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromLatin1(text.data(), static_cast<int>(text.size())));
    }
}

}  // namespace velmora
