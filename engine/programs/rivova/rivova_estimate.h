// The time estimate of RIVOVA's comparisons: the time the first block took, scaled to the
// number of blocks the cases fill. Pure; the caller reads the clock and asks on the console.
#pragma once

#include <cstdint>

namespace korva::rivova {

// A time of day as TIMDAY gives it.
struct TimeOfDay {
    int16_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Estimated minutes of the comparisons of n cases in blocks of block_records, when the first
// block took from t0 to t1: ((n x 1.4) / B)^2 x seconds / 60. The seconds count hundredths,
// and a first block that ends on the next day (t1 before t0) gains a day.
double estimate_minutes(int32_t n, int32_t block_records, TimeOfDay t0, TimeOfDay t1);

// The estimate from which the run asks whether to go on.
inline constexpr double kAskFromMinutes = 1.0;

}  // namespace korva::rivova
