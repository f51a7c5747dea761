// The time of day widened to 32 bits; see run_clock.h.
#include "engine/core/run_clock.h"

#include "platform/clock.h"

namespace korva {

void RCLOCK(int32_t& hour, int32_t& minute, int32_t& second, int32_t& hundredths) {
    int16_t h = 0, m = 0, s = 0, c = 0;
    TIMDAY(h, m, s, c);
    hour = h;
    minute = m;
    second = s;
    hundredths = c;
}

}  // namespace korva
