// The cross-spectrum against covariances from R's acf and the Parzen sums, the phase of a
// shifted series, identical series and the refusals.
#include "gui/ksv/engines/cross_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

#include "gui/ksv/engines/testdata/fourier_ref.inc"
#include "gui/ksv/engines/testdata/cross_spectrum_long_ref.inc"

using korva::gui::CSeries;
using namespace korva::ksv;

CSeries MakeSeries(const std::vector<double>& v) {
    CSeries s(0, static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) s.values[i] = static_cast<float>(v[i]);
    return s;
}

TEST(CrossSpectrum, MatchesCovariancesSmoothedByTheParzenWindow) {
    SilentHost host;
    const std::vector<double> x(kCrossX, kCrossX + 80), y(kCrossY, kCrossY + 80);
    const std::vector<double> r = CrossSpectrum(MakeSeries(x), MakeSeries(y), 12, 10, host);
    ASSERT_EQ(r.size(), 36u);
    for (int j = 0; j < 12; ++j) {
        EXPECT_NEAR(r[j], kCrossOut[j], 1e-5) << "amplitude " << j;
        EXPECT_NEAR(r[12 + j], kCrossOut[12 + j], 1e-3) << "phase " << j;
        EXPECT_NEAR(r[24 + j], kCrossOut[24 + j], 1e-5) << "coherency " << j;
    }
}

TEST(CrossSpectrum, MatchesRWithFoldedAndAllLags) {
    // 30 lags at 5 frequencies fold the lag window onto one period of 10; 79 lags of 80 values
    // are the most the dialog takes.
    SilentHost host;
    const std::vector<double> x(kCrossX, kCrossX + 80), y(kCrossY, kCrossY + 80);
    struct Case {
        int H, M;
        const double* expected;
    };
    for (const Case c : {Case{5, 30, kCrossOutFolded}, Case{80, 79, kCrossOutAllLags}}) {
        const std::vector<double> r = CrossSpectrum(MakeSeries(x), MakeSeries(y), c.H, c.M, host);
        ASSERT_EQ(r.size(), 3u * c.H);
        for (int j = 0; j < c.H; ++j) {
            EXPECT_NEAR(r[j], c.expected[j], 1e-5 * std::max(1.0, std::fabs(c.expected[j]))) << "amplitude " << j;
            EXPECT_NEAR(r[2 * c.H + j], c.expected[2 * c.H + j], 1e-5) << "coherency " << j;
            // A phase is only as sharp as its amplitude is far from 0.
            if (c.expected[j] > 1e-3) {
                EXPECT_NEAR(r[c.H + j], c.expected[c.H + j], 1e-2) << "phase " << j;
            }
        }
    }
}

// The sums over each lag's pairs and the cosine sums at each frequency, one by one.
std::vector<double> DirectCrossSpectrum(const CSeries& x, const CSeries& y, int H, int M) {
    const int G = std::min(x.length, y.length);
    const auto moments = [&](const CSeries& s) {
        double sum = 0, squares = 0;
        int n = 0;
        for (int t = 0; t < G; ++t)
            if (korva::gui::IsValidValue(s.GetValue(t))) sum += s.GetValue(t), squares += s.GetValue(t) * s.GetValue(t), ++n;
        return std::pair<double, double>(sum / n, squares / n - (sum / n) * (sum / n));
    };
    const double mx = moments(x).first;
    const double my = moments(y).first;
    // Over the common cases, a gap as the mean: it adds nothing to a sum of products.
    const auto lagged = [G](const CSeries& a, double ma, const CSeries& b, double mb, int s) {
        double sum = 0;
        for (int t = 0; t < G; ++t) {
            if (t + s < 0 || t + s >= G) continue;
            const double u = a.GetValue(t), v = b.GetValue(t + s);
            if (korva::gui::IsValidValue(u) && korva::gui::IsValidValue(v)) sum += (u - ma) * (v - mb);
        }
        return sum;
    };
    std::vector<double> out(3 * static_cast<size_t>(H));
    double top = 0;
    for (int j = 0; j < H; ++j) {
        const double omega = std::numbers::pi * (j + 1) / H;
        double c = lagged(x, mx, y, my, 0) / G, q = 0, px = lagged(x, mx, x, mx, 0) / G,
               py = lagged(y, my, y, my, 0) / G;
        for (int k = 1; k <= M; ++k) {
            const double w = ParzenWeight(static_cast<double>(k) / M);
            const double plus = lagged(x, mx, y, my, k) / G, minus = lagged(x, mx, y, my, -k) / G;
            c += w * (plus + minus) * std::cos(k * omega);
            q += w * (plus - minus) * std::sin(k * omega);
            px += 2 * w * lagged(x, mx, x, mx, k) / G * std::cos(k * omega);
            py += 2 * w * lagged(y, my, y, my, k) / G * std::cos(k * omega);
        }
        const double a = std::sqrt(c * c + q * q);
        out[static_cast<size_t>(j)] = 2 * a;
        out[static_cast<size_t>(H + j)] = std::atan2(q, c) * 180 / std::numbers::pi;
        out[static_cast<size_t>(2 * H + j)] = a / std::sqrt(px * py);
        top = std::max(top, out[static_cast<size_t>(2 * H + j)]);
    }
    if (top >= 1) for (int j = 0; j < H; ++j) out[static_cast<size_t>(2 * H + j)] /= top;
    return out;
}

TEST(CrossSpectrum, EqualsTheDirectSumsWithGapsAndUnequalLengths) {
    SilentHost host;
    std::vector<double> xv(kCrossX, kCrossX + 80), yv(kCrossY, kCrossY + 71);
    for (int t : {3, 17, 40}) xv[static_cast<size_t>(t)] = -1e36;
    for (int t : {1, 22}) yv[static_cast<size_t>(t)] = -1e36;
    const CSeries x = MakeSeries(xv), y = MakeSeries(yv);
    struct Case {
        int H, M;
    };
    for (const Case c : {Case{12, 10}, Case{7, 45}, Case{37, 70}}) {
        const std::vector<double> r = CrossSpectrum(x, y, c.H, c.M, host), direct = DirectCrossSpectrum(x, y, c.H, c.M);
        ASSERT_EQ(r.size(), direct.size());
        for (int j = 0; j < c.H; ++j) {
            EXPECT_NEAR(r[j], direct[j], 1e-9 * std::max(1.0, direct[j])) << c.H << " " << c.M << " amplitude " << j;
            EXPECT_NEAR(r[2 * c.H + j], direct[2 * c.H + j], 1e-9) << c.H << " " << c.M << " coherency " << j;
            if (direct[j] > 1e-3) {
                EXPECT_NEAR(r[c.H + j], direct[c.H + j], 1e-3) << c.H << " " << c.M << " phase " << j;
            }
        }
    }
}

// One rule for gaps: power, phase and coherency of series with gaps are those of the series
// with each gap filled by the mean of its valid values over the common cases.
TEST(CrossSpectrum, SeriesWithGapsGiveTheSpectraOfTheMeanFilledSeries) {
    SilentHost host;
    std::vector<double> xv(kCrossX, kCrossX + 80), yv(kCrossY, kCrossY + 80);
    for (int t : {3, 17, 40, 41}) xv[static_cast<size_t>(t)] = -1e36;
    for (int t : {1, 22}) yv[static_cast<size_t>(t)] = -1e36;
    const auto filled = [](std::vector<double> v) {
        double sum = 0;
        int n = 0;
        for (double u : v)
            if (korva::gui::IsValidValue(u)) sum += u, ++n;
        for (double& u : v)
            if (!korva::gui::IsValidValue(u)) u = sum / n;
        return v;
    };
    const std::vector<double> r = CrossSpectrum(MakeSeries(xv), MakeSeries(yv), 12, 10, host);
    const std::vector<double> f = CrossSpectrum(MakeSeries(filled(xv)), MakeSeries(filled(yv)), 12, 10, host);
    ASSERT_EQ(r.size(), 36u);
    ASSERT_EQ(f.size(), 36u);
    for (size_t j = 0; j < 36; ++j) EXPECT_NEAR(r[j], f[j], 1e-5 * std::max(1.0, std::fabs(f[j]))) << j;
}

// The trend with AR(1) noise of cross_spectrum_long.R, its values multiples of 1/1024.
std::vector<double> TrendWithNoise(int n, double slope) {
    std::vector<double> x(static_cast<size_t>(n));
    double seed = 20261225, e = 0;
    for (int t = 1; t <= n; ++t) {
        seed = std::fmod(16807 * seed, 2147483647.0);
        e = std::nearbyint(1024 * (0.7 * e + (std::fmod(seed, 4096.0) - 2048) / 1024)) / 1024;
        x[static_cast<size_t>(t - 1)] = std::nearbyint(1024 * (200 + slope * t + e)) / 1024;
    }
    return x;
}

// Its trailing 5-term mean to 1/1024, the first four values as they are.
std::vector<double> TrailingMean(const std::vector<double>& x) {
    std::vector<double> y(x);
    for (size_t t = 4; t < x.size(); ++t) y[t] = std::nearbyint(1024 * (x[t] + x[t - 1] + x[t - 2] + x[t - 3] + x[t - 4]) / 5) / 1024;
    return y;
}

// A trending series' covariances differ from its variance in digits that single precision
// drops; thousands of lags summed in the window then lose the coherency's leading digits.
TEST(CrossSpectrum, LongTrendingSeriesKeepTheCoherencyOfTheDoublePrecisionSums) {
    SilentHost host;
    struct Case {
        int n, M;
        double slope;
        const double* expected;
    };
    for (const Case c : {Case{20000, 10000, 0.003, kLongCross20k}, Case{1000000, 1000, 0.0003, kLongCross1m}}) {
        const std::vector<double> x = TrendWithNoise(c.n, c.slope);
        const int H = 64;
        const std::vector<double> r = CrossSpectrum(MakeSeries(x), MakeSeries(TrailingMean(x)), H, c.M, host);
        ASSERT_EQ(r.size(), 3u * H);
        for (int j = 0; j < H; ++j) {
            EXPECT_NEAR(r[j], c.expected[j], 1e-7 * c.expected[0]) << c.n << " amplitude " << j;
            EXPECT_NEAR(r[2 * H + j], c.expected[2 * H + j], 1e-6) << c.n << " coherency " << j;
            EXPECT_NEAR(r[H + j], c.expected[H + j], 1e-4) << c.n << " phase " << j;
        }
    }
}

// A series measured over fewer cases than the other: both are taken over the cases both
// measure, as if cut there, and only the gaps inside that span are filled.
TEST(CrossSpectrum, SeriesMeasuredOverDifferentSpansUseTheSpanBothMeasure) {
    SilentHost host;
    std::vector<double> xv(kCrossX, kCrossX + 80), yv(kCrossY, kCrossY + 80);
    for (int t = 0; t < 6; ++t) yv[static_cast<size_t>(t)] = -1e36;
    for (int t = 71; t < 80; ++t) yv[static_cast<size_t>(t)] = -1e36;
    xv[2] = xv[75] = -1e36;  // outside the span: no gap to fill
    xv[30] = yv[44] = -1e36;  // inside it
    const korva::gui::SeriesSpan span = korva::gui::CommonValidSpan(MakeSeries(xv), MakeSeries(yv));
    EXPECT_EQ(span.start, 6);
    EXPECT_EQ(span.count, 65);
    const std::vector<double> cutX(xv.begin() + 6, xv.begin() + 71), cutY(yv.begin() + 6, yv.begin() + 71);
    const std::vector<double> r = CrossSpectrum(MakeSeries(xv), MakeSeries(yv), 12, 10, host);
    const std::vector<double> cut = CrossSpectrum(MakeSeries(cutX), MakeSeries(cutY), 12, 10, host);
    ASSERT_EQ(r.size(), 36u);
    ASSERT_EQ(cut.size(), 36u);
    for (size_t j = 0; j < 36; ++j) EXPECT_DOUBLE_EQ(r[j], cut[j]) << j;
    // Series that meet nowhere give nothing.
    std::vector<double> early(80, -1e36), late(80, -1e36);
    for (int t = 0; t < 40; ++t) early[static_cast<size_t>(t)] = xv[static_cast<size_t>(t + 3)];
    for (int t = 40; t < 80; ++t) late[static_cast<size_t>(t)] = kCrossY[t];
    EXPECT_EQ(korva::gui::CommonValidSpan(MakeSeries(early), MakeSeries(late)).count, 0);
    EXPECT_TRUE(CrossSpectrum(MakeSeries(early), MakeSeries(late), 12, 10, host).empty());
}

TEST(CrossSpectrum, IdenticalSeriesHaveNoPhaseAndFullCoherency) {
    SilentHost host;
    std::vector<double> x(60);
    for (int t = 0; t < 60; ++t) x[t] = std::sin(t * 0.5) + 0.3 * std::cos(t * 1.7);
    const std::vector<double> r = CrossSpectrum(MakeSeries(x), MakeSeries(x), 8, 6, host);
    ASSERT_EQ(r.size(), 24u);
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(r[8 + j], 0.0, 1e-9);
        EXPECT_NEAR(r[16 + j], 1.0, 1e-6);
    }
}

TEST(CrossSpectrum, PhaseOfAShiftedSeriesIsTheAngleOfCoAndQuadrature) {
    // y one step behind x gives a phase of +omega, one step ahead -omega (Q < 0): near the
    // frequency in degrees, not 180 degrees away from it.
    SilentHost host;
    std::vector<double> x(200), behind(200), ahead(200);
    unsigned state = 99;
    for (int t = 0; t < 200; ++t) {
        state = state * 1103515245u + 12345u;
        x[t] = ((state >> 8) % 10000) / 10000.0;
    }
    for (int t = 0; t < 200; ++t) {
        behind[t] = x[t > 0 ? t - 1 : 0];
        ahead[t] = x[t < 199 ? t + 1 : 199];
    }
    const int H = 20;
    const std::vector<double> late = CrossSpectrum(MakeSeries(x), MakeSeries(behind), H, 15, host);
    const std::vector<double> early = CrossSpectrum(MakeSeries(x), MakeSeries(ahead), H, 15, host);
    ASSERT_EQ(late.size(), 3u * H);
    ASSERT_EQ(early.size(), 3u * H);
    for (int j = 0; j < 4; ++j) {
        const double omegaDegrees = 180.0 * (j + 1) / H;
        EXPECT_NEAR(late[H + j], omegaDegrees, 4.0) << j;
        EXPECT_NEAR(early[H + j], -omegaDegrees, 4.0) << j;
    }
}

TEST(CrossSpectrum, ConstantOrShortSeriesGiveNothing) {
    SilentHost host;
    std::vector<double> x(30), flat(30, 2.0);
    for (int t = 0; t < 30; ++t) x[t] = t % 4;
    EXPECT_TRUE(CrossSpectrum(MakeSeries(x), MakeSeries(flat), 5, 4, host).empty());
    EXPECT_TRUE(CrossSpectrum(MakeSeries({1, 2, 3}), MakeSeries({3, 1, 2}), 5, 2, host).empty());
    EXPECT_TRUE(CrossSpectrum(MakeSeries(x), MakeSeries(x), 0, 4, host).empty());
}

TEST(CrossSpectrum, ParzenWindowAndOverlaps) {
    EXPECT_EQ(ParzenWeight(0.0), 1.0);
    EXPECT_DOUBLE_EQ(ParzenWeight(0.5), 0.25);
    EXPECT_DOUBLE_EQ(ParzenWeight(-0.5), 0.25);
    EXPECT_EQ(ParzenWeight(1.0), 0.0);
    EXPECT_EQ(ParzenWeight(1.5), 0.0);
    const CSeries x = MakeSeries(std::vector<double>(10, 1.0)), y = MakeSeries(std::vector<double>(7, 1.0));
    SeriesOverlap o = AlignSeriesPair(x, y, 2);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.yStart, 2);
    EXPECT_EQ(o.count, 5);
    o = AlignSeriesPair(x, y, -4);
    EXPECT_EQ(o.xStart, 4);
    EXPECT_EQ(o.count, 6);
    EXPECT_FALSE(AlignSeriesPair(x, y, 7).ok);
    EXPECT_FALSE(AlignSeriesPair(x, y, 1073741823).ok);
}

TEST(CrossSpectrum, DifferentLengthsUseTheCommonPartForMoments) {
    SilentHost host;
    std::vector<double> x(40), y(30);
    for (int t = 0; t < 40; ++t) x[t] = std::sin(t * 0.4);
    for (int t = 0; t < 30; ++t) y[t] = std::cos(t * 0.4);
    const std::vector<double> r = CrossSpectrum(MakeSeries(x), MakeSeries(y), 6, 5, host);
    ASSERT_EQ(r.size(), 18u);
    for (double v : r) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
