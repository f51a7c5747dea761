// Correlation functions against R's acf, pacf and ccf on a series without gaps, Daniels' test
// against cor(method = "spearman"), and the range, gap and constant-series edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anacore32.h"
#include "libs/anacore/src/test_support.h"
#include "libs/anacore/testdata/statistics_ref.inc"

using namespace anacore_test;

namespace {

constexpr int kLags = 6;

TEST(MyCrossCorr, MatchesAcfPacfCcf) {
    std::vector<float> x = floats(kSeries), y = floats(kSeries2);
    const int n = static_cast<int>(x.size());
    std::vector<float> r(kLags + 1), pacf(kLags);
    ASSERT_EQ(MyCrossCorr(x.data(), x.data(), n, kLags, r.data(), pacf.data(), 0, 0, -1), 0);
    expect_near_all(r.data(), kAcf, kLags + 1, 1e-5, "acf");
    expect_near_all(pacf.data(), kPacf, kLags, 1e-5, "pacf");
    std::vector<float> c(kLags + 1);
    ASSERT_EQ(MyCrossCorr(x.data(), y.data(), n, kLags, c.data(), nullptr, 0, 0, -1), 0);
    expect_near_all(c.data(), kCcf, kLags + 1, 1e-5, "ccf");
    // Standardising first changes nothing in the correlations but standardises the series.
    std::vector<float> xs = x, s(kLags + 1);
    ASSERT_EQ(MyCrossCorr(xs.data(), xs.data(), n, kLags, s.data(), nullptr, 1, 0, -1), 0);
    expect_near_all(s.data(), kAcf, kLags + 1, 1e-5, "standardised");
    double sum = 0, squares = 0;
    for (float v : xs) {
        sum += v;
        squares += v * v;
    }
    EXPECT_NEAR(sum / n, 0, 1e-6);
    EXPECT_NEAR(squares / n, 1, 1e-5);
}

TEST(MyCrossCorr, RangeAndShortSeries) {
    std::vector<float> x(10);
    for (int i = 0; i < 10; ++i) x[i] = static_cast<float>((i * 7) % 5);
    std::vector<float> r(8, 42);
    EXPECT_EQ(MyCrossCorr(x.data(), x.data(), 10, 7, r.data(), nullptr, 0, 0, 0), -2);
    EXPECT_EQ(r, std::vector<float>(8, 42));
    EXPECT_EQ(MyCrossCorr(x.data(), x.data(), 10, 6, r.data(), nullptr, 0, 0, 0), 0);
    EXPECT_NEAR(r[0], 1, 1e-6);
    // A last index cuts the range: positions 0 .. 8 hold 9 values, too few for lag 6.
    EXPECT_EQ(MyCrossCorr(x.data(), x.data(), 10, 6, r.data(), nullptr, 0, 0, 8), -2);
    EXPECT_EQ(MyCrossCorr(x.data(), x.data(), 10, 2, r.data(), nullptr, 0, -1, 0), -2);
}

TEST(MyCrossCorr, LeadingSeriesPeaksAtLagOne) {
    std::vector<float> x = floats(kSeries);
    const int n = static_cast<int>(x.size()) - 1;
    std::vector<float> y(x.begin() + 1, x.end()), xx(x.begin(), x.end() - 1);
    // y[t] = x[t + 1]: r[k] relates xx at t to y at t - k, that is x at t - k + 1.
    std::vector<float> r(4);
    ASSERT_EQ(MyCrossCorr(xx.data(), y.data(), n, 3, r.data(), nullptr, 0, 0, -1), 0);
    for (int k : {0, 2, 3}) EXPECT_GT(r[1], r[k]);
}

TEST(MyCrossCorr, GapsAndConstantSeries) {
    std::vector<float> c(12, 0.1f);
    std::vector<float> r(4, 42);
    ASSERT_EQ(MyCrossCorr(c.data(), c.data(), 12, 3, r.data(), nullptr, 0, 0, -1), 0);
    for (float v : r) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, 0);
    }
    std::vector<float> g = {1e36f, 2, 1e36f, 1e36f, 1e36f, 1e36f, 1e36f, 1e36f, 1e36f};
    EXPECT_EQ(MyCrossCorr(g.data(), g.data(), 9, 2, r.data(), nullptr, 0, 0, -1), -2);
    // Pairs with a gap are skipped at every lag.
    std::vector<float> h = floats(kSeries);
    h[5] = -1e36f;
    std::vector<float> rh(3), pacf(2);
    ASSERT_EQ(MyCrossCorr(h.data(), h.data(), static_cast<int>(h.size()), 2, rh.data(), pacf.data(),
                          0, 0, -1),
              0);
    EXPECT_NEAR(rh[0], 1, 1e-6);
    EXPECT_EQ(pacf[0], rh[1]);
}

// Standardising a series with gaps works on its valid values: the gaps stay gaps and the
// correlations are those of the unstandardised series.
TEST(MyCrossCorr, StandardisingKeepsGaps) {
    std::vector<float> plain = floats(kSeries);
    plain[3] = 1e36f;
    plain[7] = -1e36f;
    std::vector<float> scaled = plain;
    const int n = static_cast<int>(plain.size());
    std::vector<float> r0(4), r1(4);
    ASSERT_EQ(MyCrossCorr(plain.data(), plain.data(), n, 3, r0.data(), nullptr, 0, 0, -1), 0);
    ASSERT_EQ(MyCrossCorr(scaled.data(), scaled.data(), n, 3, r1.data(), nullptr, 1, 0, -1), 0);
    EXPECT_EQ(scaled[3], 1e36f);
    EXPECT_EQ(scaled[7], -1e36f);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(r1[k], r0[k], 1e-5) << "lag " << k;
    double sum = 0, squares = 0;
    int valid = 0;
    for (int i = 0; i < n; ++i) {
        if (i == 3 || i == 7) continue;
        sum += scaled[i];
        squares += static_cast<double>(scaled[i]) * scaled[i];
        ++valid;
    }
    EXPECT_NEAR(sum / valid, 0, 1e-5);
    EXPECT_NEAR(squares / valid, 1, 1e-5);
}

TEST(DanielsTest, MatchesSpearman) {
    std::vector<float> x(kSeries, kSeries + 25);
    float z = 0, p = 0;
    EXPECT_EQ(DanielsTest(25, x.data(), &z, &p), 1);
    EXPECT_NEAR(z, kDaniels[0], 1e-5);
    EXPECT_NEAR(p, kDaniels[1], 1e-5);
}

TEST(DanielsTest, TiesTakeTheirMeanRankAsInSpearmansRho) {
    // presidents: 114 valid values among 120, most of them shared with others.
    std::vector<float> x = floats(kPresidents);
    float z = 0, p = 0;
    EXPECT_EQ(DanielsTest(static_cast<int>(x.size()), x.data(), &z, &p), 1);
    EXPECT_NEAR(z, kPresidentsDaniels[0], 1e-5);
    EXPECT_NEAR(p, kPresidentsDaniels[1], 1e-5);
    // Nothing to rank: every value the same.
    std::vector<float> same(8, 3.0f);
    EXPECT_EQ(DanielsTest(8, same.data(), &z, &p), 1);
    EXPECT_EQ(z, kNoResult);
    EXPECT_EQ(p, kNoResult);
}

TEST(DanielsTest, MonotoneSeriesAndGaps) {
    std::vector<float> up(10), down(10);
    for (int i = 0; i < 10; ++i) {
        up[i] = static_cast<float>(i + 1);
        down[i] = static_cast<float>(10 - i);
    }
    const double p3 = 2 * (1 - mdnor(3));
    float z = 0, p = 0;
    DanielsTest(10, up.data(), &z, &p);
    EXPECT_NEAR(z, 3, 1e-6);
    EXPECT_NEAR(p, p3, 1e-7);
    DanielsTest(10, down.data(), &z, &p);
    EXPECT_NEAR(z, -3, 1e-6);
    EXPECT_NEAR(p, p3, 1e-7);
    // A missing value is no observation: it neither ranks lowest nor takes a time position.
    std::vector<float> gap = {1, 2, 3, -1e36f, 4, 5, 6, 7, 8, 9, 10};
    DanielsTest(11, gap.data(), &z, &p);
    EXPECT_NEAR(z, 3, 1e-6);
    std::vector<float> one = {1e36f, 4, 1e36f};
    EXPECT_EQ(DanielsTest(3, one.data(), &z, &p), 1);
    EXPECT_EQ(z, kNoResult);
    EXPECT_EQ(p, kNoResult);
}

}  // namespace
