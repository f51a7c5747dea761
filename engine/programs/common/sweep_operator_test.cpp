/*
 * Checks the reversible sweep on a 3 x 3 correlation matrix: the blocks left by two pivots, and
 * the return to the start after four sweeps.
 */
#include "engine/programs/common/sweep_operator.h"

#include <gtest/gtest.h>

#include <vector>

namespace korva::program {
namespace {

// Correlations of x1, x2 and y: r12 = 0.5, r1y = 0.6, r2y = 0.3.
std::vector<double> three_by_three() { return {1.0, 0.5, 1.0, 0.6, 0.3, 1.0}; }

TEST(SweepOperator, SweptBlocksHoldInverseCoefficientsAndResidual) {
    std::vector<double> a = three_by_three();
    sweep_pivot(a, 3, 0);
    sweep_pivot(a, 3, 1);
    // beta = R11^-1 r1y: (0.6 - 0.5*0.3, 0.3 - 0.5*0.6) / 0.75.
    EXPECT_NEAR(a[size_t(packed_index(2, 0))], 0.6, 1e-12);
    EXPECT_NEAR(a[size_t(packed_index(2, 1))], 0.0, 1e-12);
    // The explained part is 0.6*0.6 + 0*0.3 = 0.36, which leaves 0.64.
    EXPECT_NEAR(a[size_t(packed_index(2, 2))], 1.0 - 0.36, 1e-12);
    // Minus the inverse: diagonal -1/0.75, off-diagonal 0.5/0.75.
    EXPECT_NEAR(a[size_t(packed_index(0, 0))], -1.0 / 0.75, 1e-12);
    EXPECT_NEAR(a[size_t(packed_index(1, 0))], 0.5 / 0.75, 1e-12);
}

TEST(SweepOperator, SweepingAgainRestoresTheMatrix) {
    std::vector<double> a = three_by_three();
    sweep_pivot(a, 3, 1);
    sweep_pivot(a, 3, 0);
    // Pivot 1 leaves while pivot 0 is still in the solved set, so pivots need not come out in the
    // reverse of the order they went in.
    sweep_pivot(a, 3, 1);
    sweep_pivot(a, 3, 0);
    const std::vector<double> original = three_by_three();
    for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], original[k], 1e-12) << k;
}

}  // namespace
}  // namespace korva::program
