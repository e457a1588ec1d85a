/*
 * Tracks a press, drag and release of two view points. Press starts a drag only in pinger mode,
 * and Move and Release act only while dragging. Clear resets both points to (-1, -1), which Inside
 * rejects, so Text then gives none.
 */
#include "bathyra/core/range_measurement.h"

#include "bathyra/core/clock_and_date.h"

namespace velmora {

bool RangeMeasurement::Press(ViewPoint p, bool pingerMode) {
    if (!pingerMode) return false;
    m_Start = m_Current = p;
    m_Dragging = true;
    return true;
}

bool RangeMeasurement::Move(ViewPoint p) {
    if (!m_Dragging) return false;
    m_Current = p;
    return true;
}

bool RangeMeasurement::Release(ViewPoint p) {
    if (!m_Dragging) return false;
    m_Current = p;
    m_Dragging = false;
    return true;
}

void RangeMeasurement::Clear() {
    m_Start = m_Current = ViewPoint{};
    m_Dragging = false;
}

std::optional<std::string> RangeMeasurement::Text(int width, int height, std::uint32_t soundSpeed,
                                                  std::uint32_t units) const {
    if (!Inside(m_Start, width, height) || !Inside(m_Current, width, height)) return std::nullopt;
    // The row difference is signed, so dragging upward passes a negative pixel count.
    return RangeMeasurementText(m_Current.y - m_Start.y, soundSpeed, height, units);
}

}  // namespace velmora
