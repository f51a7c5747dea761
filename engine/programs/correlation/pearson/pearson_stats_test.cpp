// PEARSON's formulas on sums that the data cannot easily give: a cell whose rounded sums leave
// a negative variance, a one-case cell, and a pair without a defined correlation.
#include "engine/programs/correlation/pearson/pearson_stats.h"

#include <gtest/gtest.h>

namespace korva::pearson {
namespace {

TEST(PearsonStats, CellWithNegativeVarianceHasStandardDeviationZero) {
    // W yy - y^2 = 0.8 - 1 < 0 for the column variable; the row variable is sound.
    const CellSums sums{2, 2, 0.5, 1, 0.4, 1, 1};
    const CellStatistics c = cell_statistics(sums, 0);
    EXPECT_TRUE(c.negative_y);
    EXPECT_FALSE(c.negative_x);
    EXPECT_EQ(c.sd_y, 0.0);
    EXPECT_EQ(c.r, 0.0);
    EXPECT_EQ(c.covariance, 0.0);
}

TEST(PearsonStats, OneCaseCellHasStandardDeviationZero) {
    const CellSums sums{1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(cell_statistics(sums, 5).sd_y, 0.0);
    EXPECT_EQ(cell_statistics(sums, 5).mean_y, 5.0);
}

TEST(PearsonStats, PairOfOneCaseIsUndefined) {
    const PairStatistics p = pair_statistics(PairSums{1, 0, 0, 0, 0, 0}, 3, 4, false, 1, 1);
    EXPECT_EQ(float(p.r), kUndefinedCorrelation);
    EXPECT_EQ(float(p.covariance), kUndefinedCovariance);
    EXPECT_EQ(float(p.t), kUndefinedT);
    EXPECT_EQ(p.mean_i, 3.0);
    EXPECT_EQ(p.mean_j, 4.0);
    EXPECT_EQ(regression(p).b_ij, double(kUndefinedRegression));
    EXPECT_FALSE(p.correlated);
    EXPECT_FALSE(p.t_defined);
    EXPECT_FALSE(regression(p).defined);
}

}  // namespace
}  // namespace korva::pearson
