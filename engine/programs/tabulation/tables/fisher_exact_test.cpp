// Fisher's exact test on tables whose factorials no real could hold, and on a table at the edge
// of its margins; values from R's dhyper and fisher.test.
#include "engine/programs/tabulation/tables/fisher_exact.h"

#include <gtest/gtest.h>

namespace korva::tables {
namespace {

TEST(FisherExact, LargeTableStaysExact) {
    // dhyper(500, 900, 930, 950); fisher.test two-sided, "greater", "less".
    const FisherResult r = TABFSH(500, 400, 450, 480);
    EXPECT_NEAR(r.observed, 0.00033719996987904, 1e-15);
    EXPECT_NEAR(r.two_tailed, 0.00234938362159274, 1e-13);
    EXPECT_NEAR(r.greater, 0.00125220713215606, 1e-13);
    EXPECT_NEAR(r.less, 0.999084992837723, 1e-12);
    EXPECT_DOUBLE_EQ(r.one_tailed, r.greater);  // ad > bc
}

TEST(FisherExact, TableAtTheEdgeOfItsMargins) {
    // (0, 5, 5, 0): the observed table is the least likely; both tails end at it.
    const FisherResult r = TABFSH(0, 5, 5, 0);
    EXPECT_NEAR(r.observed, 0.00396825396825397, 1e-15);
    EXPECT_NEAR(r.two_tailed, 0.00793650793650794, 1e-15);
    EXPECT_NEAR(r.less, r.observed, 1e-15);
    EXPECT_DOUBLE_EQ(r.one_tailed, r.less);  // ad < bc
    EXPECT_NEAR(double(TABHYP(0, 5, 5, 0)), r.observed, 1e-15);
}

}  // namespace
}  // namespace korva::tables
