// The time estimate.
#include "engine/programs/rivova/rivova_estimate.h"

namespace korva::rivova {

namespace {

constexpr double kDaySeconds = 86400;

double seconds_of_day(TimeOfDay t) {
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

}  // namespace

double estimate_minutes(int32_t n, int32_t block_records, TimeOfDay t0, TimeOfDay t1) {
    double seconds = seconds_of_day(t1) - seconds_of_day(t0);
    if (seconds < 0) seconds += kDaySeconds;
    // The factor is a 4-byte real, as the estimate has always used it.
    const double blocks = double(float(n) * 1.4f) / double(block_records);
    return blocks * blocks * seconds / 60.0;
}

}  // namespace korva::rivova
