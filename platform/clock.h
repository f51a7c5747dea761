// The injectable clock: the engine reads the date and time only through DATDAY and TIMDAY,
// which ask the platform record's clock, so tests can fix the day and the hour.
#pragma once

#include <cstdint>

namespace korva {

struct LocalTime {
    int year = 2000;      // four digits
    int month = 1;        // 1-12
    int day = 1;          // 1-31
    int hour = 0;         // 0-23
    int minute = 0;       // 0-59
    int second = 0;       // 0-59
    int millisecond = 0;  // 0-999
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() = 0;
};

// The host's local time.
class SystemClock final : public Clock {
public:
    LocalTime now() override;
};

// A clock that always tells `time`; tests set it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalTime t) : time(t) {}
    LocalTime now() override { return time; }
    LocalTime time;
};

// A clock that starts at `start` and moves on by `step_ms` milliseconds each time it is read
// (the first reading tells `start`), across midnight into the next day; tests of timed work
// set it.
class SteppingClock final : public Clock {
public:
    SteppingClock(LocalTime start, long long step_ms) : start_(start), step_ms_(step_ms) {}
    LocalTime now() override;

private:
    LocalTime start_;
    long long step_ms_;
    long long readings_ = 0;
};

// DATDAY: the current local date; year OUT (four digits), month OUT, day OUT. Reads the
// platform record's clock.
void DATDAY(std::int16_t& year, std::int16_t& month, std::int16_t& day);

// TIMDAY: the current local time; hour OUT, minute OUT, second OUT, hundredths OUT
// (milliseconds divided by 10). Reads the platform record's clock.
void TIMDAY(std::int16_t& hour, std::int16_t& minute, std::int16_t& second,
            std::int16_t& hundredths);

}  // namespace korva
