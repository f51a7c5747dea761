// The system clock and the engine's two clock routines.
#include "platform/clock.h"

#include <time.h>

#include "platform/platform.h"

namespace korva {

LocalTime SystemClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    localtime_r(&ts.tv_sec, &parts);
    LocalTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
}

void DATDAY(std::int16_t& year, std::int16_t& month, std::int16_t& day) {
    LocalTime t = PLATFORM.clock->now();
    year = static_cast<std::int16_t>(t.year);
    month = static_cast<std::int16_t>(t.month);
    day = static_cast<std::int16_t>(t.day);
}

void TIMDAY(std::int16_t& hour, std::int16_t& minute, std::int16_t& second,
            std::int16_t& hundredths) {
    LocalTime t = PLATFORM.clock->now();
    hour = static_cast<std::int16_t>(t.hour);
    minute = static_cast<std::int16_t>(t.minute);
    second = static_cast<std::int16_t>(t.second);
    hundredths = static_cast<std::int16_t>(t.millisecond / 10);
}

}  // namespace korva
