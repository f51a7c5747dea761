// The filters against an R transform with a symmetric weight, the padding rules, the pass-band
// edge cases, band-cut and the refused widths.
#include "gui/ksv/engines/freq_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

#include "gui/ksv/engines/testdata/fourier_ref.inc"

using korva::gui::CSeries;
using namespace korva::ksv;

// Counts the reports, so that a refused width can be told from a memory failure.
class CountingHost : public SilentHost {
public:
    void ReportMemoryError() override { ++memoryErrors; }
    int memoryErrors = 0;
};

// Kinds are numbered as in FilterSeries, except that here every other number means band-cut. The
// buffer has f.n values because the methods write that many, not the padded N.
std::vector<double> Apply(CFreqFilter& f, int kind, double f0, double width) {
    std::vector<double> out(f.n);
    switch (kind) {
    case 0: f.LowPass(f0, width, out.data()); break;
    case 1: f.HighPass(f0, width, out.data()); break;
    case 2: f.BandPass(f0, width, out.data()); break;
    default: f.BandCut(f0, width, out.data()); break;
    }
    return out;
}

TEST(FreqFilter, MatchesWeightedTransformOfTheDetrendedSeries) {
    // One array of expected values per case, in case order, so kFilterCaseCount must not exceed
    // the six listed here.
    const double* want[] = {kFilterOut0, kFilterOut1, kFilterOut2, kFilterOut3, kFilterOut4, kFilterOut5};
    for (int c = 0; c < kFilterCaseCount; ++c) {
        // A case holds pad, f0, width and kind, in that order; the padding belongs to the
        // constructor, so each case needs its own filter.
        const int pad = static_cast<int>(kFilterCases[c][0]);
        CFreqFilter filter(100, kFilterIn, pad, 0);
        ASSERT_EQ(filter.valid, 1);
        const std::vector<double> out = Apply(filter, static_cast<int>(kFilterCases[c][3]), kFilterCases[c][1],
                                              kFilterCases[c][2]);
        for (int t = 0; t < 100; ++t) ASSERT_NEAR(out[t], want[c][t], 1e-9) << "case " << c << " t=" << t;
    }
}

TEST(FreqFilter, PaddedLengthIsThePowerOfTwoAboveLengthPlusPad) {
    const std::vector<double> x(113, 1.0);
    struct {
        int n, pad, N;
    } cases[] = {{100, 16, 128}, {112, 16, 128}, {113, 16, 256}, {100, -16, 128}, {1, 0, 2}};
    // 112 + 16 is exactly 128 and stays there, while 113 + 16 = 129 doubles to 256. A pad of -16
    // counts by its size, and a single value still gets the minimum length of 2.
    for (const auto& c : cases) {
        CFreqFilter f(c.n, x.data(), c.pad, 0);
        EXPECT_EQ(f.N, c.N) << c.n << " " << c.pad;
        EXPECT_EQ(f.half, c.N / 2);
    }
}

TEST(FreqFilter, PassBandEdgesReturnTheInputOrItsDetrendedPart) {
    std::vector<double> x(64);
    for (int t = 0; t < 64; ++t) x[t] = 2.0 + 0.1 * t + std::sin(t * 0.9);
    CFreqFilter kept(64, x.data(), 0, 0);  // n is the padded length: nothing removed
    EXPECT_EQ(kept.slope, 0.0);
    EXPECT_EQ(kept.level, 0.0);
    // With f0 = 0.5 every frequency has weight 1, the Nyquist term included, as its Gaussian is
    // taken at its centre.
    std::vector<double> out = Apply(kept, 0, 0.5, 0.1);
    for (int t = 0; t < 64; ++t) EXPECT_NEAR(out[t], x[t], 1e-12);

    // 64 + 5 needs N = 128, so this time the line is removed. High-pass from 0 also has weight 1
    // everywhere but leaves the line out; the low-pass below adds it back.
    CFreqFilter line(64, x.data(), 5, 0);
    out = Apply(line, 1, 0.0, 0.1);
    for (int t = 0; t < 64; ++t) EXPECT_NEAR(out[t], x[t] - line.level - t * line.slope, 1e-12);
    out = Apply(line, 0, 0.5, 0.1);
    for (int t = 0; t < 64; ++t) EXPECT_NEAR(out[t], x[t], 1e-12);
}

TEST(FreqFilter, BandCutAndBandPassAddUpToTheSeries) {
    std::vector<double> x(50);
    for (int t = 0; t < 50; ++t) x[t] = std::cos(t * 0.4) + 0.05 * t;
    CFreqFilter f(50, x.data(), 10, 0);
    const std::vector<double> pass = Apply(f, 2, 0.1, 0.05), cut = Apply(f, 3, 0.1, 0.05);
    double energy = 0;
    for (int t = 0; t < 50; ++t) {
        // The weights G and 1 - G add up to 1 at each frequency, and only band-cut adds the line
        // back, so the sum holds it once.
        EXPECT_NEAR(pass[t] + cut[t], x[t], 1e-12);
        energy += cut[t] * cut[t];
    }
    EXPECT_GT(energy, 1.0);  // not a series of zeros
}

// First and last value are the same here, so the slope's divisor n - 1 would be 0. The level takes
// the whole value 4, a zero is transformed, and the low-pass gives the level back.
TEST(FreqFilter, SingleValueWithLineDetrendHasNoSlope) {
    const double x = 4.0;
    CFreqFilter f(1, &x, 0, 0);
    ASSERT_EQ(f.valid, 1);
    EXPECT_EQ(f.slope, 0.0);
    double out = 0;
    f.LowPass(0.2, 0.1, &out);
    EXPECT_TRUE(std::isfinite(out));
    EXPECT_NEAR(out, 4.0, 1e-12);
}

TEST(FilterSeries, PadFollowsTheWidthAndBadWidthsGiveNothing) {
    CSeries s(0, 40);
    for (int t = 0; t < 40; ++t) s.values[t] = static_cast<float>(std::sin(t * 0.3) + t * 0.02);
    CountingHost host;
    // The first two fail the test for a positive width; 1e-12 would need a padding of 8e11, beyond
    // int. All are refused before anything is allocated, hence no memory report.
    for (double width : {0.0, -0.1, 1e-12}) {
        EXPECT_TRUE(FilterSeries(1, 0, s, 0.1, width, host).empty()) << width;
    }
    EXPECT_EQ(host.memoryErrors, 0);
    // Width 0.01 pads by 80 (N = 128); the result is the filter of that padding.
    std::vector<double> values(40);
    // Read through GetValue, as FilterSeries does, so both filters start from the same numbers.
    for (int t = 0; t < 40; ++t) values[t] = s.GetValue(t);
    // The pads are 0.8 / width cut to a whole number: 0.8 / 0.5 = 1.6 gives 1 and 0.8 / 0.9 = 0.89
    // gives 0.
    for (const auto& [width, pad] : {std::pair{0.01, 80}, {0.5, 1}, {0.9, 0}}) {
        const std::vector<double> got = FilterSeries(1, 0, s, 0.1, width, host);
        CFreqFilter f(40, values.data(), pad, 0);
        const std::vector<double> want = Apply(f, 0, 0.1, width);
        ASSERT_EQ(got.size(), 40u);
        for (int t = 0; t < 40; ++t) EXPECT_NEAR(got[t], want[t], 1e-12) << width;
    }
    // Band-cut gives a real series, with the removed line added back.
    const std::vector<double> cut = FilterSeries(0, 3, s, 0.1, 0.05, host);
    // With detrend 0 the pad is -16, so it is the mean that was removed and comes back here.
    ASSERT_EQ(cut.size(), 40u);
    double energy = 0;
    for (double v : cut) energy += v * v;
    EXPECT_GT(energy, 1.0);
}

TEST(FreqFilter, AnalyticBandPassNeedsTheWidePlan) {
    std::vector<double> x(32);
    // A period of 8 puts exactly four cycles into 32 unpadded values, so all the energy lies at k
    // = 4, frequency 4 / 32 = 0.125, where the Gaussian is 1.
    for (int t = 0; t < 32; ++t) x[t] = std::cos(2 * 3.141592653589793 * t / 8.0);
    std::vector<double> re(32), im(32);
    // Built with wide = 0, so the call returns 0 before it writes to the outputs.
    CFreqFilter narrow(32, x.data(), 0, 0);
    EXPECT_EQ(narrow.AnalyticBandPass(0.125, 0.05, re.data(), im.data()), 0);
    CFreqFilter wide(32, x.data(), 0, 1);
    ASSERT_EQ(wide.AnalyticBandPass(0.125, 0.05, re.data(), im.data()), 32);
    // A pure cosine at the band's centre comes back as its analytic signal (up to the sign
    // convention of the packed spectrum): magnitude 1 everywhere.
    for (int t = 0; t < 32; ++t) EXPECT_NEAR(std::hypot(re[t], im[t]), 1.0, 1e-9) << t;
    // Runs on the same object after the first filter, which works because the stored spectrum is
    // left unchanged.
    ASSERT_EQ(wide.GaussPairBandPass(0.125, 0.05, re.data(), im.data()), 32);
    for (int t = 0; t < 32; ++t) EXPECT_TRUE(std::isfinite(re[t]));
}

}  // namespace
