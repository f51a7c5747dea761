// Distribution functions against R (pbeta, pt, qnorm, pchisq, qchisq), the normality test
// against its class counts computed in R, normal deviates against qnorm of the generator's
// sequence, and the argument errors of each routine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anacore32.h"
#include "libs/anacore/src/test_support.h"
#include "libs/anacore/testdata/statistics_ref.inc"

using namespace anacore_test;

namespace {

TEST(Mdbeta, MatchesPbeta) {
    for (int i = 0; i < count(kBeta) / 4; ++i) {
        const double* row = kBeta + 4 * i;
        int code = -1;
        EXPECT_NEAR(mdbeta(row[0], row[1], row[2], &code), row[3], 2e-6) << "row " << i;
        EXPECT_EQ(code, 0);
    }
    int code = 0;
    EXPECT_NEAR(mdbeta(0.3, 2, 3, &code), 1 - mdbeta(0.7, 3, 2, &code), 1e-12);
    EXPECT_EQ(mdbeta(0, 2, 3, &code), 0);
    EXPECT_EQ(mdbeta(1, 2, 3, &code), 1);
    mdbeta(1.5, 2, 3, &code);
    EXPECT_EQ(code, 129);
    mdbeta(0.5, 0, 3, &code);
    EXPECT_EQ(code, 130);
}

// A shape parameter far above the other makes the power series climb past the floating range
// before it falls; the values are R's pbeta.
TEST(Mdbeta, LopsidedShapes) {
    const struct {
        double x, a, b, expected;
    } cases[] = {
        {0.5, 1, 1e6, 1.0},
        {0.3, 2, 3000, 1.0},
        {0.45, 50, 100, 0.9982688732853},
        {0.2, 30, 80, 0.0362567094746},
        {0.6, 400, 300, 0.9373875246015},
        {0.5, 1e6, 1, 0.0},
    };
    for (const auto& c : cases) {
        int code = -1;
        const double v = mdbeta(c.x, c.a, c.b, &code);
        EXPECT_NEAR(v, c.expected, 2e-6) << c.x << " " << c.a << " " << c.b;
        EXPECT_EQ(code, 0);
    }
}

TEST(MDTD, MatchesPt) {
    for (int i = 0; i < count(kStudent) / 3; ++i) {
        const double* row = kStudent + 3 * i;
        float p = -1;
        int code = -1;
        EXPECT_EQ(MDTD(row[0], row[1], &p, &code), 0);
        EXPECT_EQ(code, 0);
        EXPECT_NEAR(p, row[2], 2e-5 + 1e-4 * row[2]) << "t " << row[0] << " df " << row[1];
    }
    float p = 7;
    int code = 0;
    MDTD(1, 0.5, &p, &code);
    EXPECT_EQ(code, 129);
    EXPECT_EQ(p, 7);
}

TEST(Mdnris, MatchesQnorm) {
    for (int i = 0; i < count(kNormalQuantile) / 2; ++i) {
        double y = 0;
        EXPECT_EQ(mdnris(kNormalQuantile[2 * i], &y), 0);
        EXPECT_NEAR(y, kNormalQuantile[2 * i + 1], 2e-5 * std::max(1.0, std::fabs(y)))
            << "p " << kNormalQuantile[2 * i];
    }
    double y = 0;
    EXPECT_EQ(mdnris(0.5, &y), 0);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_EQ(mdnris(1, &y), 129);
    EXPECT_EQ(y, 1e35);
    EXPECT_EQ(mdnris(0, &y), 129);
    EXPECT_EQ(y, -1e35);
}

TEST(Mdch, MatchesPchisq) {
    for (int i = 0; i < count(kChiSquare) / 3; ++i) {
        const double* row = kChiSquare + 3 * i;
        int16_t code = -1;
        // Above 100 degrees of freedom the Wilson-Hilferty transform holds to about 1e-5.
        const double tol = row[1] > 100 ? 2e-5 : 5e-6;
        EXPECT_NEAR(mdch(row[0], row[1], &code), row[2], tol)
            << "x " << row[0] << " df " << row[1];
        EXPECT_EQ(code, 0);
    }
    int16_t code = 0;
    EXPECT_EQ(mdch(-1, 2, &code), 0);
    EXPECT_EQ(code, 129);
    mdch(1, 0.4, &code);
    EXPECT_EQ(code, 129);
    EXPECT_EQ(mdch(1e-13, 5, &code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(mdch(1000, 150, &code), 1);
    EXPECT_EQ(mdch(2.5, 190000, &code), 0);
    EXPECT_EQ(code, 34);
}

TEST(Mdchi, MatchesQchisq) {
    for (int i = 0; i < count(kChiQuantile) / 3; ++i) {
        const double* row = kChiQuantile + 3 * i;
        int16_t code = -1;
        const double x = mdchi(row[0], row[1], &code);
        EXPECT_EQ(code, 0) << "p " << row[0] << " df " << row[1];
        // The last Newton steps run on the exact distribution, not on mdch's series.
        EXPECT_NEAR(x, row[2], 1e-9 * row[2]) << "p " << row[0] << " df " << row[1];
    }
    int16_t code = 0;
    mdchi(1.5, 3, &code);
    EXPECT_EQ(code, 130);
    // Quantiles the steps cannot reach are not reported as found (qchisq: 1.66e-14, 3.9e-5).
    for (const double df : {40.0, 100.0}) {
        code = 0;
        mdchi(1e-300, df, &code);
        EXPECT_NE(code, 0) << "df " << df;
    }
}

TEST(Gtnor, MatchesClassCounts) {
    const std::vector<float> v = floats(kNormalScores);
    double result[3];
    std::vector<float> observed(6), contributions(6);
    const int code = gtnor(v.data(), static_cast<int>(v.size()), 6, result, observed.data(),
                           contributions.data());
    EXPECT_EQ(code, 0);
    expect_near_all(observed.data(), kNormalityTest, 6, 0, "observed");
    EXPECT_NEAR(result[0], kNormalityTest[6], 1e-9);
    EXPECT_NEAR(result[1], kNormalityTest[7], 1e-6);
    EXPECT_NEAR(result[2], kNormalityTest[8], 1e-5);
    double sum = 0;
    for (float c : contributions) sum += c;
    EXPECT_NEAR(sum, result[0], 1e-5);
}

TEST(Gtnor, ArgumentAndExpectedCountCodes) {
    const float v[] = {0.1f, -0.5f, 1.2f, 0.3f};
    double result[3] = {7, 7, 7};
    float observed[6] = {9, 9};
    EXPECT_EQ(gtnor(v, 4, 2, result, observed, nullptr), 130);
    EXPECT_EQ(result[0], 7);
    EXPECT_EQ(observed[0], 9);
    EXPECT_EQ(gtnor(v, 4, 3, result, observed, nullptr), 36);
    EXPECT_EQ(gtnor(v, 4, 6, result, observed, nullptr), 67);
    EXPECT_EQ(result[2], 0);
    // No values: no expected count to divide by.
    EXPECT_EQ(gtnor(v, 0, 3, result, observed, nullptr), 67);
    EXPECT_EQ(result[0], kNoResult);
}

TEST(Ggnqf, MatchesQnormOfTheSequence) {
    int seed = 12345;
    for (int i = 0; i < count(kNormalDeviates); ++i) {
        EXPECT_NEAR(ggnqf(&seed), kNormalDeviates[i], 2e-5) << "draw " << i;
    }
    int zero = 0;
    EXPECT_EQ(ggnqf(&zero), -1e35);
    EXPECT_EQ(zero, 0);
}

}  // namespace
