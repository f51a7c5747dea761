// CONFIG's arithmetic: the varimax turn of a pair, the varimax stop rule, points at the origin,
// the plot scale and cells, the sort of a dimension and the F7.3 check of the files.
#include "engine/programs/scaling/config/config_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace korva::config {
namespace {

// The turn of a pair must satisfy tan 4phi = num / den in its own quadrant.
TEST(ConfigVarimax, PairTurnFollowsNumeratorAndDenominator) {
    const struct {
        double num, den;
    } cases[] = {
        {2.0, 1.0},   {1.0, 2.0},  {-2.0, 1.0}, {3.0, -1.0}, {-1.0, -3.0}, {0.5, -0.1},
        {5.0, 0.0},   {-5.0, 0.0}, {0.0, -4.0}, {1.0, 1.0},  {-0.3, 0.2},  {10.0, 9.99},
    };
    for (const auto& c : cases) {
        double co = 0, si = 0;
        ASSERT_TRUE(varimax_angle(c.num, c.den, co, si)) << c.num << " " << c.den;
        EXPECT_NEAR(co * co + si * si, 1.0, 1e-6);
        const double four_phi = 4 * std::atan2(si, co);
        const double want = std::atan2(c.num, c.den);
        const double gap = std::remainder(four_phi - want, 2 * std::numbers::pi);
        EXPECT_NEAR(gap, 0.0, 1e-5) << c.num << " " << c.den;
    }
}

TEST(ConfigVarimax, PairsWithoutGainAreLeftAlone) {
    double co = 7, si = 7;
    EXPECT_FALSE(varimax_angle(0.0, 3.0, co, si));
    EXPECT_FALSE(varimax_angle(0.0, 0.0, co, si));
    EXPECT_FALSE(varimax_angle(1e-9, 1.0, co, si));
}

// Five points in two dimensions: the first cycle turns the pair to the optimum at once, and a
// second run on the result stops after four cycles with five criterion values.
TEST(ConfigVarimax, OneCycleReachesTheOptimumAndARotatedStartStops) {
    std::vector<double> x = {0.9, 0.7, 0.2, -0.4, 0.6, 0.3, 0.5, 0.8, 0.9, -0.2};
    const Varimax first = CFVARX(5, 2, x);
    ASSERT_GE(first.criteria.size(), 2u);
    EXPECT_EQ(first.criteria.size(), 6u);
    for (size_t k = 2; k < first.criteria.size(); ++k)
        EXPECT_NEAR(first.criteria[k], first.criteria[1], 1e-12);
    EXPECT_GT(first.criteria[1], first.criteria[0]);
    const Varimax again = CFVARX(5, 2, x);
    EXPECT_EQ(again.cycles, 4);
    EXPECT_EQ(again.criteria.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(first.h[i], first.f[i], 1e-12);
}

TEST(ConfigVarimax, APointAtTheOriginStaysThere) {
    std::vector<double> x = {0.9, 0.0, 0.2, -0.4, 0.3, 0.0, 0.5, 0.8};
    const Varimax v = CFVARX(4, 2, x);
    for (const double c : v.criteria) EXPECT_TRUE(std::isfinite(c));
    EXPECT_EQ(x[1], 0.0);
    EXPECT_EQ(x[5], 0.0);
    EXPECT_EQ(v.h[1], 0.0);
}

TEST(ConfigPlot, ScaleOfALargestCoordinateOfPointThreeFive) {
    const PlotScale s = plot_scale(0.35);
    EXPECT_EQ(s.a, 4);
    EXPECT_DOUBLE_EQ(s.s, 10.0);
    EXPECT_DOUBLE_EQ(s.amax, 0.4);
    EXPECT_EQ(s.up[0], 400);
    EXPECT_EQ(s.up[24], 16);
    EXPECT_EQ(s.up[25], -16);
    EXPECT_EQ(s.up[49], -400);
    EXPECT_EQ(s.across[0], -400);
    EXPECT_EQ(s.across[9], -40);
    EXPECT_EQ(s.across[10], 40);
    EXPECT_EQ(s.across[19], 400);
    EXPECT_EQ(plot_column(0.0, s), 26);
    EXPECT_EQ(plot_row(0.0, s), 25);
    EXPECT_EQ(plot_column(-0.4, s), 0);
    EXPECT_EQ(plot_row(-0.4, s), 50);
    EXPECT_EQ(plot_row(0.4, s), 1);
}

TEST(ConfigPlot, AllPointsAtTheOriginTakeOneAsTheLargest) {
    const PlotScale zero = plot_scale(0.0), one = plot_scale(1.0);
    EXPECT_EQ(zero.a, one.a);
    EXPECT_DOUBLE_EQ(zero.amax, 1.0);
    const PlotScale big = plot_scale(1e30);
    EXPECT_GT(big.a, 0);
}

TEST(ConfigSort, ExchangeSortOrdersPositionsByKey) {
    const std::vector<double> keys = {0.5, -1.0, 0.5, 2.0, -1.5};
    const std::vector<int32_t> want = {5, 2, 1, 3, 4};
    EXPECT_EQ(CFSORT(keys), want);
}

TEST(ConfigFiles, ValuesThatFitSevenColumnsWithThreeDecimals) {
    const struct {
        double v;
        bool fits;
    } cases[] = {{0.0, true},        {999.999, true},   {999.9994, true}, {999.9996, false},
                 {-99.999, true},    {-99.9996, false}, {1000.0, false},  {-150.0, false},
                 {-99.9994, true}};
    for (const auto& c : cases) EXPECT_EQ(fits_file_field(c.v), c.fits) << c.v;
}

TEST(ConfigAxes, PrincipalAxesOrderTheVarianceAndScaleToN) {
    Configuration c;
    c.n = 4;
    c.m = 2;
    const double xs[4][2] = {{1, 0.1}, {-1, -0.1}, {0.1, 3}, {-0.1, -3}};
    for (int32_t i = 1; i <= 4; ++i)
        for (int32_t j = 1; j <= 2; ++j) c.x(i, j) = xs[i - 1][j - 1];
    column_sums(c);
    ASSERT_EQ(principal_axes(c), AxesResult::Turned);
    EXPECT_NEAR(c.ss(3), 4.0, 1e-12);
    EXPECT_GT(c.ss(1), c.ss(2));
    // The largest component of the first axis is positive: point 3 keeps its sign.
    EXPECT_GT(c.x(3, 1), 0);

    Configuration zero;
    zero.n = 1;
    zero.m = 2;
    column_sums(zero);
    EXPECT_EQ(principal_axes(zero), AxesResult::AllAtOrigin);
    EXPECT_FALSE(normalise(zero));
    EXPECT_EQ(zero.x(1, 1), 0.0);
}

}  // namespace
}  // namespace korva::config
