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
   normal approximation underflows. */
ANACORE_API double ANACORE_CALL mdch(double x, double df, int16_t* code);

/* Chi-square quantile for probability p; *code 130 when p is outside (0, 1), 131 when mdch
   fails, 129 when no bracket is found in 20 steps, 132 when refinement needs more than 50. */
ANACORE_API double ANACORE_CALL mdchi(double p, double df, int16_t* code);

/* Chi-square test that the values are standard normal scores, on k equal-probability classes:
   result[0] chi2, result[1] its normal approximation, result[2] the p-value; observed (k
   floats) and contributions (k floats, or null) per class. Returns 0, 130 (k < 3, nothing
   written), 36 (expected count below 5), 67 (below 1) or 129 (mdch failed). */
ANACORE_API int32_t ANACORE_CALL gtnor(const float* values, int32_t count, int32_t k,
                                       double* result, float* observed, float* contributions);

/* Standard normal deviate from the congruential generator 16807 mod 147483647 on *seed. */
ANACORE_API double ANACORE_CALL ggnqf(int32_t* seed);

ANACORE_END_DECLS

#endif
