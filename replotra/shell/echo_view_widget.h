#pragma once
// The view area of Replotra's window: paints the off-screen echogram
// unchanged, reports its size in device pixels (the unit of the ping buffer
// and the image) and hands left-button presses and drags on.

#include <QImage>
#include <QWidget>

#include <functional>

namespace velmora::replotra_shell {

class EchoViewWidget final : public QWidget {
public:
    struct Callbacks {
        std::function<const QImage&()> image;
        std::function<void(int, int)> resized;  // device pixels
        std::function<void(int)> mouse;         // device-pixel x of a press, drag or release
    };

    explicit EchoViewWidget(Callbacks callbacks, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Mouse(QMouseEvent* event);

    Callbacks m_callbacks;
    bool m_bDragging = false;
};

}  // namespace velmora::replotra_shell
