// MCA's small formulas: the missing-data rule, the decimals of the computed residual fields,
// the missing-data fields of the residual dictionary, and the variance about a shift.
#include <gtest/gtest.h>

#include <string>

#include "engine/programs/anova/mca/mca_state.h"
#include "engine/programs/anova/mca/mca_stats.h"

namespace korva::mca {
namespace {

// The second code is a bound whose direction follows its sign: with md2 = 80, 80 is missing and
// 79.9 is not; with md2 = -5, -5 is missing and -4 is not. The first code matches by equality
// only.
TEST(McaStats, MissingDataRuleFollowsTheChoice) {
    const struct {
        float v, md1, md2;
        int32_t choice;
        bool missing;
    } cases[] = {
        {9, 9, 1.6e9f, kBothCodes, true},   {9, 9, 1.6e9f, kMd2Only, false},
        {9, 9, 1.6e9f, kMd1Only, true},     {9, 9, 1.6e9f, kNoCodes, false},
        {80, 9, 80, kBothCodes, true},      {79.9f, 9, 80, kMd2Only, false},
        {-5, 9, -5, kMd2Only, true},        {-4, 9, -5, kBothCodes, false},
        {1.5e9f, 1.5e9f, 1.6e9f, kMd1Only, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_missing(c.v, c.md1, c.md2, c.choice), c.missing)
            << c.v << " " << c.md1 << " " << c.md2 << " " << c.choice;
}

// The rows cover the cap (2 decimals in width 5 stay 2), the exemption of whole numbers from it (0
// in width 3 gives 3) and the floor (2 in width 10 gives -2, held at 0).
TEST(McaStats, ResidualDecimalsFollowTheDependentLayout) {
    const struct {
        int32_t decimals, width, want;
    } cases[] = {{0, 3, 3}, {2, 10, 0}, {2, 5, 2}, {1, 5, 1}, {0, 7, 0}, {0, 6, 0}, {3, 4, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(residual_decimals(c.decimals, c.width), c.want) << c.decimals << " " << c.width;
}

// Codes are scaled by their decimals: -1.5 with one decimal becomes -15, printed as -000015 after
// a blank. A code needing more than seven columns, such as 12345678, gives result 1.
TEST(McaStats, MissingDataFieldsHoldScaledCodesInSevenColumns) {
    const struct {
        float md1, md2;
        int32_t decimals;
        int32_t result;
        std::string field1, field2;
    } cases[] = {
        {9999.999f, 9999.999f, 3, 0, " 9999999", " 9999999"},
        {99, 1.6e9f, 0, 0, " 0000099", "        "},
        {-1.5f, 1.5e9f, 1, 0, " -000015", "        "},
        {12345678, 1.6e9f, 0, 1, "", ""},
        {1, 1234567.8f, 2, 1, "", ""},
    };
    for (const auto& c : cases) {
        FixedText<8> f1, f2;
        EXPECT_EQ(MCAMDF(c.md1, c.md2, f1.ref(), f2.ref(), c.decimals), c.result) << c.md1;
        // The fields are compared only when the call succeeds.
        if (c.result != 0) continue;
        EXPECT_EQ(std::string(f1.str()), c.field1) << c.md1;
        EXPECT_EQ(std::string(f2.str()), c.field2) << c.md2;
    }
}

TEST(McaStats, VarianceAboutAShiftIsNeverNegative) {
    // The square of s slightly exceeds q here, so the plain difference is a tiny negative number;
    // the comparison is exact because the clamp must give 0 itself.
    EXPECT_EQ(clamped_variance(1.0, 1.0 + 1e-15, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(clamped_variance(82.5 + 0.0, 0.0, 10.0), 82.5);
    EXPECT_EQ(clamped_variance(0, 0, 0), 0.0);
}

}  // namespace
}  // namespace korva::mca
