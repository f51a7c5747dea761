// The transform against R's fft for both signs, the real two-for-one transform against
// Conj(fft(x)), the round trips and the factor tables of the plan.
#include "gui/ksv/engines/mixed_radix_fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

#include "gui/ksv/engines/testdata/fourier_ref.inc"

using korva::ksv::CMixedRadixFft;

// The pointers refer to arrays of the included reference data, so a case owns nothing; each array
// must hold at least n values.
struct FftCase {
    int n;
    const double *inRe, *inIm, *plusRe, *plusIm, *minusRe, *minusIm;
};

// The length is pasted into the array names, so the argument has to be a plain literal:
// FFT_CASE(12) picks kFftIn12Re, kFftPlus12Re and so on, while an expression such as 3*4 would not
// form a name.
#define FFT_CASE(n) {n, kFftIn##n##Re, kFftIn##n##Im, kFftPlus##n##Re, kFftPlus##n##Im, kFftMinus##n##Re, kFftMinus##n##Im}
const FftCase kCases[] = {FFT_CASE(1),  FFT_CASE(2),  FFT_CASE(3),  FFT_CASE(4),   FFT_CASE(5),
                          FFT_CASE(7),  FFT_CASE(12), FFT_CASE(16), FFT_CASE(49),  FFT_CASE(72),
                          FFT_CASE(210), FFT_CASE(256), FFT_CASE(1009)};
#undef FFT_CASE

double Largest(const double* a, const double* b, int n) {
    double m = 0;
    for (int i = 0; i < n; ++i) m = std::max({m, std::fabs(a[i]), std::fabs(b[i])});
    return m;
}

void ExpectClose(const std::vector<double>& re, const std::vector<double>& im, const double* wantRe,
                 const double* wantIm, int n, const char* what) {
    // One tolerance serves all bins, because rounding error follows the size of the whole
    // transform and a bin near zero would fail a relative test of its own. A largest part of 50
    // allows 5e-8; below 1 the floor of 1e-9 holds.
    const double tol = 1e-9 * std::max(1.0, Largest(wantRe, wantIm, n));
    for (int k = 0; k < n; ++k) {
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its next step.
        ASSERT_NEAR(re[k], wantRe[k], tol) << what << " n=" << n << " k=" << k;
        ASSERT_NEAR(im[k], wantIm[k], tol) << what << " n=" << n << " k=" << k;
    }
}

TEST(MixedRadixFft, BothSignsMatchTheReferenceTransform) {
    for (const FftCase& c : kCases) {
        CMixedRadixFft plan(c.n, 1, 1);
        ASSERT_EQ(plan.valid, 1);
        std::vector<double> re(c.inRe, c.inRe + c.n), im(c.inIm, c.inIm + c.n);
        plan.Transform(re.data(), im.data(), +1);
        ExpectClose(re, im, c.plusRe, c.plusIm, c.n, "sign +1");
        // The transform has overwritten its input, so both arrays are loaded afresh before the
        // other sign.
        re.assign(c.inRe, c.inRe + c.n);
        im.assign(c.inIm, c.inIm + c.n);
        plan.Transform(re.data(), im.data(), -1);
        ExpectClose(re, im, c.minusRe, c.minusIm, c.n, "sign -1");
        // The plan is reused: forward then backward gives n times the input.
        plan.Transform(re.data(), im.data(), +1);
        // Expected value and tolerance both carry the factor n: at 1009 points an input of 0.5 has
        // to come back as 504.5 within about 1e-6.
        for (int k = 0; k < c.n; ++k) {
            ASSERT_NEAR(re[k], c.n * c.inRe[k], 1e-9 * c.n) << c.n;
            ASSERT_NEAR(im[k], c.n * c.inIm[k], 1e-9 * c.n) << c.n;
        }
    }
}

TEST(MixedRadixFft, RealForwardMatchesConjugateTransformAndInverts) {
    // Here n counts packed pairs, so in holds 2n samples and re must reach index n: the case of 5
    // reads ten samples and re[5].
    struct RealCase {
        int n;
        const double *in, *re, *im;
    } cases[] = {{5, kReal5In, kReal5Re, kReal5Im}, {8, kReal8In, kReal8Re, kReal8Im}};
    for (const RealCase& c : cases) {
        CMixedRadixFft plan(c.n, 1, 1);
        std::vector<double> re(c.n), im(c.n);
        for (int j = 0; j < c.n; ++j) {
            re[j] = c.in[2 * j];
            im[j] = c.in[2 * j + 1];
        }
        plan.RealForward(re.data(), im.data());
        EXPECT_NEAR(re[0], c.re[0], 1e-9);
        EXPECT_NEAR(im[0], c.re[c.n], 1e-9);  // the real Nyquist term
        for (int k = 1; k < c.n; ++k) {
            EXPECT_NEAR(re[k], c.re[k], 1e-9) << c.n << " " << k;
            EXPECT_NEAR(im[k], c.im[k], 1e-9) << c.n << " " << k;
        }
        // The inverse does its own scaling, so the samples are compared directly, with no division
        // by n.
        EXPECT_EQ(plan.RealInverse(re.data(), im.data()), c.n);
        for (int j = 0; j < c.n; ++j) {
            EXPECT_NEAR(re[j], c.in[2 * j], 1e-12);
            EXPECT_NEAR(im[j], c.in[2 * j + 1], 1e-12);
        }
    }
}

// A single point is its own transform, so the check is for exact equality.
TEST(MixedRadixFft, LengthOneChangesNothing) {
    CMixedRadixFft plan(1, 1, 1);
    EXPECT_EQ(plan.valid, 1);
    double re = 2.5, im = -1.0;
    plan.Transform(&re, &im, 1);
    EXPECT_EQ(re, 2.5);
    EXPECT_EQ(im, -1.0);
}

// In 72 the squares 9 and 4 leave 2, so 3 and 2 stand on both sides of the middle 2 and squares is
// 2; 256 has no middle factor. The expected work size is the factor count plus one in the first
// four rows (5 + 1 for 72) and 210 - 1 in the last.
TEST(MixedRadixFft, FactorTablesPlaceSquaresAroundTheRest) {
    struct Want {
        int n;
        std::vector<int> factors;
        int squares, largest, perm;
    } cases[] = {
        {72, {3, 2, 2, 2, 3}, 2, 3, 6},
        {256, {4, 4, 4, 4}, 2, 4, 5},
        {1000000, {4, 5, 5, 5, 4, 5, 5, 5, 4}, 4, 5, 10},
        {1009, {1009}, 0, 1009, 2},
        {210, {2, 3, 5, 7}, 0, 7, 209},
    };
    for (const Want& w : cases) {
        CMixedRadixFft plan(w.n, 1, 1);
        EXPECT_EQ(std::vector<int>(plan.factors, plan.factors + plan.factorCount), w.factors) << w.n;
        EXPECT_EQ(plan.squareCount, w.squares) << w.n;
        EXPECT_EQ(plan.maxFactor, w.largest) << w.n;
        EXPECT_EQ(plan.PermutationSize(), w.perm) << w.n;
    }
}

TEST(MixedRadixFft, MultiDimensionalPlanTransformsEachLine) {
    // 3 points along a dimension of inner extent 2 and outer extent 2: four independent lines.
    CMixedRadixFft plan(3, 2, 2);
    std::vector<double> re(12), im(12, 0.0);
    for (int i = 0; i < 12; ++i) re[i] = i + 1;
    plan.Transform(re.data(), im.data(), -1);
    for (int block = 0; block < 2; ++block)
        for (int r = 0; r < 2; ++r) {
            // Points of one line lie two apart and blocks six apart: block 1 with r = 1 starts at
            // index 7 and holds 8, 10 and 12. Bin 0 is then 30 and bin 1 is -3 + 1.732i, from the
            // cosine -0.5 and sine sqrt(0.75) of 120 degrees.
            const int base = block * 6 + r;
            const double a = base + 1, b = base + 3, c = base + 5;
            EXPECT_NEAR(re[base], a + b + c, 1e-12);
            EXPECT_NEAR(re[base + 2], a - 0.5 * (b + c), 1e-12);
            EXPECT_NEAR(im[base + 2], -std::sqrt(0.75) * (b - c), 1e-12);
        }
}

}  // namespace
