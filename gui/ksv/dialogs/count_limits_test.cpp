// The dialogs' bounds: a residual degree of freedom as ar.ols allows (uspop's 19 values: order
// 9), the four values beside the lags, and the work bounds that keep 200,000 values to seconds.
#include "gui/ksv/dialogs/count_limits.h"

#include <gtest/gtest.h>

namespace korva::ksv {
namespace count_limits_test {

TEST(CountLimits, AutoregressionLagsLeaveADegreeOfFreedomAndStayWithinTheWork) {
    struct Case {
        int values, minLag, largest;
    };
    for (const Case c : {Case{19, 1, 9}, Case{20, 1, 9}, Case{18, 12, 13}, Case{6, 1, 1}, Case{3, 1, -2},
                         Case{200000, 1, 12}, Case{2000, 1, 120}}) {
        EXPECT_EQ(AutoregressionLagLimit(c.values, c.minLag), c.largest) << c.values << " " << c.minLag;
    }
}

TEST(CountLimits, CorrelogramLagsShareTheWorkAmongThePairs) {
    struct Case {
        int length, series, largest;
    };
    for (const Case c : {Case{101, 1, 97}, Case{200000, 1, 2000}, Case{200000, 4, 125}, Case{4, 1, 1}}) {
        EXPECT_EQ(CorrelogramLagLimit(c.length, c.series), c.largest) << c.length << " " << c.series;
    }
    EXPECT_EQ(MentBaseLimit(200000), kLargestMentBase);
    EXPECT_EQ(MentBaseLimit(101), 50);
}

}  // namespace count_limits_test
}  // namespace korva::ksv
