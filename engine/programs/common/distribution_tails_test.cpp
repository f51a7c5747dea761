/*
 * Compares the four tail functions with a table of reference values, then tests what they answer
 * at and beyond the edge of their argument ranges. Each table row calls its function while the
 * array is built, so one loop can judge them all by the same relative measure. The range test asks
 * for exactly 1.0, because those arguments return before any tail is computed.
 */
#include "engine/programs/common/distribution_tails.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korva {
namespace {

// Reference tails from R: pchisq, pf, pt and pnorm with lower.tail = FALSE.
struct TailCase {
    const char* what;
    double computed;
    double expected;
};

TEST(DistributionTails, AgreeWithIndependentValuesToSixFigures) {
    const TailCase cases[] = {
        {"chi2 3.84 on 1", chi_square_upper_tail(3.84, 1), 0.0500435212487052},
        {"chi2 0.5 on 10", chi_square_upper_tail(0.5, 10), 0.999993388289439},
        {"chi2 150 on 20", chi_square_upper_tail(150, 20), 6.28568167393338e-22},
        {"chi2 12.3 on 7.5", chi_square_upper_tail(12.3, 7.5), 0.113241709694888},
        {"F 4.2 on 3, 20", f_upper_tail(4.2, 3, 20), 0.0185574198348262},
        {"F 0.3 on 1, 1", f_upper_tail(0.3, 1, 1), 0.680994279960023},
        {"F 60 on 5, 100", f_upper_tail(60, 5, 100), 1.42802082456333e-28},
        {"t 2.1 on 15", t_two_sided_tail(2.1, 15), 0.0530552561520428},
        {"t -0.4 on 3.5", t_two_sided_tail(-0.4, 3.5), 0.712344893534444},
        {"t 25 on 40", t_two_sided_tail(25, 40), 4.96334344447832e-26},
        {"z 1.96", normal_upper_tail(1.96), 0.0249978951482204},
        {"z -2", normal_upper_tail(-2), 0.977249868051821},
        {"z 9", normal_upper_tail(9), 1.12858840595384e-19},
    };
    for (const TailCase& c : cases) {
        // Dividing makes the tolerance relative; an absolute 1e-6 would accept 0 for a tail of
        // 6.3e-22.
        EXPECT_NEAR(c.computed / c.expected, 1.0, 1e-6) << c.what;
    }
}

TEST(DistributionTails, ArgumentsOutOfRangeGiveNoEvidence) {
    EXPECT_EQ(chi_square_upper_tail(-1, 3), 1.0);
    EXPECT_EQ(chi_square_upper_tail(4, 0), 1.0);
    EXPECT_EQ(f_upper_tail(2, 0, 10), 1.0);
    // NaN fails every comparison, so the guard !(f > 0) catches it where f <= 0 would not.
    EXPECT_EQ(f_upper_tail(std::nan(""), 2, 10), 1.0);
    EXPECT_EQ(t_two_sided_tail(0, 5), 1.0);
    EXPECT_EQ(t_two_sided_tail(1, -1), 1.0);
}

}  // namespace
}  // namespace korva
