#pragma once
// The view of Sernak's and Flashor's windows: the six status lines, line i
// (0 to 5) drawn at x = 2, y = 2 + 20·i.

#include "serial/status_lines.h"

#include <QWidget>

namespace velmora {

class StatusLinesView final : public QWidget {
public:
    StatusLinesView(const StatusLines& lines, QWidget* parent = nullptr);

    // The rectangle line i (0 to 5) is drawn in.
    static QRect LineRect(int i, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const StatusLines& m_lines;
};

}  // namespace velmora
