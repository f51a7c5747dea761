// Series transformations against R (diff, stats::filter, partial-window means, ratios and a
// sequential emulation of the in-place moving-average rates), plus the documented edge cases
// and the refusals of calls whose lag or window does not fit the series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "anacore/series.h"
#include "libs/anacore/src/test_support.h"
#include "libs/anacore/testdata/statistics_ref.inc"

using namespace anacore_test;

namespace {

const std::vector<float> kS = floats(kSeries);
const int kN = static_cast<int>(kS.size());

// Checks x[front ..] against want and that x[0 .. front - 1] repeats x[front].
void expect_transformed(const std::vector<float>& x, int front, const double* want, int count,
                        double tol, const char* what) {
    ASSERT_EQ(front + count, static_cast<int>(x.size())) << what;
    expect_near_all(x.data() + front, want, count, tol, what);
    for (int i = 0; i < front; ++i) EXPECT_EQ(x[i], x[front]) << what << " front " << i;
}

TEST(SimpleDif, MatchesRDiff) {
    struct Case {
        const char* what;
        int order, lag;
        const double* want;
        int count;
    } cases[] = {{"lag 2", 1, 2, kDiffLag2, count(kDiffLag2)},
                 {"order 3", 3, 1, kDiffOrder3, count(kDiffOrder3)},
                 {"lag 3 order 2", 2, 3, kDiffLag3Order2, count(kDiffLag3Order2)}};
    for (const Case& c : cases) {
        std::vector<float> x = kS;
        EXPECT_EQ(SimpleDif(c.order, c.lag, kN, x.data()), kN) << c.what;
        expect_transformed(x, c.order * c.lag, c.want, c.count, 1e-5, c.what);
    }
}

TEST(SimpleDif, EdgeCases) {
    std::vector<float> a = {1, 4, 9, 16};
    EXPECT_EQ(SimpleDif(1, 1, 4, a.data()), 4);
    EXPECT_EQ(a, (std::vector<float>{3, 3, 5, 7}));
    std::vector<float> b = {1, 4, 9, 16, 25};
    SimpleDif(2, 1, 5, b.data());
    EXPECT_EQ(b, (std::vector<float>{2, 2, 2, 2, 2}));
    std::vector<float> c = {1, 2, -1e36f, 4, 5, 6};
    SimpleDif(1, 1, 6, c.data());
    EXPECT_EQ(c, (std::vector<float>{1, 1, kNoResult, kNoResult, 1, 1}));
    // Order 1000 of an alternating series doubles each pass and passes 1e36 within 120:
    // every value is no result. A straight line's differences stay 0 at any order.
    std::vector<float> wave(5000), line(5000);
    for (int t = 0; t < 5000; ++t) wave[t] = t % 2 ? 1.0f : -1.0f, line[t] = 3.0f * t + 7;
    EXPECT_EQ(SimpleDif(1000, 1, 5000, wave.data()), 5000);
    for (float v : wave) ASSERT_EQ(v, kNoResult);
    EXPECT_EQ(SimpleDif(1000, 2, 5000, line.data()), 5000);
    for (float v : line) ASSERT_EQ(v, 0.0f);
    // Only the low 16 bits of the order count: 0x10000 is order 0.
    std::vector<float> d = {1, 4, 9};
    EXPECT_EQ(SimpleDif(0x10000, 1, 3, d.data()), 3);
    EXPECT_EQ(d, (std::vector<float>{1, 4, 9}));
}

TEST(SimpleDif, ZerosWithGapsAtHighOrderMatchEveryPass) {
    // A constant series with gaps: after the first pass every value is 0 or missing, and the
    // remaining passes are found at once; the same as every pass taken one by one.
    const int n = 3000, order = 700, lag = 2;
    std::vector<float> x(n, 5.0f);
    for (int t : {10, 11, 500, 1401, 1403, 2990}) x[static_cast<size_t>(t)] = kNoResult;
    std::vector<double> want(x.begin(), x.end());
    for (int pass = 0; pass < order; ++pass)
        for (int t = n - 1; t >= (pass + 1) * lag; --t) {
            const double a = want[static_cast<size_t>(t)], b = want[static_cast<size_t>(t - lag)];
            want[static_cast<size_t>(t)] = a != kNoResult && b != kNoResult ? a - b : kNoResult;
        }
    EXPECT_EQ(SimpleDif(order, lag, n, x.data()), n);
    for (int t = order * lag; t < n; ++t) ASSERT_EQ(x[static_cast<size_t>(t)], static_cast<float>(want[static_cast<size_t>(t)])) << t;
    // The longest order on a million values takes one pass more, not 32767.
    std::vector<float> big(1000000, 2.5f);
    EXPECT_EQ(SimpleDif(32767, 1, 1000000, big.data()), 1000000);
    for (float v : big) ASSERT_EQ(v, 0.0f);
}

TEST(SimpleDif, RefusesOrderTimesLagNotBelowLength) {
    for (auto [order, lag] : {std::pair{2, 2}, {1, 4}, {5, 1}, {1, 0}, {1, -1}}) {
        std::vector<float> x = {1, 2, 3, 4};
        EXPECT_EQ(SimpleDif(order, lag, 4, x.data()), 0) << order << "x" << lag;
        EXPECT_EQ(x, (std::vector<float>{1, 2, 3, 4}));
    }
}

TEST(ROC1, MatchesR) {
    struct Case {
        const char* what;
        int lag, kind, w, front;
        const double* want;
        int count;
    } cases[] = {{"relative", 3, 0, 0, 3, kRocRelative3, count(kRocRelative3)},
                 {"log ratio", 3, 2, 0, 3, kRocLog3, count(kRocLog3)},
                 {"relative to mean", 2, 1, 3, 5, kRocMeanRelative, count(kRocMeanRelative)},
                 {"deviation from mean", 2, 3, 3, 5, kRocMeanDeviation, count(kRocMeanDeviation)},
                 // The window (2w - 1 values) reaches beyond the target, where results stand.
                 {"relative to a wide mean", 1, 1, 5, 6, kRocMeanRelativeWide, count(kRocMeanRelativeWide)},
                 {"deviation from a wide mean", 1, 3, 5, 6, kRocMeanDeviationWide, count(kRocMeanDeviationWide)}};
    for (const Case& c : cases) {
        std::vector<float> x = kS;
        EXPECT_EQ(ROC1(c.lag, kN, x.data(), c.kind, c.w), c.count) << c.what;
        expect_transformed(x, c.front, c.want, c.count, 2e-5, c.what);
    }
}

TEST(ROC1, RateAgainstTheMovingAverageOfMonthlyCarbonDioxide) {
    // Lag 1 against the centred mean of nine months: a rate of about a percent either way.
    std::vector<float> x = floats(kCo2);
    const int n = static_cast<int>(x.size());
    EXPECT_EQ(ROC1(1, n, x.data(), 1, 5), count(kCo2RocMean));
    expect_transformed(x, 6, kCo2RocMean, count(kCo2RocMean), 1e-6, "co2");
    for (float r : x) EXPECT_LT(std::fabs(r), 0.015f);
}

TEST(ROC1, EdgeCases) {
    std::vector<float> a = {2, 3, 6};
    EXPECT_EQ(ROC1(1, 3, a.data(), 0, 0), 2);
    EXPECT_EQ(a, (std::vector<float>{0.5f, 0.5f, 1.0f}));
    std::vector<float> zero = {0, 3, 6};
    EXPECT_EQ(ROC1(1, 3, zero.data(), 0, 0), -1);
    std::vector<float> negative = {2, -3, 6, 7};
    EXPECT_EQ(ROC1(1, 4, negative.data(), 2, 0), -1);
    std::vector<float> gap = {2, 4, 1e36f, 8, 16};
    EXPECT_EQ(ROC1(1, 5, gap.data(), 2, 0), 2);
    EXPECT_EQ(gap[2], kNoResult);
    EXPECT_EQ(gap[3], kNoResult);
    EXPECT_NEAR(gap[4], std::log(2.0), 1e-6);
    // A zero centred mean.
    std::vector<float> flat = {1, -1, 0, 1, -1, 0, 5};
    EXPECT_EQ(ROC1(1, 7, flat.data(), 1, 2), -1);
}

TEST(ROC1, RefusesLagOrWindowThatDoesNotFit) {
    struct Case {
        int lag, kind, w;
    } cases[] = {{5, 0, 0},  {6, 2, 0},  {-1, 0, 0}, {2, 1, 3},
                 {1, 3, 0},  {1, 4, 1},  {1, -1, 1},
                 // A window near the integer limit must not wrap the lag plus window test.
                 {1, 1, 2147483647}, {3, 3, 2147483645}};
    for (const Case& c : cases) {
        std::vector<float> x = {1, 2, 3, 4, 5};
        EXPECT_EQ(ROC1(c.lag, 5, x.data(), c.kind, c.w), 0) << c.lag << " " << c.kind << " " << c.w;
        EXPECT_EQ(x, (std::vector<float>{1, 2, 3, 4, 5}));
    }
}

TEST(ROC1, WideWindowStaysInsideTheSeries) {
    // w = 4 with lag 1 reaches t + 3 from the top base t = n - 2: past the end without the clip.
    std::vector<float> x = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(ROC1(1, 10, x.data(), 3, 4), 5);
    // Base 8 sees x[5 .. 9] (the array stops there): mean 8, target 10.
    EXPECT_FLOAT_EQ(x[9], 2.0f);
}

TEST(PairOper, Operations) {
    struct Case {
        const char* what;
        int op;
        std::vector<float> y;
        double c;
        std::vector<float> want;
    } cases[] = {{"add y", 0, {10, 20, 30}, 0, {11, 22, 33}},
                 {"subtract y", 1, {1, 1, 1}, 0, {0, 1, 2}},
                 {"multiply c", 2, {}, 2.5, {2.5, 5, 7.5}},
                 {"divide c", 3, {}, 4, {0.25, 0.5, 0.75}}};
    for (const Case& c : cases) {
        std::vector<float> x = {1, 2, 3};
        EXPECT_EQ(PairOper(3, c.op, x.data(), c.y.empty() ? nullptr : c.y.data(), 0, c.c), 3)
            << c.what;
        EXPECT_EQ(x, c.want) << c.what;
    }
}

TEST(PairOper, EdgeCases) {
    std::vector<float> x = {1, 2, 3, 4};
    std::vector<float> y = {1, 0};
    EXPECT_EQ(PairOper(4, 3, x.data(), y.data(), 2, 0), -1);
    std::vector<float> gap = {1, 2, 1e36f, 4};
    std::vector<float> zeros = {0, 2};
    EXPECT_EQ(PairOper(4, 3, gap.data(), zeros.data(), 2, 0), 1);
    EXPECT_EQ(gap, (std::vector<float>{kNoResult, kNoResult, kNoResult, 2}));
    std::vector<float> front = {5, 5, 1, 2, 3};
    EXPECT_EQ(PairOper(5, 0, front.data(), nullptr, 2, 10), 3);
    EXPECT_EQ(front, (std::vector<float>{11, 11, 11, 12, 13}));
}

TEST(PairOper, OverflowIsNoResult) {
    // A product beyond the valid range is a result that cannot be formed, not an infinity.
    std::vector<float> x = {1e30f, 2};
    EXPECT_EQ(PairOper(2, 2, x.data(), nullptr, 0, 1e30), 1);
    EXPECT_EQ(x[0], kNoResult);
    EXPECT_EQ(x[1], 2e30f);
}

TEST(PairOper, RefusesStartOutsideTheSeries) {
    std::vector<float> x = {1, 2, 3};
    EXPECT_EQ(PairOper(3, 0, x.data(), nullptr, 3, 1), 0);
    EXPECT_EQ(PairOper(3, 0, x.data(), nullptr, -1, 1), 0);
    EXPECT_EQ(PairOper(3, 7, x.data(), nullptr, 0, 1), 0);
    EXPECT_EQ(x, (std::vector<float>{1, 2, 3}));
}

TEST(MA_TRANSFORM, MatchesR) {
    std::vector<float> out(kN);
    EXPECT_EQ(MA_TRANSFORM(kN, kS.data(), out.data(), 4, 0), kN);
    expect_near_all(out.data(), kTrailingMA4, kN, 1e-6, "trailing");
    EXPECT_EQ(MA_TRANSFORM(kN, kS.data(), out.data(), 3, 1), kN);
    // Every one of R's centred means, from position w - 1 = 2 to n - w; the w - 1 positions at
    // either end, where R has NA, repeat the nearest one.
    expect_near_all(out.data() + 2, kCentredMA5, kN - 4, 1e-6, "centred");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(out[i], out[2]);
    for (int i = kN - 2; i < kN; ++i) EXPECT_EQ(out[i], out[kN - 3]);
    // The trailing form may overwrite its input.
    std::vector<float> x = kS;
    MA_TRANSFORM(kN, x.data(), x.data(), 4, 0);
    expect_near_all(x.data(), kTrailingMA4, kN, 1e-6, "in place");
}

TEST(MA_TRANSFORM, EdgeCases) {
    std::vector<float> x = {3, 6, 9, 12}, out(4);
    MA_TRANSFORM(4, x.data(), out.data(), 3, 0);
    EXPECT_EQ(out, (std::vector<float>{3, 4.5, 6, 9}));
    // A window longer than the series: running means throughout, and n.
    EXPECT_EQ(MA_TRANSFORM(4, x.data(), out.data(), 9, 0), 4);
    EXPECT_EQ(out, (std::vector<float>{3, 4.5, 6, 7.5}));
    // Centred over 3 values: positions 1 and 4 have their windows inside the series.
    std::vector<float> y = {1, 2, 3, 4, 5, 6}, c(6);
    EXPECT_EQ(MA_TRANSFORM(6, y.data(), c.data(), 2, 1), 6);
    EXPECT_EQ(c, (std::vector<float>{2, 2, 3, 4, 5, 5}));
    // A centred window of one value is the series itself; 2w - 1 = n computes the middle only.
    EXPECT_EQ(MA_TRANSFORM(6, y.data(), c.data(), 1, 1), 6);
    EXPECT_EQ(c, y);
    std::vector<float> five = {1, 2, 3, 4, 10}, m(5);
    EXPECT_EQ(MA_TRANSFORM(5, five.data(), m.data(), 3, 1), 5);
    EXPECT_EQ(m, (std::vector<float>(5, 4)));
    std::vector<float> gaps = {1e36f, 1e36f, 4}, g(3);
    MA_TRANSFORM(3, gaps.data(), g.data(), 2, 0);
    EXPECT_EQ(g, (std::vector<float>{kNoResult, kNoResult, 4}));
}

// The mean of the valid values of x[lo .. hi], summed value by value.
double window_direct_mean(const std::vector<float>& x, int lo, int hi) {
    long double sum = 0;
    int count = 0;
    for (int i = lo; i <= hi; ++i) {
        const float v = x[static_cast<size_t>(i)];
        if (std::fabs(v) < 1e36f) {
            sum += v;
            ++count;
        }
    }
    return count > 0 ? static_cast<double>(sum / count) : kNoResult;
}

TEST(MA_TRANSFORM, EveryMeanIsSummedOverItsOwnWindow) {
    // Gaps, and a value so large that a running sum which adds it and later takes it away would
    // leave nothing of the small values after it.
    std::vector<float> x(47);
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>((i * 7) % 11) - 3.5f;
    x[5] = x[6] = x[30] = 1e36f;
    x[12] = 3e30f;
    std::vector<float> out(x.size());
    const int n = static_cast<int>(x.size());
    for (const int w : {1, 2, 3, 5, 8, 13, 23, 24, 46, 47, 60}) {
        ASSERT_EQ(MA_TRANSFORM(n, x.data(), out.data(), w, 0), n) << w;
        for (int i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(out[size_t(i)], float(window_direct_mean(x, std::max(0, i - w + 1), i)))
                << w << " " << i;
        if (2 * w - 1 > n) continue;
        ASSERT_EQ(MA_TRANSFORM(n, x.data(), out.data(), w, 1), n) << w;
        for (int i = w - 1; i <= n - w; ++i)
            EXPECT_FLOAT_EQ(out[size_t(i)], float(window_direct_mean(x, i - w + 1, i + w - 1)))
                << w << " " << i;
    }
}

TEST(MA_TRANSFORM, RefusesWindowThatDoesNotFit) {
    std::vector<float> x = {1, 2, 3, 4}, out(4, 7);
    EXPECT_EQ(MA_TRANSFORM(4, x.data(), out.data(), 3, 1), 0);
    EXPECT_EQ(MA_TRANSFORM(4, x.data(), out.data(), 0, 0), 0);
    EXPECT_EQ(out, (std::vector<float>(4, 7)));
    std::vector<float> y = {1, 2, 3, 4, 5};
    EXPECT_EQ(MA_TRANSFORM(5, y.data(), y.data(), 2, 1), 0);
    // 2w - 1 past the integer limit must not wrap into a window that seems to fit.
    EXPECT_EQ(MA_TRANSFORM(4, x.data(), out.data(), 0x40000000, 1), 0);
    EXPECT_EQ(out, (std::vector<float>(4, 7)));
}

}  // namespace
