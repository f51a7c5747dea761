// The time estimate counts hundredths of a second and a first block that ends after midnight.
#include "engine/programs/rivova/rivova_estimate.h"

#include <gtest/gtest.h>

namespace korva::rivova {
namespace {

TEST(RivovaEstimate, AFirstBlockOfHundredthsAcrossASecondBoundary) {
    // 2,000 cases in blocks of 195 records; the first block ran from .99 to .00 of the next
    // second: a hundredth, not a whole second (which would give 3.4 minutes and ask).
    const double e = estimate_minutes(2000, 195, {5, 6, 7, 99}, {5, 6, 8, 0});
    const double blocks = 2800.0 / 195.0;
    EXPECT_NEAR(e, blocks * blocks * 0.01 / 60, 1e-9);
    EXPECT_LT(e, kAskFromMinutes);
}

TEST(RivovaEstimate, AFirstBlockEndingAfterMidnightGainsADay) {
    const double e = estimate_minutes(2000, 195, {23, 59, 59, 50}, {0, 0, 1, 10});
    const double blocks = 2800.0 / 195.0;
    EXPECT_NEAR(e, blocks * blocks * 1.6 / 60, 1e-9);
    EXPECT_GE(e, kAskFromMinutes);
}

TEST(RivovaEstimate, AStandingClockEstimatesNothing) {
    EXPECT_EQ(estimate_minutes(20000, 195, {5, 6, 7, 0}, {5, 6, 7, 0}), 0.0);
}

}  // namespace
}  // namespace korva::rivova
