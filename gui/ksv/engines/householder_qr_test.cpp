// The Householder least squares: a solution of columns of very different scales, and the
// refusal of a column that the earlier ones hold.
#include "gui/ksv/engines/householder_qr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace korva::ksv;

TEST(HouseholderQr, ColumnsOfVeryDifferentScalesStayIndependent) {
    // b = 2e-15 x1 + 3 x2, x1 of size 1e15, x2 of size 1e-3.
    const int m = 5;
    std::vector<double> a(2 * m), b(m), r;
    for (int i = 0; i < m; ++i) {
        a[static_cast<size_t>(i)] = 1e15 * (i + 1);
        a[static_cast<size_t>(m + i)] = 1e-3 * ((i * i) % 3 + 1);
        b[static_cast<size_t>(i)] = 2e-15 * a[static_cast<size_t>(i)] + 3 * a[static_cast<size_t>(m + i)];
    }
    ASSERT_TRUE(HouseholderQr(a, m, 2, b, r));
    double x[2] = {};
    ASSERT_TRUE(SolveUpper(r, 2, b.data(), x));
    EXPECT_NEAR(x[0], 2e-15, 1e-25);
    EXPECT_NEAR(x[1], 3.0, 1e-9);
}

TEST(HouseholderQr, AColumnTheEarlierOnesHoldIsRefused) {
    const int m = 4;
    std::vector<double> a = {1, 2, 3, 4, 1e-9, 2e-9, 3e-9, 4e-9}, b = {1, 1, 1, 1}, r;
    EXPECT_FALSE(HouseholderQr(a, m, 2, b, r));
    std::vector<double> zero = {1, 2, 3, 4, 0, 0, 0, 0};
    EXPECT_FALSE(HouseholderQr(zero, m, 2, b, r));
}

}  // namespace
