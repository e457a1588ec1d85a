#pragma once
// Milliseconds since local midnight, for the sounder's clock (sentence 38).

#include <cstdint>

namespace velmora {

// From seconds since 1970 (64-bit), milliseconds and the local offset east of
// UTC in seconds, daylight saving included (as localtime_r's tm_gmtoff gives
// it; nothing is added for daylight saving on top). 0..86 399 999.
std::uint32_t LocalMillisecondsOfDay(std::int64_t epochSeconds, int milliseconds, long offsetEastSeconds);

// Milliseconds since 1970 from the system clock.
std::int64_t SystemEpochMilliseconds();
// The same for a moment given in milliseconds since 1970, in the process's
// time zone, from one reading of it.
std::uint32_t LocalMillisecondsOfDayAt(std::int64_t epochMilliseconds);

}  // namespace velmora
