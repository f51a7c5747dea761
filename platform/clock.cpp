// The system clock and the engine's two clock routines.
#include "platform/clock.h"

#include <time.h>

#include "platform/platform.h"

namespace korva {

namespace {

// A tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 4 become 2026 and 5. It
// holds whole seconds only, hence the separate millisecond.
LocalTime local_time_of(const tm& parts, int millisecond) {
    LocalTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    t.millisecond = millisecond;
    return t;
}

}  // namespace

LocalTime SystemClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    localtime_r(&ts.tv_sec, &parts);
    // The division drops the remainder, so even 999999999 nanoseconds give 999 and the result
    // stays within 0-999.
    return local_time_of(parts, static_cast<int>(ts.tv_nsec / 1000000));
}

LocalTime SteppingClock::now() {
    tm parts{};
    parts.tm_year = start_.year - 1900;
    parts.tm_mon = start_.month - 1;
    parts.tm_mday = start_.day;
    parts.tm_hour = start_.hour;
    parts.tm_min = start_.minute;
    parts.tm_sec = start_.second;
    // The count goes up after its old value is used, so the first reading adds no step. The
    // start's milliseconds are in the sum so that they carry into seconds: 500 + 700 * 1 = 1200 is
    // one second and 200 ms.
    const long long elapsed = start_.millisecond + step_ms_ * readings_++;
    // timegm and gmtime_r count the calendar without any zone's daylight shifts.
    const time_t at = timegm(&parts) + static_cast<time_t>(elapsed / 1000);
    tm moved{};
    gmtime_r(&at, &moved);
    return local_time_of(moved, static_cast<int>(elapsed % 1000));
}

void DATDAY(std::int16_t& year, std::int16_t& month, std::int16_t& day) {
    LocalTime t = PLATFORM.clock->now();
    year = static_cast<std::int16_t>(t.year);
    month = static_cast<std::int16_t>(t.month);
    day = static_cast<std::int16_t>(t.day);
}

void TIMDAY(std::int16_t& hour, std::int16_t& minute, std::int16_t& second,
            std::int16_t& hundredths) {
    // This is a reading of its own, apart from DATDAY's, so midnight can fall between the two
    // calls.
    LocalTime t = PLATFORM.clock->now();
    hour = static_cast<std::int16_t>(t.hour);
    minute = static_cast<std::int16_t>(t.minute);
    second = static_cast<std::int16_t>(t.second);
    hundredths = static_cast<std::int16_t>(t.millisecond / 10);
}

}  // namespace korva
