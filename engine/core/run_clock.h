// RCLOCK: the time of day as 32-bit values, for programs that keep their timings in 32-bit
// words. The clock itself is the platform's (TIMDAY, platform/clock.h).
#pragma once

#include <cstdint>

namespace korva {

// hour, minute, second, hundredths (all OUT): the values of TIMDAY widened to 32 bits.
void RCLOCK(int32_t& hour, int32_t& minute, int32_t& second, int32_t& hundredths);

}  // namespace korva
