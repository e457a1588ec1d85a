#pragma once
// The sounder's real-time clock: a time of day and a calendar date that run on
// from the moment they were last set. Time is given in by the caller (the
// sounder's own time base in milliseconds), never read from the wall clock.

#include <cstdint>

namespace velmora::sim {

inline constexpr std::uint32_t kMsPerDay = 86'400'000;

struct CalendarDate {
    std::uint32_t year = 2000;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
    bool operator==(const CalendarDate&) const = default;
};

// The date `days` days later (1996..2096 calendar, Gregorian leap years).
CalendarDate AddDays(CalendarDate date, std::int64_t days);

class SounderClock {
public:
    SounderClock() = default;
    SounderClock(std::uint32_t timeOfDayMs, CalendarDate date, std::int64_t nowMs)
        : m_baseTimeOfDay(timeOfDayMs % kMsPerDay), m_baseDate(date), m_baseMs(nowMs) {}

    // Milliseconds since midnight at `nowMs`.
    std::uint32_t TimeOfDay(std::int64_t nowMs) const;
    CalendarDate Date(std::int64_t nowMs) const;

    void SetTimeOfDay(std::uint32_t timeOfDayMs, std::int64_t nowMs);
    void SetDate(CalendarDate date, std::int64_t nowMs);

private:
    std::int64_t ElapsedSinceMidnight(std::int64_t nowMs) const;

    std::uint32_t m_baseTimeOfDay = 0;
    CalendarDate m_baseDate;
    std::int64_t m_baseMs = 0;
};

}  // namespace velmora::sim
