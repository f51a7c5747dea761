// The regularised incomplete gamma ratios to long-double precision, for the chi-square quantile's
// last steps: mdch keeps its own float-era series, whose error (a few 1e-7 in the upper tail,
// up to 1e-4 above 100 degrees of freedom) would otherwise stay in the quantile.
#pragma once

namespace anacore {

// P(a, x) and Q(a, x) = 1 - P(a, x) for a > 0 and x >= 0; the smaller of the two is summed
// directly (series below x = a + 1, continued fraction above), so neither loses digits to 1 - P.
struct GammaRatios {
    long double lower;
    long double upper;
};
GammaRatios incomplete_gamma(long double a, long double x);

}  // namespace anacore
