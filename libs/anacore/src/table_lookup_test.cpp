// Table lookup against R's approx(rule = 2), and its edge cases.
#include <gtest/gtest.h>

#include "anacore32.h"
#include "libs/anacore/src/test_support.h"
#include "libs/anacore/testdata/statistics_ref.inc"

using namespace anacore_test;

namespace {

TEST(AceEst, MatchesApprox) {
    const std::vector<float> table = floats(kLookupTable);
    const int n = static_cast<int>(table.size()) / 2;
    for (int i = 0; i < count(kLookupAt); ++i) {
        const float x = static_cast<float>(kLookupAt[i]);
        EXPECT_NEAR(static_cast<double>(ace_est(n, x, table.data(), table.data() + n, 0)),
                    kLookup[i], 1e-6)
            << "at " << x;
    }
}

TEST(AceEst, EdgeCases) {
    const float a[] = {0, 1, 2}, o[] = {0, 10, 40};
    EXPECT_EQ(ace_est(3, 1.5f, a, o, 0), 25);
    EXPECT_EQ(ace_est(3, -1, a, o, 0), 0);
    EXPECT_EQ(ace_est(3, 3, a, o, 0), 40);
    EXPECT_EQ(ace_est(3, 1.5f, a, o, 1), 0);
    const float flat[] = {1, 1, 1};
    EXPECT_EQ(ace_est(1, 5, flat, o, 0), 0);
    EXPECT_EQ(ace_est(0, 5, a, o, 0), -2e36f);
}

}  // namespace
