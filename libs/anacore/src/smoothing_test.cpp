// Smoothers: the global line against R's lm, the three k-nearest-neighbour smoothers against a
// direct evaluation of their window formulas, the front ends on plot positions and on floats,
// and the refusals of windows too small to fit a point without itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "anacore32.h"
#include "libs/anacore/src/test_support.h"
#include "libs/anacore/testdata/smoothing_ties_ref.inc"
#include "libs/anacore/testdata/statistics_ref.inc"

using namespace anacore_test;

namespace {

// Fits of one smoother (0 linear, 1 mean, 2 median) at every sorted position, by definition:
// points of equal x share the window from k positions below the first of them to k above the
// last, widened to whole groups of equal x, and the mean of their fits.
std::vector<double> direct_fits(const std::vector<float>& ys, const std::vector<float>& x, int k,
                                int smoother, bool own) {
    const int n = static_cast<int>(x.size());
    auto first_of = [&](int i) { return static_cast<int>(std::find(x.begin(), x.end(), x[i]) - x.begin()); };
    auto last_of = [&](int i) { return static_cast<int>(x.rend() - std::find(x.rbegin(), x.rend(), x[i])) - 1; };
    std::vector<double> fits(n);
    for (int i = 0; i < n; ++i) {
        const int lo = first_of(std::max(0, first_of(i) - k)), hi = last_of(std::min(n - 1, last_of(i) + k));
        double sum = 0;
        for (int p = first_of(i); p <= last_of(i); ++p) {
            std::vector<double> wx, wy;
            for (int j = lo; j <= hi; ++j) {
                if (smoother != 2 && !own && j == p) continue;
                wx.push_back(x[j]);
                wy.push_back(ys[j]);
            }
            const double m = static_cast<double>(wx.size());
            const double mx = std::accumulate(wx.begin(), wx.end(), 0.0) / m;
            const double my = std::accumulate(wy.begin(), wy.end(), 0.0) / m;
            if (smoother == 1) {
                sum += my;
            } else if (smoother == 0) {
                double sxy = 0, sxx = 0;
                for (size_t j = 0; j < wx.size(); ++j) {
                    sxy += (wx[j] - mx) * (wy[j] - my);
                    sxx += (wx[j] - mx) * (wx[j] - mx);
                }
                sum += my + (sxx > 1e-9 ? sxy / sxx : 0) * (x[p] - mx);
            } else {
                std::sort(wy.begin(), wy.end());
                const size_t c = wy.size();
                sum += c % 2 ? wy[c / 2] : (wy[c / 2 - 1] + wy[c / 2]) / 2;
            }
        }
        fits[i] = sum / (last_of(i) - first_of(i) + 1);
    }
    return fits;
}

struct Cloud {
    std::vector<float> x = floats(kLineX);
    std::vector<float> y = floats(kLineY);
    std::vector<int> order;
    std::vector<float> ys;  // y by sorted position
    int n = static_cast<int>(x.size());
    // Cases stored in reverse, so that the order array matters.
    Cloud() {
        std::vector<float> by_case(n);
        for (int i = 0; i < n; ++i) {
            order.push_back(n - 1 - i);
            by_case[n - 1 - i] = y[i];
        }
        ys = y;
        y = by_case;
    }
};

TEST(FunregIn, GlobalLineMatchesLm) {
    Cloud c;
    std::vector<float> fits(c.n);
    RegressionLine line{};
    float goodness[3];
    SmootherSelection none = {0, 0, 0};
    EXPECT_EQ(FunregIn(c.n, c.y.data(), c.x.data(), 3, 0, 0, c.order.data(), fits.data(), &line, 1,
                       1, 0, &none, goodness),
              1);
    EXPECT_NEAR(line.slope, kLine[0], 1e-5);
    EXPECT_NEAR(line.intercept, kLine[1], 1e-4);
    EXPECT_NEAR(line.r2, kLine[2], 1e-6);
}

TEST(FunregIn, SmoothersMatchTheirWindowFormulas) {
    Cloud c;
    for (const bool own : {true, false}) {
        for (const int k : {1, 4, 100}) {
            SmootherSelection all = {1, 1, 1};
            std::vector<float> fits(3 * c.n);
            RegressionLine line{};
            float goodness[3];
            const double g = FunregIn(c.n, c.y.data(), c.x.data(), k, 0, 0, c.order.data(),
                                      fits.data(), &line, own ? 1 : 0, 0, 1, &all, goodness);
            // 100 neighbours of 30 points are cut to 30 / 2 - 1.
            const int used = std::min(k, c.n / 2 - 1);
            double var = 0, mean = 0;
            for (float v : c.ys) mean += v / c.n;
            for (float v : c.ys) var += (v - mean) * (v - mean) / c.n;
            for (int s = 0; s < 3; ++s) {
                const std::vector<double> want = direct_fits(c.ys, c.x, used, s, own);
                double sse = 0;
                for (int i = 0; i < c.n; ++i) {
                    EXPECT_NEAR(fits[s * c.n + c.order[i]], want[i], 1e-3)
                        << "smoother " << s << " k " << k << " own " << own << " at " << i;
                    sse += (want[i] - c.ys[i]) * (want[i] - c.ys[i]);
                }
                EXPECT_NEAR(goodness[s], std::max(0.0, 1 - sse / c.n / var), 1e-5);
            }
            EXPECT_EQ(g, goodness[0]);
        }
    }
}

TEST(FunregIn, EdgeCases) {
    // Points on y = 2x + 1.
    std::vector<float> x = {0, 1, 2, 3, 4, 5, 6, 7}, y(8);
    std::vector<int> order(8);
    for (int i = 0; i < 8; ++i) {
        y[i] = 2 * x[i] + 1;
        order[i] = i;
    }
    SmootherSelection lin = {1, 0, 0};
    std::vector<float> fits(8);
    RegressionLine line{};
    float goodness[3];
    EXPECT_FLOAT_EQ(FunregIn(8, y.data(), x.data(), 2, 0, 0, order.data(), fits.data(), &line, 0, 1,
                             1, &lin, goodness),
                    1);
    EXPECT_FLOAT_EQ(line.slope, 2);
    EXPECT_FLOAT_EQ(line.intercept, 1);
    EXPECT_FLOAT_EQ(line.r2, 1);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(fits[i], y[i], 1e-5);
    EXPECT_EQ(goodness[1], 1);  // not selected
    // A median over the window (1, 2, 10, 20).
    std::vector<float> my = {1, 2, 10, 20, 50, 60}, mx = {1, 2, 3, 4, 5, 6};
    std::vector<int> mo = {0, 1, 2, 3, 4, 5};
    SmootherSelection med = {0, 0, 1};
    std::vector<float> mf(6);
    FunregIn(6, my.data(), mx.data(), 2, 0, 0, mo.data(), mf.data(), &line, 1, 0, 1, &med,
             goodness);
    EXPECT_EQ(mf[1], 6);
}

TEST(FunregIn, RefusesWindowsWithoutNeighbours) {
    std::vector<float> x = {1, 2, 3}, y = {4, 5, 7}, fits(3, 9);
    std::vector<int> order = {0, 1, 2};
    RegressionLine line{};
    float goodness[3];
    SmootherSelection mean = {0, 1, 0}, med = {0, 0, 1};
    // Three points leave k = 0: a point left out of its own window has nothing to fit it.
    EXPECT_EQ(FunregIn(3, y.data(), x.data(), 1, 0, 0, order.data(), fits.data(), &line, 0, 0, 1,
                       &mean, goodness),
              -10);
    EXPECT_EQ(fits, std::vector<float>(3, 9));
    EXPECT_GE(FunregIn(3, y.data(), x.data(), 1, 0, 0, order.data(), fits.data(), &line, 0, 0, 1,
                       &med, goodness),
              0);
    EXPECT_EQ(fits, y);
    EXPECT_EQ(FunregIn(0, y.data(), x.data(), 1, 0, 0, order.data(), fits.data(), &line, 1, 1, 0,
                       &med, goodness),
              -10);
    // One point: the window is the point, its own mean.
    EXPECT_EQ(FunregIn(1, y.data(), x.data(), 3, 0, 0, order.data(), fits.data(), &line, 1, 0, 1,
                       &mean, goodness),
              1);
    EXPECT_EQ(fits[0], 4);
}

// Points on the plot scale for the front ends.
struct Screen {
    std::vector<int16_t> xs, ys;
    Screen() {
        for (int i = 0; i < count(kLineX); ++i) {
            // kLineX ascends; adding i keeps the order and parts equal values.
            xs.push_back(static_cast<int16_t>(kLineX[i] * 300 + i));
            ys.push_back(static_cast<int16_t>(kLineY[i] * 300));
        }
    }
};

TEST(LineEstimation, SelectsShownPointsAndSmooths) {
    Screen s;
    const int n = static_cast<int>(s.xs.size());
    s.xs[3] = -1;
    s.ys[7] = -32600;
    std::vector<unsigned char> mask(n, 1);
    mask[10] = 0;
    std::vector<int16_t> sorted(n), curves(2 * n, 77);
    SmootherSelection sel = {0, 1, 1};
    float goodness[2];
    RegressionLine line{};
    int count = 0;
    const double g =
        LineEstimation(n, &count, s.xs.data(), s.ys.data(), mask.data(), 3, 0, sorted.data(),
                       curves.data(), 2, 1, &sel, goodness, &line, 1, 0);
    int shown = 0;
    for (int i = 0; i < n; ++i) shown += s.xs[i] >= 0 && s.ys[i] >= 0 && mask[i] != 0;
    ASSERT_EQ(count, shown);
    EXPECT_EQ(g, goodness[0]);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.begin() + count));
    // The shown points, in x order, and their fits by the definitions (own point included, k 3).
    std::vector<float> px, py;
    for (int i = 0; i < n; ++i) {
        if (s.xs[i] < 0 || s.ys[i] < 0 || mask[i] == 0) continue;
        px.push_back(s.xs[i]);
        py.push_back(s.ys[i]);
    }
    const std::vector<double> mean = direct_fits(py, px, 3, 1, true);
    const std::vector<double> median = direct_fits(py, px, 3, 2, true);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(sorted[i], px[i]);
        EXPECT_EQ(curves[i], static_cast<int16_t>(std::trunc(mean[i]))) << i;
        EXPECT_EQ(curves[count + i], static_cast<int16_t>(std::trunc(median[i]))) << i;
    }
    double mx = 0, my = 0, sxy = 0, sxx = 0;
    for (int i = 0; i < count; ++i) {
        mx += px[i] / count;
        my += py[i] / count;
    }
    for (int i = 0; i < count; ++i) {
        sxy += (px[i] - mx) * (py[i] - my);
        sxx += (px[i] - mx) * (px[i] - mx);
    }
    EXPECT_NEAR(line.slope, sxy / sxx, 1e-5);
    EXPECT_NEAR(line.intercept, my - sxy / sxx * mx, 1e-2);
    EXPECT_GT(goodness[0], 0.5);
}

// R's Indometh, x the subject: points of equal x get one value of each smoother, R's, whatever
// the order in which the cases come (as stored, reversed, or the subjects' samples interleaved).
TEST(LineEstimation, EqualXGetOneValueWhateverTheirOrder) {
    const int n = static_cast<int>(std::size(kTiesX));
    std::vector<int> cases(n);
    std::iota(cases.begin(), cases.end(), 0);
    std::vector<int> reversed(cases.rbegin(), cases.rend()), interleaved;
    for (int j = 0; j < 11; ++j)
        for (int s = 0; s < 6; ++s) interleaved.push_back(s * 11 + (s % 2 ? 10 - j : j));
    const int* ref[3] = {kTiesLinear, kTiesMean, kTiesMedian};
    for (const std::vector<int>* arrangement : {&cases, &reversed, &interleaved}) {
        std::vector<int16_t> xs, ys;
        for (const int c : *arrangement) {
            xs.push_back(static_cast<int16_t>(kTiesX[c]));
            ys.push_back(static_cast<int16_t>(kTiesY[c]));
        }
        std::vector<int16_t> sorted(n), curves(3 * n);
        SmootherSelection all = {1, 1, 1};
        float goodness[3];
        RegressionLine line{};
        int used = 0;
        ASSERT_GE(LineEstimation(n, &used, xs.data(), ys.data(), nullptr, kTiesNeighbours, 0, sorted.data(),
                                 curves.data(), 3, 0, &all, goodness, &line, 1, 0),
                  0);
        ASSERT_EQ(used, n);
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i < n; ++i) {
                const int group = sorted[i] / 6520;  // the subjects' codes are 6520 apart
                EXPECT_NEAR(curves[s * n + i], ref[s][group], s == 0 ? 1 : 0)
                    << "smoother " << s << " at " << i << " (subject " << group + 1 << ")";
            }
    }
}

TEST(Pvreg2, FlatAndJitterFreeReplicates) {
    std::vector<int16_t> x = {10, 20, 30, 40, 50}, y(5, 300);
    std::vector<int> order = {0, 1, 2, 3, 4};
    std::vector<int16_t> curves(5, 1);
    SmootherSelection sel = {1, 0, 0};
    float goodness[1] = {5};
    RegressionLine line{};
    EXPECT_EQ(pvreg2(5, y.data(), x.data(), 2, 0, order.data(), curves.data(), &line, 0, 0, 1, &sel,
                     goodness, 1, 0),
              0);
    EXPECT_EQ(curves, std::vector<int16_t>(5, 300));
    EXPECT_EQ(goodness[0], 0);
    Screen s;
    const int n = static_cast<int>(s.xs.size());
    std::vector<int> ord(n);
    std::iota(ord.begin(), ord.end(), 0);
    std::vector<int16_t> one(n), three(n);
    float g1[1], g3[1];
    pvreg2(n, s.ys.data(), s.xs.data(), 4, 0, ord.data(), one.data(), &line, 0, 0, 1, &sel, g1, 1,
           0);
    pvreg2(n, s.ys.data(), s.xs.data(), 4, 0, ord.data(), three.data(), &line, 0, 0, 1, &sel, g3, 3,
           0);
    EXPECT_EQ(one, three);
    EXPECT_EQ(g1[0], g3[0]);
    std::vector<int16_t> none(n);
    EXPECT_EQ(pvreg2(0, s.ys.data(), s.xs.data(), 4, 0, ord.data(), none.data(), &line, 0, 0, 1,
                     &sel, g1, 1, 0),
              -10);
}

TEST(Funreg2, JitterFreeCurveReadsTheFitsBack) {
    // x already standardised, so the table of standardised jittered x is read at its own points.
    Cloud c;
    std::vector<float> xs = c.x;
    // Distinct abscissae: a lookup at a repeated x reads the first of its equal entries.
    for (int i = 0; i < c.n; ++i) xs[i] += 1e-3f * i;
    float mean = 0;
    norm_cen(c.n, xs.data(), &mean);
    SmootherSelection sel = {0, 1, 0};
    std::vector<float> curves(c.n);
    float goodness[1];
    RegressionLine line{};
    const double g = funreg2(c.n, c.y.data(), xs.data(), 3, 0, c.order.data(), curves.data(), &line,
                             1, 1, 1, &sel, goodness, 2, 0);
    EXPECT_EQ(g, goodness[0]);
    const std::vector<double> want = direct_fits(c.ys, xs, 3, 1, true);
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(curves[c.order[i]], want[i], 1e-3) << i;
    std::vector<float> flat_y(c.n, 2.5f), flat(c.n);
    EXPECT_EQ(funreg2(c.n, flat_y.data(), xs.data(), 3, 0, c.order.data(), flat.data(), &line, 1, 0,
                      1, &sel, goodness, 1, 0),
              0);
    EXPECT_EQ(flat, std::vector<float>(c.n, 2.5f));
}

}  // namespace
