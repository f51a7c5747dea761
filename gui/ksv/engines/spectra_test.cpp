// The periodogram against spec.pgram, the Welch window, the white-noise test, Burg's recursion
// against ar.burg and the maximum-entropy spectrum against spec.ar.
#include "gui/ksv/engines/spectra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

#include "gui/ksv/engines/testdata/fourier_ref.inc"

using korva::gui::CSeries;
using namespace korva::ksv;

// Narrows every value to float, the precision the engines read, so that a test sees the same
// rounding as a caller. The array v must hold at least n values.
CSeries MakeSeries(const double* v, int n) {
    CSeries s(0, n);
    for (int i = 0; i < n; ++i) s.values[i] = static_cast<float>(v[i]);
    return s;
}

// The engines read single-precision series: compare with the reference computed from the
// same rounded values.
std::vector<double> AsFloats(const double* v, int n) {
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i) out[i] = static_cast<float>(v[i]);
    return out;
}

// One row of the reference table. power and dev must hold n / 2 + 1 values, one for each
// frequency; d and p are the expected largest deviation and its probability.
struct SpectrumCase {
    int n;
    int welch;
    const double *in, *power, *dev;
    double d, p;
};

// Even and odd lengths both appear because n / 2 + 1 rounds down: 100 and 101 values each give 51
// frequencies, though only the even length has one at exactly half a cycle per time unit.
TEST(FourierSpectrum, MatchesPeriodogramAndWhiteNoiseTest) {
    const SpectrumCase cases[] = {
        {8, 0, kSpecIn8, kSpecPower8, kSpecDev8, kSpecD8, kSpecP8},
        {9, 0, kSpecIn9, kSpecPower9, kSpecDev9, kSpecD9, kSpecP9},
        {100, 0, kSpecIn100, kSpecPower100, kSpecDev100, kSpecD100, kSpecP100},
        {101, 0, kSpecIn101, kSpecPower101, kSpecDev101, kSpecD101, kSpecP101},
        {100, 1, kWelchIn100, kWelchPower100, kWelchDev100, kWelchD100, kWelchP100},
        {101, 1, kWelchIn101, kWelchPower101, kWelchDev101, kWelchD101, kWelchP101},
        // Lengths with a large prime factor (101, and 202 = 2 x 101) go through the chirp.
        {202, 0, kSpecIn202, kSpecPower202, kSpecDev202, kSpecD202, kSpecP202},
    };
    for (const SpectrumCase& c : cases) {
        FourierSpectrumResult r;
        std::string message;
        ASSERT_EQ(FourierSpectrum(c.welch, MakeSeries(c.in, c.n), r, message), 0);
        const int nf = c.n / 2 + 1;
        ASSERT_EQ(r.frequencyCount, nf);
        // The tolerance on the power is a share of the largest ordinate, since rounding in the
        // input disturbs the small ordinates by amounts that follow the size of the whole series,
        // not their own.
        const double top = *std::max_element(c.power, c.power + nf);
        // Single-precision input: the tolerance follows the float rounding of the series.
        for (int k = 0; k < nf; ++k) {
            EXPECT_NEAR(r.power[k], c.power[k], 1e-6 * top) << c.n << " k=" << k;
            EXPECT_NEAR(r.deviation[k], c.dev[k], 1e-6) << c.n << " k=" << k;
        }
        EXPECT_NEAR(r.maxDeviation, c.d, 1e-6);
        EXPECT_NEAR(r.probability, c.p, 1e-5);
        EXPECT_LE(r.probability, 1.0);
        // The windowed length is rounded to the nearest integer: 100 values give 72.46 and so 72,
        // 101 give 73.19 and so 73. Without the window it stays n.
        EXPECT_EQ(r.effectiveLength, c.welch ? static_cast<int>(c.n * 0.7246376811594204 + 0.5) : c.n);
    }
}

// Holds the rounded length as a plain number, so that this check does not depend on the formula
// repeated in the table test.
TEST(FourierSpectrum, WindowShortensTheEffectiveLength) {
    std::vector<double> x(100);
    for (int i = 0; i < 100; ++i) x[i] = std::sin(i * 0.7) + 0.1 * (i % 3);
    FourierSpectrumResult r;
    std::string message;
    ASSERT_EQ(FourierSpectrum(1, MakeSeries(x.data(), 100), r, message), 0);
    EXPECT_EQ(r.effectiveLength, 72);
}

// A period of 10 in 200 values is 20 whole cycles, so the power gathers at index 20 and the
// cumulative periodogram jumps there instead of rising evenly as it does for noise.
TEST(FourierSpectrum, SineFailsTheWhiteNoiseTestAndNoisePassesIt) {
    std::vector<double> sine(200), noise(200);
    unsigned state = 12345;
    for (int i = 0; i < 200; ++i) {
        sine[i] = std::sin(2 * 3.141592653589793 * i / 10.0);
        // A congruential generator with a fixed seed gives the same noise on every run; unsigned
        // arithmetic wraps by definition. The shift drops the low bits, which repeat soonest, and
        // the result lies from -0.5 up to 0.4999.
        state = state * 1103515245u + 12345u;
        noise[i] = ((state >> 8) % 10000) / 10000.0 - 0.5;
    }
    FourierSpectrumResult r;
    std::string message;
    ASSERT_EQ(FourierSpectrum(0, MakeSeries(sine.data(), 200), r, message), 0);
    EXPECT_GT(r.maxDeviation, 0.5);
    EXPECT_LT(r.probability, 1e-6);
    ASSERT_EQ(FourierSpectrum(0, MakeSeries(noise.data(), 200), r, message), 0);
    EXPECT_LT(r.maxDeviation, 0.2);
    EXPECT_GT(r.probability, 0.05);
}

// With no variation there is no total power to divide by. The call must return 1 with the message
// and leave both vectors empty.
TEST(FourierSpectrum, ConstantSeriesFailsInsteadOfDividingByZero) {
    const std::vector<double> flat(16, 0.0);
    FourierSpectrumResult r;
    std::string message;
    EXPECT_EQ(FourierSpectrum(0, MakeSeries(flat.data(), 16), r, message), 1);
    EXPECT_EQ(message, kFlatSeriesText);
    EXPECT_TRUE(r.power.empty());
    EXPECT_TRUE(r.deviation.empty());
}

// Reflection coefficients are compared with partial autocorrelations, index 0 being lag 1. The
// caller sizes the buffers: p values for the three coefficient arrays, n for the two error arrays.
TEST(BurgCoefficients, MatchArBurg) {
    const int n = 64;
    const std::vector<double> x = AsFloats(kBurgIn, n);
    struct {
        int p;
        const double *ar, *pacf;
    } cases[] = {{2, kBurgAr2, kBurgPacf2}, {5, kBurgAr5, kBurgPacf5}};
    for (const auto& c : cases) {
        std::vector<double> refl(c.p), coef(c.p), prev(c.p), f(n), b(n);
        BurgCoefficients(n, kBurgIn, c.p, refl.data(), coef.data(), prev.data(), f.data(), b.data());
        for (int k = 0; k < c.p; ++k) {
            EXPECT_NEAR(coef[k], c.ar[k], 1e-9) << c.p << " " << k;
            EXPECT_NEAR(refl[k], c.pacf[k], 1e-9) << c.p << " " << k;
        }
    }
}

// The peak is compared exactly, which pins the scaling of the spectrum; the other values get a
// tolerance for the single-precision input.
TEST(MentSpectrum, MatchesNormalisedAutoregressiveSpectrum) {
    struct {
        int p;
        const double* want;
    } cases[] = {{2, kMent2}, {5, kMent5}};
    for (const auto& c : cases) {
        std::vector<double> s;
        std::string message;
        ASSERT_EQ(MentSpectrum(16, c.p, MakeSeries(kBurgIn, 64), s, message), 0);
        ASSERT_EQ(s.size(), 16u);
        EXPECT_EQ(*std::max_element(s.begin(), s.end()), 0.99999999999);
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(s[k], c.want[k], 1e-6) << c.p << " " << k;
    }
}

// Unlike the periodogram, this spectrum accepts a constant series and must return finite values
// for it. An order of 0 or a request for 0 points is refused with 1.
TEST(MentSpectrum, ConstantSeriesStaysFiniteAndRefusesNoOrder) {
    const std::vector<double> flat(10, 3.0);
    std::vector<double> s;
    std::string message;
    ASSERT_EQ(MentSpectrum(8, 3, MakeSeries(flat.data(), 10), s, message), 0);
    for (double v : s) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(MentSpectrum(8, 0, MakeSeries(flat.data(), 10), s, message), 1);
    EXPECT_EQ(MentSpectrum(0, 2, MakeSeries(flat.data(), 10), s, message), 1);
}

}  // namespace
