#pragma once
// Pure computations behind Sync Time, Date Set and the pinger-mode range
// measurement: the PC's time of day in milliseconds, the distance between two
// clocks the short way round midnight, the days a month may have, the date a
// dialog starts from, and the measured range text.

#include "platform/host/host.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

inline constexpr std::uint32_t kMsPerDay = 86'400'000;
inline constexpr int kFirstYear = 1996;
inline constexpr int kLastYear = 2096;

// Milliseconds since local midnight (daylight saving already in the local time).
std::uint32_t TimeOfDayMs(const LocalDateTime& local);

// How far apart two times of day are, the short way round: 23:59:59.995 and
// 00:00:00.002 are 7 ms apart. Values of a day or more are taken modulo a day.
std::uint32_t ClockDifferenceMs(std::uint32_t a, std::uint32_t b);

// The last day of `month` (1..12) in `year`: 30 in April, June, September and
// November; in February 29 when (year - 1996) is a multiple of 4, else 28;
// otherwise 31.
int DayLimit(int month, int year);

struct DateSetting {
    bool julian = false;
    int day = 1;    // 1..DayLimit
    int month = 1;  // 1..12
    int year = kFirstYear;
};

// Limits a date to what the dialog can show: month 1..12, year 1996..2096,
// day 1..DayLimit (a month of 0 or above 12 from the sounder is never used
// to index the month list).
DateSetting LimitDate(DateSetting date);

// The one-way range between two marked rows of a pinger-mode echogram whose
// height spans 1000 ms: |dy| x sound speed / (2 x client height), "%6.0f m",
// "%6.0f ft" or "%6.0f fm" by the working units. None for a client height of 0.
std::optional<std::string> RangeMeasurementText(int dy, std::uint32_t soundSpeed, int clientHeight,
                                                std::uint32_t units);

}  // namespace velmora
