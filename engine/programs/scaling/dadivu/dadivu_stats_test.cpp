// The scaling's numerical parts: the monotone regression against a plain weighted
// pool-adjacent-violators fit, the exchange sort and its direction, the Minkowski functions,
// the stress gradient against finite differences, and the guards for coincident points and
// equal distances.
#include "engine/programs/scaling/dadivu/dadivu_stats.h"
#include "engine/programs/scaling/dadivu/testing/pooled_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korva::dadivu {
namespace {

using testing::pooled_fit;


// Checks the numerical routines on inputs small enough to work by hand, or against a separate
// pooled fit or a finite difference. The regression tests start from data_of, which marks the tie
// blocks because MDMONO reads their sizes; its pairs are mere labels, as those tests use no
// coordinates. The gradient tests start from Square and keep a fixed order: pair_distances fills
// dist, MDMONO fits dhat to it, stress_terms sums both, and stress_gradient uses the result.
SelectedData data_of(const std::vector<float>& values, const std::vector<float>& dist,
                     const std::vector<float>& weights) {
    SelectedData d;
    d.values = values;
    d.dist = dist;
    d.weights = weights;
    for (size_t k = 0; k < values.size(); ++k) d.pairs.push_back({int16_t(k + 2), 1, 0});
    for (float w : weights) d.weight_sum += w;
    mark_tie_blocks(d);
    return d;
}

// The values must already ascend, since data_of marks ties without sorting.
struct RegressionCase {
    const char* name;
    std::vector<float> values, dist, weights;
};

TEST(DadivuRegression, UntiedDataGiveThePooledFit) {
    // In "weighted", 3, 2, 2.5 and 0.5 pool to 15 / 6.5, about 2.308, between the untouched 1 and
    // 4. In "long violator" the leading 5 drags seven entries into one block of mean 14 / 10 =
    // 1.4. In "equal means" 2 and 1 pool to 1.5, and the fit is the same whether or not the
    // following 1.5s join that block.
    const RegressionCase cases[] = {
        {"increasing", {1, 2, 3, 4}, {0.5f, 1, 2, 3}, {1, 1, 1, 1}},
        {"decreasing", {1, 2, 3, 4}, {4, 3, 2, 1}, {1, 1, 1, 1}},
        {"weighted", {1, 2, 3, 4, 5, 6}, {1, 3, 2, 2.5f, 0.5f, 4}, {1, 2, 0.5f, 3, 1, 1}},
        {"equal means", {1, 2, 3, 4}, {2, 1, 1.5f, 1.5f}, {1, 1, 1, 1}},
        {"one", {7}, {3}, {2}},
        {"long violator", {1, 2, 3, 4, 5, 6, 7, 8}, {5, 1, 1, 1, 1, 1, 1, 6}, {1, 1, 2, 1, 1, 3, 1, 1}},
    };
    for (const RegressionCase& c : cases) {
        SelectedData d = data_of(c.values, c.dist, c.weights);
        ASSERT_TRUE(MDMONO(d, false)) << c.name;
        const std::vector<double> want =
            pooled_fit({c.dist.begin(), c.dist.end()}, {c.weights.begin(), c.weights.end()});
        for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(d.dhat[k], want[k], 1e-5) << c.name << k;
    }
}

TEST(DadivuRegression, TiesArePooledOrOrderedByDistance) {
    // Values 1, 2, 2, 2, 3 with the tied block's distances out of order.
    const std::vector<float> values{1, 2, 2, 2, 3}, dist{1.0f, 3.0f, 0.5f, 2.0f, 1.5f},
        weights{1, 1, 1, 2, 1};
    SelectedData secondary = data_of(values, dist, weights);
    ASSERT_TRUE(MDMONO(secondary, true));
    // The tie block is one block of mean (3 + 0.5 + 4) / 4 = 1.875; then 1.5 after it pools.
    const double pooled = (1.875 * 4 + 1.5) / 5;
    // The pooled mean is 9 / 5 = 1.8; the first distance, 1.0, lies below it and stays a block of
    // its own.
    const std::vector<double> want_secondary{1.0, pooled, pooled, pooled, pooled};
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(secondary.dhat[k], want_secondary[k], 1e-5) << k;

    // Built afresh, because the primary approach reorders dist, weights and pairs in place.
    SelectedData primary = data_of(values, dist, weights);
    ASSERT_TRUE(MDMONO(primary, false));
    // The block is sorted by ascending distance, its pairs and weights moved along.
    EXPECT_FLOAT_EQ(primary.dist[1], 0.5f);
    EXPECT_FLOAT_EQ(primary.dist[2], 2.0f);
    // The weight 2 belonged to distance 2.0 in the last place of the tie block and must follow it
    // to the middle.
    EXPECT_FLOAT_EQ(primary.weights[2], 2.0f);
    EXPECT_FLOAT_EQ(primary.dist[3], 3.0f);
    // Once sorted, 1 and 0.5 pool to 0.75, 2 stands alone, and 3 and 1.5 pool to 2.25.
    const std::vector<double> want =
        pooled_fit({1.0, 0.5, 2.0, 3.0, 1.5}, {1, 1, 2, 1, 1});
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(primary.dhat[k], want[k], 1e-5) << k;
}

TEST(DadivuRegression, ABrokenTieBlockIsAnError) {
    SelectedData d = data_of({1, 2}, {1, 2}, {1, 1});
    // With two values, a block of 3 starting at the second entry would run past the end.
    d.pairs[1].tie = 3;
    EXPECT_FALSE(MDMONO(d, false));
    // A size of 0 is the state before the tie blocks are found; such a block covers no entry, so a
    // walk over the blocks could not move on.
    d.pairs[1].tie = 0;
    EXPECT_FALSE(MDMONO(d, true));
}

TEST(DadivuSort, AscendingThenReversedWithoutMemory) {
    std::vector<float> a{3, 1, 2};
    std::vector<int> b{30, 10, 20};
    // The ascending pass goes 3 1 2, 1 3 2, 1 2 3, and the negative direction then turns the
    // result round to 3 2 1.
    MDSORT(std::span(a), -1.0f, std::span(b));
    EXPECT_EQ(a, (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(b, (std::vector<int>{30, 20, 10}));
    // A later call sorts by its own direction, whatever an earlier call asked for.
    MDSORT(std::span(a), 1.0f, std::span(b));
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(b, (std::vector<int>{10, 20, 30}));
}

// Not exchanging equal keys does not make the sort stable: moving the 1 to the front carries the
// first 2 behind the second, so their companions come out as 2, 1.
TEST(DadivuSort, EqualKeysAreNeverExchangedDirectly) {
    std::vector<float> a{2, 2, 1};
    std::vector<int> b{1, 2, 3};
    MDSORT(std::span(a), 1.0f, std::span(b));
    // i=1: 2 > 1 exchanges entries 1 and 3; i=2: 2 > 2 no; entry 2 and 3 then 2 > 2 no.
    EXPECT_EQ(b, (std::vector<int>{3, 2, 1}));
}

TEST(DadivuMinkowski, ThreeCases) {
    const Minkowski city(1.0f), euclid(2.0f), cube(3.0f);
    EXPECT_FLOAT_EQ(city.power(-2), 2);
    EXPECT_FLOAT_EQ(city.derivative(-2), -1);
    // Zero has no sign, so the result is 0 even where the power R-1 is 0.
    EXPECT_FLOAT_EQ(city.derivative(0), 0);
    EXPECT_FLOAT_EQ(city.root(5), 5);
    EXPECT_FLOAT_EQ(euclid.power(-3), 9);
    // The factor R is left out of the derivative: -3 at R = 2 gives -3, not -6.
    EXPECT_FLOAT_EQ(euclid.derivative(-3), -3);
    EXPECT_FLOAT_EQ(euclid.root(9), 3);
    EXPECT_FLOAT_EQ(cube.power(-2), 8);
    EXPECT_FLOAT_EQ(cube.derivative(-2), -4);
    EXPECT_NEAR(cube.root(27), 3, 1e-5);
}

// Four points, all six pairs, with the stress as a function of the coordinates.
struct Square {
    SelectedData d;
    Configuration conf;
    Square() {
        const float x[4][2] = {{0, 0}, {1.2f, 0.1f}, {0.3f, 1.1f}, {1.4f, 1.6f}};
        for (int p = 0; p < 4; ++p)
            for (int k = 0; k < 2; ++k) conf.at(p, k) = x[p][k];
        // Ascending and distinct, so each pair can be given a tie block of 1 directly, without
        // mark_tie_blocks.
        const float values[6] = {1, 2, 3, 4, 5, 6};
        // Positions count from 1, while the rows of conf count from 0: pair {2, 1} joins rows 1
        // and 0.
        const int16_t pairs[6][2] = {{2, 1}, {3, 1}, {3, 2}, {4, 2}, {4, 3}, {4, 1}};
        for (int q = 0; q < 6; ++q) {
            d.values.push_back(values[q]);
            // One unequal weight makes the gradient depend on the weights being applied.
            d.weights.push_back(q == 2 ? 2.0f : 1.0f);
            d.pairs.push_back({pairs[q][0], pairs[q][1], 1});
            d.weight_sum += d.weights.back();
        }
    }
    double stress(const Configuration& c, const Minkowski& m, bool deviations) {
        SelectedData copy = d;
        pair_distances(copy, c, 2, m);
        MDMONO(copy, false);
        return stress_terms(copy, deviations).stress;
    }
};

TEST(DadivuGradient, IsTheNegativeGradientOfTheStress) {
    for (const float r : {2.0f, 3.0f}) {
        for (const bool deviations : {false, true}) {
            Square s;
            const Minkowski m(r);
            pair_distances(s.d, s.conf, 2, m);
            ASSERT_TRUE(MDMONO(s.d, false));
            const StressTerms t = stress_terms(s.d, deviations);
            // The distances break the order of the values: at R = 2 the first pair is about 1.204
            // apart and the second 1.140, so the fit pools them and a residual remains.
            ASSERT_GT(t.numerator, 0);
            Configuration grad;
            stress_gradient(s.d, t, s.conf, 2, m, grad);
            for (int p = 0; p < 4; ++p)
                for (int k = 0; k < 2; ++k) {
                    // The fitted values held fixed, as the descent does.
                    const double h = 1e-3;
                    Configuration up = s.conf, down = s.conf;
                    up.at(p, k) += float(h);
                    down.at(p, k) -= float(h);
                    // The copies bring dhat along and only dist is recomputed; calling MDMONO here
                    // would let the fit move with the point.
                    SelectedData a = s.d, b = s.d;
                    pair_distances(a, up, 2, m);
                    pair_distances(b, down, 2, m);
                    const double numeric =
                        (stress_terms(a, deviations).stress - stress_terms(b, deviations).stress) / (2 * h);
                    EXPECT_NEAR(grad.at(p, k), -numeric, 2e-3) << "r " << r << " point " << p << " axis " << k;
                }
        }
    }
}

TEST(DadivuGradient, APairAtDistanceZeroAddsNothing) {
    Square s;
    // Puts the second point on the first, so the first pair has no length. The slope of a distance
    // divides by the distance to the power R-1, which for R above 1 would be 0 / 0 here.
    s.conf.at(1, 0) = s.conf.at(0, 0);
    s.conf.at(1, 1) = s.conf.at(0, 1);
    for (const float r : {1.0f, 2.0f, 3.0f}) {
        const Minkowski m(r);
        pair_distances(s.d, s.conf, 2, m);
        ASSERT_EQ(s.d.dist[0], 0.0f);
        ASSERT_TRUE(MDMONO(s.d, false));
        const StressTerms t = stress_terms(s.d, false);
        Configuration grad;
        stress_gradient(s.d, t, s.conf, 2, m, grad);
        for (int p = 0; p < 4; ++p)
            for (int k = 0; k < 2; ++k) EXPECT_TRUE(std::isfinite(grad.at(p, k))) << r;
    }
}

// The distances equal their mean of 2, so the deviations sum to 0 and the stress must come out as
// 0, not as 0 / 0.
TEST(DadivuStress, EqualDistancesUnderDeviationsGiveStressZero) {
    SelectedData d = data_of({1, 2, 3}, {2, 2, 2}, {1, 1, 1});
    ASSERT_TRUE(MDMONO(d, false));
    const StressTerms t = stress_terms(d, true);
    EXPECT_EQ(t.denominator, 0);
    EXPECT_EQ(t.stress, 0.0f);
}

TEST(DadivuNormalise, CentresScalesAndRefusesOnePlace) {
    Configuration c;
    c.at(0, 0) = 1;
    c.at(1, 0) = 3;
    c.at(2, 1) = 3;
    // The column means are 4/3 and 1, leaving a sum of squares of about 10.667; the factor to
    // reach 3 is about 0.530.
    EXPECT_GT(centre_and_normalise(c, 3, 2), 0);
    double sum = 0, sumsq = 0;
    for (int p = 0; p < 3; ++p) {
        sum += c.at(p, 0);
        sumsq += c.at(p, 0) * c.at(p, 0) + c.at(p, 1) * c.at(p, 1);
    }
    EXPECT_NEAR(sum, 0, 1e-6);
    EXPECT_NEAR(sumsq, 3, 1e-5);

    // After centring, these points are all at the origin and no factor could give them a size.
    Configuration same;
    for (int p = 0; p < 3; ++p) same.at(p, 0) = 2;
    EXPECT_EQ(centre_and_normalise(same, 3, 2), 0);
}

}  // namespace
}  // namespace korva::dadivu
