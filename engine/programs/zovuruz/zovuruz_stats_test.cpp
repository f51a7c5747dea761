// ZOVURUZ's formulas: the definition tests, the missing-value test, the bordering inverse, the
// canonical reduction and back substitution, the plot scale and symbols, and the statistics of
// values far from zero.
#include "engine/programs/zovuruz/zovuruz_stats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/programs/zovuruz/zovuruz_canonical.h"
#include "engine/programs/zovuruz/zovuruz_state.h"

namespace korva::zovuruz {
namespace {

TEST(ZovuruzDefinitions, DisjointAndValidRanges) {
    const int32_t code = kNotGiven;
    struct Row {
        int32_t lo1, hi1, lo2, hi2;
        bool disjoint;
    } rows[] = {
        {1, 3, 3, 5, true},       // ranges that only touch
        {1, 3, 2, 5, false},      // overlapping ranges
        {1, 5, 5, 9, true},
        {2, code, 7, code, true}, // two codes
        {4, code, 4, code, false},
        {4, code, 1, 5, false},   // a code inside a range
        {5, code, 1, 5, true},    // the high end is outside
        {1, 5, 0, code, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DSDISJ(r.lo1, r.hi1, r.lo2, r.hi2), r.disjoint) << r.lo1 << " " << r.lo2;
        EXPECT_EQ(DSDISJ(r.lo2, r.hi2, r.lo1, r.hi1), r.disjoint) << r.lo1 << " " << r.lo2;
    }
    EXPECT_FALSE(DSRNGV(4, 4));
    EXPECT_TRUE(DSRNGV(4, 5));
    EXPECT_TRUE(DSRNGV(4, code));
    EXPECT_EQ(DSNOTM(3.0f, 3, code, true), 0);
    EXPECT_EQ(DSNOTM(3.01f, 3, code, true), 1);
    EXPECT_EQ(DSNOTM(4.99f, 3, 5, false), 0);
    EXPECT_EQ(DSNOTM(5.0f, 3, 5, false), 1);
}

TEST(ZovuruzDefinitions, MissingValues) {
    struct Row {
        int32_t code;
        float value, md1, md2;
        int32_t missing;
    } rows[] = {
        {kMd1Only, 9, 9, 100, 1},    {kMd1Only, 100, 9, 100, 0}, {kMd2Only, 100, 9, 100, 1},
        {kMd2Only, 9, 9, 100, 0},    {kBothCodes, 9, 9, 100, 1}, {kBothCodes, 120, 9, 100, 1},
        {kBothCodes, 50, 9, 100, 0}, {kNoCodes, 9, 9, 100, 0},   {kMd2Only, -8, 0, -5, 1},
        {kMd2Only, -4, 0, -5, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DSMISS(r.code, r.value, r.md1, r.md2), r.missing) << r.code << " " << r.value;
}

TEST(ZovuruzBordering, GivesTheInverseAndRefusesASingularVariable) {
    // A = [[4,2,1],[2,3,0.5],[1,0.5,2]] bordered one variable at a time.
    Square a(3);
    const double values[3][3] = {{4, 2, 1}, {2, 3, 0.5}, {1, 0.5, 2}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) a(i, j) = values[i - 1][j - 1];
    Square old(3), inv(3);
    for (int p = 0; p < 3; ++p) {
        std::vector<double> b;
        for (int k = 1; k <= p; ++k) b.push_back(a(k, p + 1));
        ASSERT_TRUE(DSBORD(p, old, b, a(p + 1, p + 1), inv));
        old = inv;
    }
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double t = 0;
            for (int k = 1; k <= 3; ++k) t += a(i, k) * inv(k, j);
            EXPECT_NEAR(t, i == j ? 1.0 : 0.0, 1e-12);
        }
    // A copy of the first variable has residual variance 0.
    Square first(2);
    first(1, 1) = 1 / a(1, 1);
    const std::vector<double> b{a(1, 1)};
    EXPECT_FALSE(DSBORD(1, first, b, a(1, 1), inv));
    // A variable of variance 0 fails at once, without a division by 0.
    EXPECT_FALSE(DSBORD(0, first, {}, 0.0, inv));
}

TEST(ZovuruzCanonical, ReductionSolvesTheGeneralProblem) {
    Square t(2), b(2);
    t(1, 1) = 4, t(1, 2) = t(2, 1) = 1, t(2, 2) = 2;
    b(1, 1) = 1, b(1, 2) = b(2, 1) = 0.5, b(2, 2) = 0.75;
    Square u = t, c = b;
    int32_t deficient = -1;
    DSCHOL(2, u, deficient);
    EXPECT_EQ(deficient, 0);
    DSREDU(2, c, u);
    // The symmetric C's eigenvectors by hand (2 x 2), then back to B v = lambda T v.
    const double tr = c(1, 1) + c(2, 2), det = c(1, 1) * c(2, 2) - c(1, 2) * c(1, 2);
    const double l1 = tr / 2 + std::sqrt(tr * tr / 4 - det);
    Square v(2);
    const double norm = std::hypot(c(1, 2), l1 - c(1, 1));
    v(1, 1) = c(1, 2) / norm, v(2, 1) = (l1 - c(1, 1)) / norm;
    DSBACK(2, u, v);
    for (int i = 1; i <= 2; ++i) {
        const double bv = b(i, 1) * v(1, 1) + b(i, 2) * v(2, 1);
        const double tv = t(i, 1) * v(1, 1) + t(i, 2) * v(2, 1);
        EXPECT_NEAR(bv, l1 * tv, 1e-12);
    }
    const double vtv = v(1, 1) * (t(1, 1) * v(1, 1) + t(1, 2) * v(2, 1)) +
                       v(2, 1) * (t(2, 1) * v(1, 1) + t(2, 2) * v(2, 1));
    EXPECT_NEAR(vtv, 1.0, 1e-12);
    // A deficient column gets a zero diagonal and zero coefficients.
    Square s(2);
    s(1, 1) = s(1, 2) = s(2, 1) = s(2, 2) = 1;
    DSCHOL(2, s, deficient);
    EXPECT_EQ(deficient, 2);
    EXPECT_EQ(s(2, 2), 0.0);
}

TEST(ZovuruzPlot, ScaleAndSymbols) {
    const PlotScale s = plot_scale(-1.5, 2.5, 0.0, 1.0);
    EXPECT_EQ(s.column(-1.5), 2);
    EXPECT_EQ(s.column(2.5), 99);
    EXPECT_EQ(s.row(1.0), 2);
    EXPECT_EQ(s.row(0.0), 54);
    // A zero range is opened, never divided by.
    const PlotScale z = plot_scale(3.0, 3.0, 7.0, 7.0);
    EXPECT_GT(z.dx, 0);
    EXPECT_GT(z.dy, 0);
    EXPECT_EQ(z.column(3.0), 51);
    EXPECT_EQ(first_symbol(5), '5');
    EXPECT_EQ(second_symbol(5, 5), 'E');
    EXPECT_EQ(first_symbol(12), 'B');
    EXPECT_EQ(second_symbol(12, 12), 'V');
    EXPECT_EQ(first_symbol(20), 'J');
    EXPECT_EQ(second_symbol(20, 20), ':');
}

// 200 values near 10000 with deviation 0.1 (multiples of 1/64, exact as 4-byte reals): the
// one-pass sums around the first value keep the deviation.
TEST(ZovuruzStatistics, ValuesFarFromZero) {
    std::vector<float> x;
    for (int i = 0; i < 200; ++i) x.push_back(10000.0f + float((i % 13) - 6) / 64.0f);
    double mean = 0;
    for (const float v : x) mean += v;
    mean /= double(x.size());
    double ss = 0;
    for (const float v : x) ss += (v - mean) * (v - mean);
    GroupCases g;
    for (const float& v : x) {
        g.x.emplace_back(&v, 1);
        g.w.push_back(1.0f);
    }
    const GroupStatistics s = group_statistics({g}, 1);
    EXPECT_NEAR(s.deviation(1, 1), std::sqrt(ss / 200), 1e-9);
    EXPECT_NEAR(s.total(1, 1), ss / 200, 1e-9);
}

}  // namespace
}  // namespace korva::zovuruz
