// RCLOCK reads the platform clock.
#include "engine/core/run_clock.h"

#include <gtest/gtest.h>

#include "platform/platform_scope.h"

namespace korva {
namespace {

TEST(RunClockTest, WidensTheTimeOfDay) {
    PlatformScope scope;
    scope.clock.time = {2026, 12, 15, 23, 59, 58, 999};
    int32_t h = -1, m = -1, s = -1, c = -1;
    RCLOCK(h, m, s, c);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 58);
    EXPECT_EQ(c, 99);  // milliseconds divided by 10
}

}  // namespace
}  // namespace korva
