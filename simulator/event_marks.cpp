#include "simulator/event_marks.h"

#include <algorithm>

namespace velmora::sim {

bool EventMarks::Inject(std::uint8_t source, std::string_view text) {
    if (source < 1 || source > 6 || m_count == kCapacity) {
        ++m_dropped;
        return false;
    }
    EventMark& mark = m_queue[(m_head + m_count) % kCapacity];
    mark = EventMark{};
    mark.source = source;
    if (SourceCarriesText(source)) {
        // The text ends at its first 0, as the record stores it.
        text = text.substr(0, std::min(text.find('\0'), kMaxEventText));
        std::copy_n(text.begin(), text.size(), mark.text.begin());  // an empty text may have no data at all
        mark.textLength = static_cast<std::uint8_t>(text.size());
    }
    ++m_count;
    return true;
}

void EventMarks::CheckTimed(bool enabled, std::uint32_t intervalSeconds, std::int64_t nowMs,
                            std::uint32_t timeOfDayMs) {
    if (!enabled || intervalSeconds == 0) {
        m_nextTimedMs.reset();
        return;
    }
    const std::int64_t interval = static_cast<std::int64_t>(intervalSeconds) * 1000;
    if (!m_nextTimedMs || m_timedInterval != intervalSeconds) {
        // The first mark falls on the next multiple of the interval of the day.
        m_timedInterval = intervalSeconds;
        m_nextTimedMs = nowMs + (interval - static_cast<std::int64_t>(timeOfDayMs) % interval);
        return;
    }
    if (nowMs < *m_nextTimedMs) return;
    (void)Inject(4);
    const std::int64_t missed = (nowMs - *m_nextTimedMs) / interval;
    *m_nextTimedMs += (missed + 1) * interval;
}

std::optional<EventMark> EventMarks::Take() {
    if (m_count == 0) return std::nullopt;
    const EventMark mark = m_queue[m_head];
    m_head = (m_head + 1) % kCapacity;
    --m_count;
    return mark;
}

void EventMarks::Clear() {
    m_head = 0;
    m_count = 0;
    m_nextTimedMs.reset();
}

}  // namespace velmora::sim
