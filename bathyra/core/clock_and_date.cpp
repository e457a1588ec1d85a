/*
 * Plain arithmetic with no shared state. Times of day wrap modulo kMsPerDay, and out-of-range
 * dates are clamped rather than rejected.
 */
#include "bathyra/core/clock_and_date.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace velmora {

std::uint32_t TimeOfDayMs(const LocalDateTime& local) {
    const std::int64_t seconds = (std::int64_t{local.hour} * 60 + local.minute) * 60 + local.second;
    const std::int64_t ms = seconds * 1000 + local.millisecond;
    // The double modulo keeps a negative total in range: -5 ms becomes 86,399,995.
    return static_cast<std::uint32_t>(((ms % kMsPerDay) + kMsPerDay) % kMsPerDay);
}

std::uint32_t ClockDifferenceMs(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t x = a % kMsPerDay;
    const std::uint32_t y = b % kMsPerDay;
    const std::uint32_t forward = x >= y ? x - y : y - x;
    // Taking the smaller of the gap and its complement gives the distance across midnight.
    return std::min(forward, kMsPerDay - forward);
}

int DayLimit(int month, int year) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    // Counts from kFirstYear, so 2000 and 2096 give 29 and 2001 gives 28.
    case 2: return (year - kFirstYear) % 4 == 0 ? 29 : 28;
    default: return 31;
    }
}

DateSetting LimitDate(DateSetting date) {
    date.month = std::clamp(date.month, 1, 12);
    date.year = std::clamp(date.year, kFirstYear, kLastYear);
    // Month and year are clamped first so DayLimit sees valid values. Day 31, month 2, year 2001
    // becomes day 28.
    date.day = std::clamp(date.day, 1, DayLimit(date.month, date.year));
    return date;
}

std::optional<std::string> RangeMeasurementText(int dy, std::uint32_t soundSpeed, int clientHeight,
                                                std::uint32_t units) {
    if (clientHeight <= 0) return std::nullopt;
    // The range is taken both ways. For example, dy 200, speed 1500 and height 600 give 200 × 1500
    // / 1200 = 250.
    const double range = std::abs(static_cast<double>(dy)) * soundSpeed / (2.0 * clientHeight);
    const char* format = units == 1 ? "%6.0f ft" : units == 2 ? "%6.0f fm" : "%6.0f m";
    char text[48];
    std::snprintf(text, sizeof text, format, range);
    return std::string(text);
}

}  // namespace velmora
