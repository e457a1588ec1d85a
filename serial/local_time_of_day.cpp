/*
 * Turns a moment since 1970 into milliseconds since local midnight. The offset from UTC is either
 * passed in or read from the process's time zone for that same second.
 */
#include "serial/local_time_of_day.h"

#include <ctime>

namespace velmora {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Rounds toward negative infinity instead of zero: FloorDiv(-1, 86400) is -1, where plain division
// gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::uint32_t LocalMillisecondsOfDay(std::int64_t epochSeconds, int milliseconds, long offsetEastSeconds) {
    const std::int64_t local = epochSeconds + offsetEastSeconds;
    // Subtracting the floored multiple keeps the second of day in 0..86399 even before 1970; local
    // -1 gives 86399.
    const std::int64_t secondOfDay = local - FloorDiv(local, kSecondsPerDay) * kSecondsPerDay;
    // Example: epoch 90 000 s with offset 3600 gives local 93 600 and second of day 7 200; with
    // 250 ms the result is 7 200 250.
    return static_cast<std::uint32_t>(secondOfDay * 1000 + milliseconds);
}

std::int64_t SystemEpochMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::uint32_t LocalMillisecondsOfDayAt(std::int64_t epochMilliseconds) {
    // Floor division keeps ms in 0..999 for negative input: -1 ms becomes second -1 and ms 999.
    const std::int64_t seconds = FloorDiv(epochMilliseconds, 1000);
    const int ms = static_cast<int>(epochMilliseconds - seconds * 1000);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    ::localtime_r(&t, &local);
    // tm_gmtoff already includes daylight saving, so it is passed on unchanged.
    return LocalMillisecondsOfDay(seconds, ms, local.tm_gmtoff);
}

}  // namespace velmora
