#include "platform/host/host.h"

#include <ctime>
#include <sys/time.h>

namespace velmora {

LocalDateTime SystemLocalTime() {
    timeval tv {};
    ::gettimeofday(&tv, nullptr);
    std::tm tm {};
    const std::time_t t = tv.tv_sec;
    ::localtime_r(&t, &tm);
    LocalDateTime now;
    now.year = tm.tm_year + 1900;
    now.month = tm.tm_mon + 1;
    now.day = tm.tm_mday;
    now.dayOfYear = tm.tm_yday + 1;
    now.hour = tm.tm_hour;
    now.minute = tm.tm_min;
    now.second = tm.tm_sec;
    now.millisecond = static_cast<int>(tv.tv_usec / 1000);
    return now;
}

}  // namespace velmora
