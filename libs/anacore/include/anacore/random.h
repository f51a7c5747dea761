/* Random numbers, turning-point test and fit table: two congruential uniform generators whose seed
   lives in a variable of the caller, the turning-point test of randomness of a series, and the
   small table of fit statistics of a model. */
#ifndef ANACORE_RANDOM_H
#define ANACORE_RANDOM_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Lehmer generator: seed (in/out, read as unsigned) = seed * 16807 mod (2^31 - 1); returns
   seed * 2^-31. */
ANACORE_API double ANACORE_CALL ggubfs(int32_t* seed);
/* n numbers of the same generator on a double seed (in/out) into out. */
ANACORE_API void ANACORE_CALL ggubs0(double* seed, int32_t n, float* out);
/* URAND: iy (in/out) = (iy * 843314861 + 453816693) mod 2^31, returns iy * 2^-31; m2 (in/out)
   0 on the first call asks for the set-up and receives the generator's power of two. */
ANACORE_API double ANACORE_CALL urand(int32_t* iy, int32_t* m2);
/* Does nothing. */
ANACORE_API void ANACORE_CALL SetRandom(void);
/* count (OUT) of strict peaks and troughs of x, z (OUT) = (count - 2(n-2)/3) / sqrt((16n-29)/90)
   and p (OUT) its two-sided normal p-value erfc(|z| / sqrt 2), the tail itself, as
   2 * pnorm(-abs(z)) (a smooth wave of 60 values, z = -11.4: 4.165e-30, where 1 - pnorm gives 0);
   z and p are -2e36 for n < 2. Returns 1. */
ANACORE_API int32_t ANACORE_CALL TurningPoints(int32_t n, const float* x, float* z, float* p,
                                               int32_t* count);
/* Does nothing; returns 1. */
ANACORE_API int32_t ANACORE_CALL Partmanteu(void);
/* The fit table of a model with k parameters fitted to N cases, R2 its coefficient of
   determination and V the variance of the observed series, both from the caller:
   out[0] N, out[1] k, out[2] V, out[3] the residual variance V (1 - R2) N / (N - k) (V (1 - R2)
   when N <= k), out[4] R2; when rows > 5 and N - k - 1 > 0 also
   out[5] "adjusted R2" 1 - N (1 - R2) / (N - k - 1),
   out[6] "unbiased R2" R2 - (k - 1)(1 - R2) / (N - k + 1), which is 1 - N (1 - R2) / (N - k + 1),
   out[7] the p-value of F = R2 / (1 - R2) (N - k - 1) / k on k and N - k - 1 degrees of
   freedom, the upper tail itself, as pf(F, k, N - k - 1, lower.tail = FALSE) (N = 108, k = 4,
   R2 = 0.5: 8.399995e-15, where 1 - pf gives 8.4377e-15), down to the float's smallest values
   (-2e36 when k < 1, 0 when R2 >= 1).
   Neither adjusted form is R's adj.r.squared, 1 - (1 - R2)(N - 1) / (N - k - 1) for k
   predictors and an intercept: out[5] = 1 - (1 - adj.r.squared) N / (N - 1). With
   s <- summary(lm(mpg ~ wt + hp, mtcars)), N = 32 and k = 2: out[5] 0.80887 (adj.r.squared
   0.81484), out[6] 0.82120, and out[7] = pf(s$fstatistic[1], 2, 29, lower.tail = FALSE) =
   9.109e-12, s's own p-value.
   At most these 8 cells are written, whatever rows is: out[8] and beyond are never touched, and
   F itself is not stored. Returns 0 when the test is computed (129 when k < 1; 130, with the
   p-value 1, when R2 is below 0 and F so negative), otherwise N when rows <= 5 and N - k - 1
   when that is not positive. */
ANACORE_API int32_t ANACORE_CALL FillAnova(int32_t n_cases, int32_t k, double r2, double v,
                                           float* out, int32_t rows);

ANACORE_END_DECLS

#endif
