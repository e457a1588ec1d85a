/*
 * Runs the sounder's clock from a base: the time of day and date last set, and the time-base
 * moment they were set at. Dates step one day at a time, with ValidDate finding month ends. Each
 * setter reads the other half at nowMs before rebasing, so setting one leaves the other running
 * on.
 */
#include "simulator/sounder_clock.h"

#include "simulator/parameter_rules.h"

namespace velmora::sim {

namespace {

// Rounds toward minus infinity: FloorDiv(-1, kMsPerDay) is -1, so a moment before the base falls
// on the previous day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

CalendarDate NextDay(CalendarDate d) {
    if (ValidDate(d.year, d.month, d.day + 1)) return {d.year, d.month, d.day + 1};
    if (d.month < 12) return {d.year, d.month + 1, 1};
    return {d.year + 1, 1, 1};
}

CalendarDate PreviousDay(CalendarDate d) {
    if (d.day > 1) return {d.year, d.month, d.day - 1};
    if (d.month > 1) {
        std::uint32_t last = 31;
        while (last > 28 && !ValidDate(d.year, d.month - 1, last)) --last;
        return {d.year, d.month - 1, last};
    }
    return {d.year - 1, 12, 31};
}

}  // namespace

CalendarDate AddDays(CalendarDate date, std::int64_t days) {
    for (; days > 0; --days) date = NextDay(date);
    for (; days < 0; ++days) date = PreviousDay(date);
    return date;
}

std::int64_t SounderClock::ElapsedSinceMidnight(std::int64_t nowMs) const {
    return static_cast<std::int64_t>(m_baseTimeOfDay) + (nowMs - m_baseMs);
}

std::uint32_t SounderClock::TimeOfDay(std::int64_t nowMs) const {
    const std::int64_t t = ElapsedSinceMidnight(nowMs);
    // Stays in 0..kMsPerDay-1. From a base of 23:59:59.000, 2000 ms later t is 86401000, which
    // gives 1000 here and the next day in Date.
    return static_cast<std::uint32_t>(t - FloorDiv(t, kMsPerDay) * kMsPerDay);
}

CalendarDate SounderClock::Date(std::int64_t nowMs) const {
    return AddDays(m_baseDate, FloorDiv(ElapsedSinceMidnight(nowMs), kMsPerDay));
}

void SounderClock::SetTimeOfDay(std::uint32_t timeOfDayMs, std::int64_t nowMs) {
    m_baseDate = Date(nowMs);
    m_baseTimeOfDay = timeOfDayMs % kMsPerDay;
    m_baseMs = nowMs;
}

void SounderClock::SetDate(CalendarDate date, std::int64_t nowMs) {
    m_baseTimeOfDay = TimeOfDay(nowMs);
    m_baseDate = date;
    m_baseMs = nowMs;
}

}  // namespace velmora::sim
