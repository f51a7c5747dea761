#include "gui/shared/decimal_mean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korva::gui {
namespace {

// Means of single-precision values against the means of the decimals written for them, summed
// in whole units (exact in double for these).
TEST(DecimalMean, IsTheMeanOfTheDecimalsTheValuesStandFor) {
    struct Case {
        const char* label;
        std::vector<float> values;
        double mean;
    } cases[] = {
        {"a sum of 0", {0.1f, 0.2f, -0.3f}, 0.0},
        {"centred to seven decimals", {0.0123457f, -0.0061728f, -0.006173f}, -1e-7 / 3},
        {"tiny values", {-8.475e-7f, -8.475e-7f}, -8.475e-7},
        {"whole numbers", {151, 143, 142, 136}, 143.0},
        {"mixed scales", {1e10f, 1e-10f, -1e10f}, 1e-10 / 3},
        {"one value", {2.5f}, 2.5},
    };
    for (const Case& c : cases) {
        DecimalMean m;
        for (const float v : c.values) m.Add(v);
        EXPECT_EQ(m.Count(), static_cast<int64_t>(c.values.size())) << c.label;
        EXPECT_DOUBLE_EQ(m.Mean(), c.mean) << c.label;
    }
    EXPECT_TRUE(std::isnan(DecimalMean().Mean()));
}

// Scales too far apart to sum exactly fall back to a long-double sum of the values as they are.
TEST(DecimalMean, ScalesTooFarApartAreSummedAsTheyAre) {
    DecimalMean m;
    m.Add(1e30f);
    m.Add(1e-30f);
    m.Add(-1e30f);
    EXPECT_NEAR(m.Mean(), 0.0, 1e-20);
}

}  // namespace
}  // namespace korva::gui
