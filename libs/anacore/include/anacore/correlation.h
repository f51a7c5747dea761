/* Correlation functions of series with gaps and Daniels' rank test for trend. */
#ifndef ANACORE_CORRELATION_H
#define ANACORE_CORRELATION_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Cross-correlations r[k] of x at time i with y at time i - k, k = 0 .. maxLag, over
   positions a .. end - 1 (end = n, or last + 1 when 0 < last, a < last and last < n), skipping
   missing pairs; y == x gives the autocorrelation, and then pacf (maxLag floats, or null)
   receives the partial autocorrelations (Durbin-Levinson on r).
   Missing values (magnitude 1e36 or more): the means mx, my and the population standard
   deviations sx, sy are those of the v positions where x and y are both valid; then
   r[k] = sum (x[i] - mx)(y[i-k] - my) / (v sx sy), the sum over the i where x[i] and y[i-k] are
   both valid, divided by the same v at every lag. In R, for an autocorrelation:
   ok <- !is.na(x); v <- sum(ok); m <- mean(x[ok]); s2 <- mean(x[ok]^2) - m^2;
   r_k <- sum((x[(1+k):n] - m) * (x[1:(n-k)] - m), na.rm = TRUE) / v / s2.
   R's acf(x, na.action = na.pass) divides the sum of lag k by its own pair count plus k
   instead (and lag 0's by v), so the two differ where there are gaps: airquality's Ozone gives
   0.4792 at lag 1 here and 0.5615 in acf; without gaps they agree.
   standardise (16-bit) != 0 first standardises x and y over the range in place. Returns 0, or
   -2 when the range holds fewer than maxLag + 4 positions or fewer than two valid pairs (r and
   pacf untouched; with standardise, x and y are standardised already in the second case). */
ANACORE_API int32_t ANACORE_CALL MyCrossCorr(float* x, float* y, int32_t n, int32_t maxLag,
                                             float* r, float* pacf, int32_t standardise, int32_t a,
                                             int32_t last);

/* Spearman's rank correlation of the valid values with time (equal values take their mean
   rank), as z = rho * sqrt(m - 1) for m valid values, and its two-sided normal p-value.
   Returns 1 (z and p are -2e36 when fewer than two values are valid or all are equal), or -1
   when a work array cannot be allocated. */
ANACORE_API int32_t ANACORE_CALL DanielsTest(int32_t n, const float* x, float* z, float* p);

ANACORE_END_DECLS

#endif
