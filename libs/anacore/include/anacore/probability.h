/* Beta, Student's t and chi-square distributions, the inverse normal, a chi-square test of
   normality and normal deviates. Error codes: 129 and 130 for arguments out of range, others
   as listed per routine. */
#ifndef ANACORE_PROBABILITY_H
#define ANACORE_PROBABILITY_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Regularised incomplete beta ratio I_x(a, b); *code 129 when x is outside [0, 1], 130 when
   a <= 0 or b <= 0 (the result is then 0). */
ANACORE_API double ANACORE_CALL mdbeta(double x, double a, double b, int32_t* code);

/* Two-sided tail probability P(|T| >= |t|) on df degrees of freedom into *p; *code 129 and
 *p untouched when df < 1. Returns 0. */
ANACORE_API int32_t ANACORE_CALL MDTD(double t, double df, float* p, int32_t* code);

/* Standard normal quantile of p into *y; returns 0, or 129 with -1e35 (p <= 0) or 1e35
   (p >= 1). */
ANACORE_API int32_t ANACORE_CALL mdnris(double p, double* y);

/* P(chi2(df) <= x); *code 129 (result 0) when df < 0.5, df > 200000 or x < 0, 34 when the
   normal approximation underflows. Up to 100 degrees of freedom by the gamma series, which stop
   at a term of 1e-6 of the sum: within about 5e-7 of R's pchisq(x, df); above 100 by the
   Wilson-Hilferty transform: within about 2e-5 (1e-6 from 1000 on). */
ANACORE_API double ANACORE_CALL mdch(double x, double df, int16_t* code);

/* Chi-square quantile: the x with P(chi2(df) <= x) = p, to about 1e-12 relative of R's
   qchisq(p, df), for any df from 0.5 up. From the Wilson-Hilferty start (for df < 40
   bracketed and refined on mdch to 1e-4 in probability), Newton steps on the exact distribution
   (the regularised incomplete gamma ratio, not mdch's series) finish it; so mdchi(0.999, 50) =
   86.66082 and mdch(mdchi(p, df), df) differs from p only by mdch's own error.
   *code 0; 130 when p is outside (0, 1) (result 0); 131 when mdch refuses df during the search
   (df < 0.5; the start is returned); when the Newton steps do not settle (far in the lower tail,
   as p = 1e-30 with df 0.5 or 1e-200 with df 40), the start is returned, which is then no
   quantile and may be negative, with 129 (no bracket within 20 steps) or 132 (otherwise): a
   result is the quantile only with *code 0. */
ANACORE_API double ANACORE_CALL mdchi(double p, double df, int16_t* code);

/* Chi-square test that the values are standard normal scores, on k equal-probability classes:
   a value v falls in class trunc(k Phi(v)) + 1 (k when Phi(v) = 1), E = count / k,
   result[0] chi2 = sum (O - E)^2 / E, result[1] its normal approximation
   (chi2 - (k - 2)) / sqrt(2 (k - 2)), result[2] the p-value 1 - mdch(chi2, k - 2) on k - 2
   degrees of freedom (that is neither chisq.test's k - 1 nor the k - 3 of a mean and a
   standard deviation estimated from the data). In R: cls <- pmin(trunc(k * pnorm(v)) + 1, k);
   O <- tabulate(cls, k); chi2 <- sum((O - E)^2 / E); pchisq(chi2, k - 2, lower.tail = FALSE);
   precip's standard scores (scale(precip)) on 7 classes give chi2 9.4 and p 0.0941.
   observed (k floats) and contributions (k floats, or null) receive each class's O and term.
   Returns 0, 130 (k < 3, nothing written), 36 (expected count below 5), 67 (below 1) or 129
   (mdch failed). */
ANACORE_API int32_t ANACORE_CALL gtnor(const float* values, int32_t count, int32_t k,
                                       double* result, float* observed, float* contributions);

/* Standard normal deviate from the congruential generator 16807 mod 147483647 on *seed. */
ANACORE_API double ANACORE_CALL ggnqf(int32_t* seed);

ANACORE_END_DECLS

#endif
