#include "platform/host/host.h"

#include <ctime>

namespace velmora {

// One reading of the wall clock, made local with localtime_r: the broken-down
// time already includes daylight saving, so nothing is added for it.
LocalDateTime SystemLocalTime() {
    timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm {};
    const std::time_t t = ts.tv_sec;
    ::localtime_r(&t, &tm);
    LocalDateTime now;
    now.year = tm.tm_year + 1900;
    now.month = tm.tm_mon + 1;
    now.day = tm.tm_mday;
    now.dayOfYear = tm.tm_yday + 1;
    now.hour = tm.tm_hour;
    now.minute = tm.tm_min;
    now.second = tm.tm_sec;
    now.millisecond = static_cast<int>(ts.tv_nsec / 1'000'000);
    return now;
}

}  // namespace velmora
