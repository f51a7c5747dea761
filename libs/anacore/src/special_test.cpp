// Special functions against R (testdata/special.R: pnorm, lgamma, gamma, qnorm, pf) and the
// sentinels, error codes and branch edges of each function.
#include <gtest/gtest.h>

#include <cmath>

#include "anacore32.h"

namespace {

#include "libs/anacore/testdata/special_ref.inc"

void expect_relative(double got, double want, double rel, double abs_floor, const char* label,
                     double x) {
    EXPECT_NEAR(got, want, std::max(rel * std::fabs(want), abs_floor)) << label << " at " << x;
}

TEST(Special, ErfcMatchesR) {
    for (const Ref& r : kErfc) expect_relative(derfc(r.x), r.y, 1e-14, 1e-300, "derfc", r.x);
    EXPECT_EQ(derfc(13.31), 0.0);
    EXPECT_EQ(derfc(-6.375), 2.0);
    EXPECT_EQ(derfc(-7.0), 2.0);
    EXPECT_EQ(derfc(0.0), 1.0);
    EXPECT_NEAR(derfc(0.5), 0.4795001, 1e-7);
    EXPECT_NEAR(derfc(-1.0), 1.8427008, 1e-7);
}

TEST(Special, NormalDistribution) {
    // The 7-digit factor 0.7071068 keeps mdnor within about 1e-8 of the exact value.
    for (const Ref& r : kNormal) EXPECT_NEAR(mdnor(r.x), r.y, 2e-8) << r.x;
    EXPECT_NEAR(mdnor(1.96), 0.9750021, 5e-8);
    EXPECT_EQ(mdnor(0.0), 0.5);
}

TEST(Special, LogGammaMatchesR) {
    for (const Ref& r : kLogGamma) expect_relative(dlgama(r.x), r.y, 1e-13, 1e-15, "dlgama", r.x);
    EXPECT_NEAR(dlgama(0.5), 0.5723649429247001, 1e-15);
    EXPECT_NEAR(dlgama(-0.5), 1.2655121234846454, 1e-14);
    for (const double pole : {0.0, -1.0, -2.0, -40.0, 4.2913e73, -5e73})
        EXPECT_EQ(dlgama(pole), ANACORE_GAMMA_HUGE) << pole;
}

TEST(Special, GammaMatchesRToSinglePrecision) {
    for (const Ref& r : kGamma) expect_relative(dgamma(r.x), r.y, 2e-7, 0.0, "dgamma", r.x);
    EXPECT_NEAR(dgamma(5.0), 24.0, 24.0 * 2e-7);
    EXPECT_NEAR(dgamma(-0.5), -3.5449077, 1e-6);
    EXPECT_NEAR(dgamma(-1.5), 2.3632718, 1e-6);
    EXPECT_EQ(dgamma(60.0), ANACORE_GAMMA_HUGE);
    EXPECT_EQ(dgamma(-2.0), -ANACORE_GAMMA_HUGE);
    EXPECT_EQ(dgamma(-3.0), ANACORE_GAMMA_HUGE);
    EXPECT_EQ(dgamma(1e-77), ANACORE_GAMMA_HUGE);
    EXPECT_EQ(dgamma(-1e-77), -ANACORE_GAMMA_HUGE);
    EXPECT_EQ(dgamma(0.0), -ANACORE_GAMMA_HUGE);
}

TEST(Special, InverseErrorFunctionIsNeverPositive) {
    for (const Ref& r : kErfInv) {
        double y = 1.0;
        EXPECT_EQ(merfi(r.x, &y), 0) << r.x;
        expect_relative(y, r.y, 5e-6, 1e-12, "merfi", r.x);
    }
    double y = 0;
    merfi(0.5, &y);
    EXPECT_NEAR(y, -0.4769363, 1e-6);
    merfi(-0.5, &y);
    EXPECT_NEAR(y, -0.4769363, 1e-6);
    EXPECT_EQ(merfi(1.0, &y), 129);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(merfi(-1.0, &y), 129);
    EXPECT_EQ(y, -1e36);
    EXPECT_EQ(merfi(1.5, &y), 129);
    EXPECT_EQ(y, 1e36);
}

// Paulson's approximation serves the degrees of freedom no exact series covers.
bool approximated(int32_t df1, int32_t df2) {
    const bool even1 = df1 % 2 == 0 && df1 <= 500;
    const bool even2 = df2 % 2 == 0 && df2 <= 500;
    const bool odd_small = df1 % 2 == 1 && df2 % 2 == 1 && df1 + df2 <= 500;
    return !even1 && !even2 && !odd_small;
}

TEST(Special, FDistributionMatchesR) {
    for (const FRef& r : kF) {
        double p = -1;
        EXPECT_EQ(mdfd(r.f, r.df1, r.df2, &p), 0);
        if (approximated(r.df1, r.df2)) {
            // The approximation itself, and its distance from the exact value.
            EXPECT_NEAR(p, r.paulson, 1e-7) << r.f << " on " << r.df1 << " and " << r.df2;
            EXPECT_NEAR(p, r.p, 5e-3) << r.f << " on " << r.df1 << " and " << r.df2;
        } else {
            EXPECT_NEAR(p, r.p, 1e-7) << r.f << " on " << r.df1 << " and " << r.df2;
        }
    }
}

TEST(Special, FDistributionArgumentsAndHugeSeries) {
    double p = -1;
    EXPECT_EQ(mdfd(1.0, 1, 1, &p), 0);
    EXPECT_NEAR(p, 0.5, 1e-7);
    EXPECT_EQ(mdfd(3.0, 2, 10, &p), 0);
    EXPECT_NEAR(p, 1 - std::pow(0.625, 5), 1e-12);
    EXPECT_EQ(mdfd(2.0, 0, 5, &p), 129);
    EXPECT_EQ(p, 0.0);
    EXPECT_EQ(mdfd(2.0, 10001, 10000, &p), 129);
    EXPECT_EQ(mdfd(-1.0, 2, 2, &p), 130);
    EXPECT_EQ(mdfd(std::nan(""), 2, 2, &p), 130);
    EXPECT_EQ(mdfd(0.0, 2, 2, &p), 0);
    EXPECT_EQ(p, 0.0);
    // Long even series whose partial sums pass 1e50 go on in logarithms: no overflow, no NaN.
    for (const double f : {0.2, 1.0, 5.0, 1e6}) {
        EXPECT_EQ(mdfd(f, 500, 19000, &p), 0);
        EXPECT_TRUE(p >= 0.0 && p <= 1.0) << f;
        EXPECT_EQ(mdfd(f, 19000, 500, &p), 0);
        EXPECT_TRUE(p >= 0.0 && p <= 1.0) << f;
    }
    EXPECT_EQ(mdfd(1e6, 500, 19000, &p), 0);
    EXPECT_EQ(p, 1.0);
}

}  // namespace
