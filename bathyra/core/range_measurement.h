#pragma once
// The range measurement on the echogram in pinger mode: the left button marks
// a start point and dragging moves the current point; the one-way range
// between the two marked rows is shown in the status bar. A double click or a
// change of the view's size clears it. Points are view pixels.

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct ViewPoint {
    int x = -1;
    int y = -1;
};

class RangeMeasurement {
public:
    // Left button down: taken only in pinger mode. True when the mouse is to be held.
    bool Press(ViewPoint p, bool pingerMode);
    // Mouse move: true when the view is to be repainted.
    bool Move(ViewPoint p);
    // Left button up: true when the mouse is to be released.
    bool Release(ViewPoint p);
    // Double click or resize: both points off, the text cleared.
    void Clear();

    ViewPoint Start() const { return m_Start; }
    ViewPoint Current() const { return m_Current; }
    bool Dragging() const { return m_Dragging; }
    static bool Inside(ViewPoint p, int width, int height) { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }

    // The measurement text for a view of this size, when both points lie inside
    // it (and the height is not 0): see RangeMeasurementText.
    std::optional<std::string> Text(int width, int height, std::uint32_t soundSpeed, std::uint32_t units) const;

private:
    ViewPoint m_Start;
    ViewPoint m_Current;
    bool m_Dragging = false;
};

}  // namespace velmora
